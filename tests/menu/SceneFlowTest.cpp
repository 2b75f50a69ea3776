// The scene chain and the main menu: logo timings, first-launch panels, the menu manager's
// settings and volumes, the profile panel.

#include <gtest/gtest.h>

#include "menu/DataBase.h"
#include "menu/EventSystemSaver.h"
#include "menu/InitialSceneLoader.h"
#include "menu/MenuManager.h"
#include "profile/ProfileKeys.h"
#include "menu/SplashScreenManager.h"
#include "menu/SplashScreenScript.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "race/car/VornCarSounds.h"
#include "race/control/VornStatistics.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/common/VornLevelLoadVariables.h"
#include "support/MenuTestProfile.h"

namespace vorn {
namespace {

using test::MenuProfileTest;

// Empty scenes by name.
class EmptyScenes : public engine::SceneSource {
 public:
  // Exists and Names must list the same scenes, as both describe what this source can load.
  bool Exists(const std::string& name) const override { return name == "Logo" || name == "CarChooseScene"; }
  // Returning true without creating anything makes the load succeed with an empty scene, so
  // whatever a test finds afterwards it made or kept itself.
  bool Populate(engine::World&, const std::string&, int) override { return true; }
  std::vector<std::string> Names() const override { return {"Logo", "CarChooseScene"}; }
};

// A race scene with two cars that make sounds.
class RaceWithTwoCars : public engine::SceneSource {
 public:
  bool Exists(const std::string& name) const override { return name == "Race" || name == "CarChooseScene"; }
  bool Populate(engine::World& world, const std::string& name, int scene) override {
    // The other scene counts as loaded but stays empty.
    if (name != "Race") return true;
    // Objects are created with the scene's number, which ties them to that scene rather than to
    // the world at large.
    world.CreateGameObject("RaceStatistics", scene).AddComponent<VornStatistics>();
    world.CreateGameObject("Car A", scene).AddComponent<VornCarSounds>();
    world.CreateGameObject("Car B", scene).AddComponent<VornCarSounds>();
    return true;
  }
  std::vector<std::string> Names() const override { return {"Race", "CarChooseScene"}; }
};

// A menu scene that keeps its manager and its level-load record across loads, as the shipped menu
// does, and a race scene with a record of its own that goes with it.
class MenuAndRace : public engine::SceneSource {
 public:
  bool Exists(const std::string& name) const override { return name == "Menu" || name == "Race"; }
  // Both objects are built inactive so that their flags are set before the components wake; a
  // component on an active object would wake with the default flags. The manager is switched on
  // before the record, so it wakes first.
  bool Populate(engine::World& world, const std::string& name, int scene) override {
    engine::GameObject& record = world.CreateGameObject("LevelLoadVariables", scene);
    record.SetActive(false);
    // Only the race's record is marked to go with its scene; the menu's record is to be kept.
    record.AddComponent<VornLevelLoadVariables>()->destroy = name == "Race";
    if (name == "Menu") {
      engine::GameObject& manager = world.CreateGameObject("MenuManager", scene);
      manager.SetActive(false);
      manager.AddComponent<MenuManager>()->dontDestroyOnLoad = true;
      manager.SetActive(true);
    }
    record.SetActive(true);
    return true;
  }
  std::vector<std::string> Names() const override { return {"Menu", "Race"}; }
};

TEST(InitialSceneLoaderTest, LogoFadesInHoldsAndFadesOutWithTheDefaultTimes) {
  struct Case {
    float t;
    // This matters only between the two fades; during and after a fade the alpha follows from the
    // time alone.
    float held;      // the alpha drawn before
    float expected;  // alpha at t
  };
  // The fade in is t / 1.5, so 0.75 s gives 0.5. The fade out starts at 8 + 1.5 = 9.5 s and lasts
  // 1.5 s, so 10.25 s gives 0.5 again, and from 11 s on the alpha stays at 0.
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f}, {0.75f, 0.0f, 0.5f}, {1.49f, 0.0f, 1.49f / 1.5f},
      {1.5f, 0.99f, 0.99f},  // between the fades the alpha drawn last is kept
      {5.0f, 1.0f, 1.0f},    {9.5f, 1.0f, 1.0f}, {10.25f, 1.0f, 0.5f}, {11.0f, 1.0f, 0.0f}, {12.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(InitialSceneLoader::LogoAlpha(c.t, 8.0f, 1.5f, c.held), c.expected, 1e-5f) << "t = " << c.t;
  }
  // The next scene is due only after 8 + 2 * 1.5 = 11 s have passed; exactly 11 s is not yet
  // enough.
  EXPECT_FALSE(InitialSceneLoader::NextSceneDue(11.0f, 8.0f, 1.5f));
  EXPECT_TRUE(InitialSceneLoader::NextSceneDue(11.02f, 8.0f, 1.5f));
}

TEST(InitialSceneLoaderTest, TheMenuLoadsOnTheFirstFrameAfterElevenSeconds) {
  engine::World world;
  // The source must be in place before the first load, since it decides which scenes exist.
  world.scenes().SetSource(std::make_unique<EmptyScenes>());
  world.scenes().LoadSceneNow("Logo");
  engine::UiService::Of(world);
  world.CreateGameObject("Logo").AddComponent<InitialSceneLoader>();
  // 550 frames of 0.02 s end right on the limit, so the logo is still up; the single frame after
  // it brings the change.
  world.RunFrames(550, 0.02f);  // 11.0 s
  EXPECT_EQ(world.scenes().activeScene().name, "Logo");
  world.RunFrames(1, 0.02f);
  EXPECT_EQ(world.scenes().activeScene().name, "CarChooseScene");
}

TEST_F(MenuProfileTest, FirstLaunchPanelsShowOnceAndSetTheirFlags) {
  // Each launch gets a new world but the same profile, so only the stored flags can make the
  // second one differ from the first.
  for (int launch = 0; launch < 2; ++launch) {
    engine::World world;
    engine::GameObject& login = world.CreateGameObject("Login");
    engine::GameObject& splash = world.CreateGameObject("Splash");
    engine::GameObject& panels = world.CreateGameObject("Panels");
    engine::GameObject& canvas = world.CreateGameObject("Canvas");
    canvas.AddComponent<SplashScreenScript>()->loginPanel = engine::Handle<engine::GameObject>(&login);
    auto* manager = canvas.AddComponent<SplashScreenManager>();
    manager->splashScreen = engine::Handle<engine::GameObject>(&splash);
    manager->mainPanels = engine::Handle<engine::GameObject>(&panels);
    world.RunFrames(1, 0.02f);
    const bool first = launch == 0;
    EXPECT_EQ(login.activeSelf(), first) << "launch " << launch;
    EXPECT_EQ(splash.activeSelf(), first) << "launch " << launch;
    // The main panels are the opposite of the splash screen: hidden while it shows, visible at
    // once on a later launch.
    EXPECT_EQ(panels.activeSelf(), !first) << "launch " << launch;
    // Both flags are already stored after the first frame, without waiting for a panel to be
    // closed.
    EXPECT_EQ(Profile().GetInt(ProfileKeys::kHasLaunchedBefore), 1);
    EXPECT_EQ(Profile().GetInt(ProfileKeys::kHasShownSplashScreen), 1);
  }
}

// Provides a world with the menu scene loaded and a level-load record, but no manager: a test adds
// it when its own profile values or listeners are ready, because a manager reads its settings as
// it is added.
class MenuManagerTest : public MenuProfileTest {
 protected:
  // The base set-up comes first so that the profile is ready. The scene is loaded before the
  // record is created, so that this load cannot remove it.
  void SetUp() override {
    MenuProfileTest::SetUp();
    world.scenes().SetSource(std::make_unique<EmptyScenes>());
    world.scenes().LoadSceneNow("CarChooseScene");
    settings = world.CreateGameObject("LevelLoadVariables").AddComponent<VornLevelLoadVariables>();
  }
  MenuManager* AddManager() { return world.CreateGameObject("MenuManager").AddComponent<MenuManager>(); }
  engine::World world;
  VornLevelLoadVariables* settings = nullptr;
};

TEST_F(MenuManagerTest, OnlyStoredVolumesReplaceTheDefaults) {
  // Only the music volume is stored, so the effects volume has to stay at its default of 1.
  Profile().SetFloat(ProfileKeys::kMusicVolume, 0.25f);
  std::vector<float> musicHeard;
  // The listener is added before the manager, otherwise the volume announced while the settings
  // load would be missed.
  const auto id = MenuManager::onMusicVolumeChanges.Add([&](float v) { musicHeard.push_back(v); });
  MenuManager* manager = AddManager();
  EXPECT_FLOAT_EQ(manager->FXVolume(), 1.0f);
  EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.25f);
  ASSERT_FALSE(musicHeard.empty());
  EXPECT_FLOAT_EQ(musicHeard.back(), 0.25f);
  // The event is static and the listener refers to a local vector, so it must be removed before
  // the test ends.
  MenuManager::onMusicVolumeChanges.Remove(id);

