// Loading screen: progress over its minimum time, the load behind it, styles; the JSON reader.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/data/JsonFile.h"
#include "platform/data/Resources.h"
#include "platform/scene/World.h"
#include "platform/ui/LoadingScreen.h"
#include "platform/window/Screen.h"
#include "platform/ui/UiService.h"
#include "support/TempDirectory.h"

namespace engine {
namespace {

// Scenes that exist by name and hold one object named after the scene.
class NamedScenes : public SceneSource {
 public:
  // Only these two scenes exist, which makes any other name, such as Track_Nowhere, a missing
  // scene. The spelling must agree with Names and with the tests.
  bool Exists(const std::string& name) const override { return name == "Track_MoutainBeach" || name == "Menu"; }
  bool Populate(World& world, const std::string& name, int sceneHandle) override {
    // The object is created under the given scene handle, and its name lets a test tell that the
    // scene was really populated.
    world.CreateGameObject(name + "Root", sceneHandle);
    return true;
  }
  std::vector<std::string> Names() const override { return {"Menu", "Track_MoutainBeach"}; }
};

class LoadingScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
    Screen::Of(world).SetSize(800, 600);
    // The source has to be set before LoadSceneNow, which needs it to find and fill Menu.
    world.scenes().SetSource(std::make_unique<NamedScenes>());
    world.scenes().LoadSceneNow("Menu");
    // The result is dropped: the call is made so that the service exists before the first tick.
    UiService::Of(world);
    screen = world.CreateGameObject("Loading").AddComponent<LoadingScreen>();
    // With 1 s and frames of 0.1 s, each frame adds a tenth to the progress and the load is due
    // after ten.
    screen->minimumSeconds = 1.0f;
  }
  World world;
  LoadingScreen* screen = nullptr;
};

TEST_F(LoadingScreenTest, BarFillsOverTheMinimumTimeThenTheSceneLoads) {
  ASSERT_TRUE(screen->Load("Track_MoutainBeach"));
  world.RunFrames(5, 0.1f);
  EXPECT_NEAR(screen->progress(), 0.5f, 1e-5f);
  const UiService& ui = UiService::Of(world);
  EXPECT_NE(ui.FindRecord("Label", "Loading 50%"), nullptr);
  // Background, track and fill: the fill is half the track's width.
  const std::vector<UiRecord> boxes = ui.RecordsOfKind("Box");
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].rect, (Rect{0, 0, 800, 600}));
  // Comparing the two widths keeps the check independent of the bar's size, which depends on the
  // style.
  EXPECT_FLOAT_EQ(boxes[2].rect.width, boxes[1].rect.width * 0.5f);
  EXPECT_EQ(world.scenes().activeScene().name, "Menu");
  // Five more frames complete the minimum time. Until then Menu stays active; now the track
  // replaces it and its root object exists.
  world.RunFrames(5, 0.1f);
  EXPECT_EQ(world.scenes().activeScene().name, "Track_MoutainBeach");
  EXPECT_NE(world.Find("Track_MoutainBeachRoot"), nullptr);
}

TEST_F(LoadingScreenTest, MissingSceneAndUnknownStyleAreLogged) {
  LogCapture log(true);
  EXPECT_FALSE(screen->Load("Track_Nowhere"));
  // A refused load must leave the screen idle and not waiting for a scene that cannot arrive.
  EXPECT_FALSE(screen->isLoading());
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "The loading screen cannot load \"Track_Nowhere\": there is no such scene."));
  screen->style = "Neon";
  world.Tick(0.1f);  // the start hook checks the style
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Loading screen style \"Neon\" is unknown; \"Default\" is used."));
}

TEST(JsonFileTest, ReadsAnObjectOrGivesAnEmptyOneWithAnError) {
  test::TempDirectory folder;
  // The root is global and outlives this test, which is why the loading screen fixture sets its
  // own root in SetUp.
  Resources::SetRoot(folder.Path());
  // Each stream is a temporary that closes at the end of its statement, so the file is fully
  // written before it is read.
  std::ofstream(folder.Path() / "Stats.json") << R"({"Jackpotnum": 250000, "animationtime": 2.5})";
  std::ofstream(folder.Path() / "List.json") << "[1, 2]";
  std::ofstream(folder.Path() / "Broken.json") << "{\"Jackpotnum\": ";

  const DataValue stats = JsonFile::ReadObject("Stats.json");
  // The fallback of 0 differs from the stored number, so a key that was not found fails the check.
  EXPECT_EQ(stats.NumberOr("Jackpotnum", 0), 250000.0);
  EXPECT_EQ(stats.NumberOr("animationtime", 0), 2.5);
  EXPECT_EQ(JsonFile::ReadObject(folder.Path() / "Stats.json"), stats);  // a file path works too

  // The capture starts after the good reads, so the count below covers the bad files alone.
  LogCapture log(true);
  for (const char* bad : {"List.json", "Broken.json", "Missing.json"}) {
    const DataValue value = JsonFile::ReadObject(bad);
    EXPECT_TRUE(value.IsObject()) << bad;
    EXPECT_EQ(value.Size(), 0u) << bad;
  }
  // One error for each bad file: a wrong top-level type, text that breaks off, and a file that is
  // not there.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "JSON file " + (folder.Path() / "List.json").string() +
                                                " holds array, not an object; an empty object is used."));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "JSON file " + (folder.Path() / "Missing.json").string() +
                                                " was not found; an empty object is used."));
}

}  // namespace
}  // namespace engine