  manager->SetFXVolume(0.5f);
  manager->SetMusicVolume(0.75f);
  manager->SaveSettings();
  EXPECT_FLOAT_EQ(Profile().GetFloat(ProfileKeys::kFxVolume), 0.5f);
  EXPECT_FLOAT_EQ(Profile().GetFloat(ProfileKeys::kMusicVolume), 0.75f);
}

TEST_F(MenuManagerTest, AChangeNotYetSavedSurvivesTheNextSceneLoad) {
  MenuManager* manager = AddManager();
  // The component is already attached when this flag is set, so the object is also marked as kept
  // directly in the next line.
  manager->dontDestroyOnLoad = true;
  world.DontDestroyOnLoad(manager->gameObject());
  world.DontDestroyOnLoad(settings->gameObject());  // the menu's settings go with the player
  world.RunFrames(1, 0.02f);
  engine::GameObject& sliderObject = world.CreateGameObject("Music");
  // The slider has to outlive the load too, as it is read afterwards through a plain pointer.
  world.DontDestroyOnLoad(sliderObject);
  auto* slider = sliderObject.AddComponent<engine::Slider>();
  manager->musicVolSlider = engine::Handle<engine::Slider>(slider);
  // Neither change is followed by SaveSettings; the load itself has to store them, or the settings
  // read again afterwards would bring back the old values.
  manager->SetMusicVolume(0.3f);
  manager->SetPlayerName("Ada");
  world.scenes().LoadSceneNow("Logo");
  EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.3f);
  // The slider was never set here, so its value shows that the manager refreshed it after the
  // load.
  EXPECT_FLOAT_EQ(slider->value(), 0.3f);
  EXPECT_FLOAT_EQ(Profile().GetFloat(ProfileKeys::kMusicVolume), 0.3f);
  EXPECT_EQ(Profile().GetString(ProfileKeys::kPlayerName), "Ada");
}

TEST_F(MenuManagerTest, EveryCarOfTheRaceTakesTheEffectsVolume) {
  // Replaces the empty scenes of the fixture, which do not know "Race".
  world.scenes().SetSource(std::make_unique<RaceWithTwoCars>());
  MenuManager* manager = AddManager();
  // Without this the manager would go with the menu scene and could not hand its volume to the
  // cars.
  world.DontDestroyOnLoad(manager->gameObject());
  // The volume is set while no car exists, so the manager must pass it on when the race scene is
  // loaded.
  manager->SetFXVolume(0.35f);
  world.scenes().LoadSceneNow("Race");
  const std::vector<VornCarSounds*> cars = world.FindObjectsOfType<VornCarSounds>();
  // The count is checked first because the loop below would pass on an empty list.
  ASSERT_EQ(cars.size(), 2u);
  for (const VornCarSounds* car : cars) EXPECT_FLOAT_EQ(car->masterVolume, 0.35f);
}

TEST_F(MenuManagerTest, SetTrackClearsTheChampionshipAndPicksTheTrack) {
  // The current championship is static, so it has to be put in place here and must be empty again
  // after SetTrack.
  ChampionShipSystem::currentChampionShip = ChampionShipData{};
  MenuManager* manager = AddManager();
  manager->SetTrack("Miami Track");
  EXPECT_FALSE(ChampionShipSystem::currentChampionShip.has_value());
  EXPECT_EQ(settings->trackToRace, "Miami Track");
}

TEST_F(MenuManagerTest, ASecondManagerLoadsSettingsButTheFirstStaysTheInstance) {
  MenuManager* first = AddManager();
  // Stored between the two managers, so the value can reach the second only if that one reads the
  // profile itself.
  Profile().SetFloat(ProfileKeys::kFxVolume, 0.4f);
  MenuManager* second = AddManager();
  EXPECT_EQ(MenuManager::Instance(world), first);
  EXPECT_FLOAT_EQ(second->FXVolume(), 0.4f);
}

// Menu, race, menu, race ...: one manager and one menu record survive, however many visits; the
// race reads the record of the latest visit, never its own scene's.
TEST_F(MenuProfileTest, EveryMenuVisitLeavesOneKeptManagerAndOneKeptRecord) {
  engine::World world;
  world.scenes().SetSource(std::make_unique<MenuAndRace>());
  world.scenes().LoadSceneNow("Menu");
  MenuManager* firstManager = MenuManager::Instance(world);
  ASSERT_NE(firstManager, nullptr);
  for (int visit = 1; visit <= 3; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    // The record is looked up again on each visit, unlike the manager, whose first pointer must
    // hold throughout.
    VornLevelLoadVariables* menuRecord = VornLevelLoadVariables::Instance(world);
    ASSERT_NE(menuRecord, nullptr);
    EXPECT_FALSE(menuRecord->destroy);
    // The number differs on each visit, so a record left over from an earlier one would be
    // noticed.
    menuRecord->numberOfAiCars = visit;  // the menu's choice for this race
    world.scenes().LoadSceneNow("Race");
    // The frame after the load lets objects marked for destruction really go before they are
    // counted.
    world.RunFrames(1, 0.02f);
    EXPECT_EQ(world.FindObjectsOfType<MenuManager>().size(), 1u);
    // The kept record and the race's own.
    EXPECT_EQ(world.FindObjectsOfType<VornLevelLoadVariables>().size(), 2u);
    // The same object must be found, not merely an equal one, since the race scene brings a record
    // of its own.
    ASSERT_EQ(VornLevelLoadVariables::Instance(world), menuRecord);
    EXPECT_EQ(VornLevelLoadVariables::Instance(world)->numberOfAiCars, visit);
    world.scenes().LoadSceneNow("Menu");
    world.RunFrames(1, 0.02f);
    EXPECT_EQ(MenuManager::Instance(world), firstManager);
    // Back in the menu the race's record is gone, and the kept record and the one of the new scene
    // have come down to one.
    EXPECT_EQ(world.FindObjectsOfType<VornLevelLoadVariables>().size(), 1u);
    // The manager kept and the one of this visit's scene, which goes with it.
    EXPECT_EQ(world.FindObjectsOfType<MenuManager>().size(), 2u);
  }
}

// Two menu worlds in one process (a test beside a preview, say): each finds its own kept manager
// and keeps its own event system, and a manager gone from one world leaves the other's alone.
TEST_F(MenuProfileTest, EachWorldKeepsItsOwnMenuManagerAndEventSystem) {
  engine::World first;
  engine::World second;
  auto* firstManager = first.CreateGameObject("Menu").AddComponent<MenuManager>();
  first.CreateGameObject("Events").AddComponent<EventSystemSaver>();
  auto* secondManager = second.CreateGameObject("Menu").AddComponent<MenuManager>();
  second.CreateGameObject("Events").AddComponent<EventSystemSaver>();
  // One frame in each world gives a wrongly detected duplicate the time to be removed.
  first.RunFrames(1, 0.02f);
  second.RunFrames(1, 0.02f);
  EXPECT_EQ(MenuManager::Instance(first), firstManager);
  EXPECT_EQ(MenuManager::Instance(second), secondManager);
  // The second world's event system is the first of its world, not a duplicate to destroy.
  EXPECT_NE(second.Find("Events"), nullptr);
  EXPECT_NE(first.Find("Events"), nullptr);
  // Destroying takes effect with the next frame, so the frame below is needed before the other
  // world's manager is checked.
  first.Destroy(firstManager->gameObject());
  first.RunFrames(1, 0.02f);
  EXPECT_EQ(MenuManager::Instance(second), secondManager);
}

TEST_F(MenuProfileTest, AFreshProfileStartsWithFiftyThousandAndTheBalanceFollowsTheProfile) {
  engine::World world;
  engine::GameObject& panel = world.CreateGameObject("Profile");
  auto* money = world.CreateGameObject("Money").AddComponent<engine::Text>();
  auto* database = panel.AddComponent<DataBase>();
  database->MoneyStatsAmount = engine::Handle<engine::Text>(money);
  // The first frame both stores the starting balance and writes it to the label.
  world.RunFrames(1, 0.02f);
  EXPECT_EQ(Profile().GetInt(ProfileKeys::kMoney), 50000);
  EXPECT_EQ(money->text, "50000");
  // The panel is not told about this change; the label follows because the panel reads the profile
  // again in the next frame.
  Profile().SetInt(ProfileKeys::kMoney, 35000);  // a purchase elsewhere in the menu
  world.RunFrames(1, 0.02f);
  EXPECT_EQ(money->text, "35000");
}

}  // namespace
}  // namespace vorn
