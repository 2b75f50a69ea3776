// A whole championship as a player meets it after each race: the Coastal Cup started from the main
// menu's slots, every race driven by the driving aids. When a race is scored its standings take
// the finish screen's results column: the board hides, the window draws where the board was, clear
// of the finish screen's buttons at 1280x720 and at a phone's 2400x1080, and Restart goes (the
// scored race stands). Next Race loads the next track; after the last one the final standings
// offer only Main Menu, which ends the championship in the garage.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "platform/core/Log.h"
#include "platform/host/GameHost.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/UiService.h"
#include "platform/window/Screen.h"
#include "race/setup/ChampionShipSystem.h"
#include "results/FinishUI.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace vorn {
namespace {

constexpr float kStep = 0.02f;  // s, the game's frame at 50 a second
constexpr const char* kButtons = "FinishUI/Finish/Buttons/";

struct ScreenSize {
  int width;
  int height;
};
constexpr ScreenSize kScreens[] = {{1280, 720}, {2400, 1080}};

/// Frames until `done` holds, at most `limit`; false when it never did.
template <typename Done>
bool RunUntil(engine::GameHost& host, Done done, int limit) {
  for (int frame = 0; frame < limit; ++frame) {
    if (done()) return true;
    host.RunFrames(1, kStep);
  }
  return done();
}

/// The finish screen's buttons the last UI pass showed, by name ("NextRace", ...).
std::vector<engine::UiRecord> FinishButtons(engine::World& world) {
  std::vector<engine::UiRecord> buttons;
  for (const engine::UiRecord& record : engine::UiService::Of(world).RecordsOfKind("Button")) {
    if (record.objectPath.starts_with(kButtons)) buttons.push_back(record);
  }
  return buttons;
}

/// At every screen size: the standings window (its title) sits inside the screen, overlaps none of
/// the finish screen's buttons and is the only results table (the board's title is gone).
void ExpectOneClearScreen(engine::GameHost& host, const std::string& title, const std::vector<std::string>& buttonsShown,
                          const std::string& when) {
  engine::World& world = host.world();
  for (const ScreenSize& size : kScreens) {
    SCOPED_TRACE(when + " at " + std::to_string(size.width) + "x" + std::to_string(size.height));
    engine::Screen::Of(world).SetSize(size.width, size.height);
    host.RunFrames(1, kStep);
    const engine::UiService& ui = engine::UiService::Of(world);
    const engine::UiRecord* window = ui.FindRecord("Box", title);
    ASSERT_NE(window, nullptr) << "no standings titled \"" << title << "\"";
    EXPECT_GE(window->rect.x, 0.0f);
    EXPECT_GE(window->rect.y, 0.0f);
    EXPECT_LE(window->rect.XMax(), static_cast<float>(size.width));
    EXPECT_LE(window->rect.YMax(), static_cast<float>(size.height));
    // Legible: the window is a good part of the screen, not a corner.
    EXPECT_GT(window->rect.height, size.height * 0.5f);
    EXPECT_EQ(ui.FindRecord("Text", "RESULTS"), nullptr) << "the finish screen's own board still shows";
    const std::vector<engine::UiRecord> buttons = FinishButtons(world);
    std::vector<std::string> shown;
    float left = static_cast<float>(size.width);
    float right = 0.0f;
    for (const engine::UiRecord& button : buttons) {
      shown.push_back(button.objectPath.substr(std::string(kButtons).size()));
      EXPECT_FALSE(window->rect.Overlaps(button.rect)) << button.objectPath << " lies under the standings";
      left = std::min(left, button.rect.x);
      right = std::max(right, button.rect.XMax());
    }
    EXPECT_EQ(shown, buttonsShown);
    // Restart is gone once the race is scored: the buttons left sit centred, no gap at one side.
    EXPECT_NEAR(0.5f * (left + right), 0.5f * static_cast<float>(size.width), 1.5f) << "the buttons sit off centre";
  }
}

TEST(ChampionshipFinishScreenTest, TheStandingsShareTheFinishScreenAndLeadToEveryTrackAndBackToTheMenu) {
  ChampionShipSystem::currentChampionShip.reset();
  test::TempDirectory profile;
  test::ScopedEnvironmentVariable profileDir("VORN_PROFILE_DIR", profile.Path().string());
  engine::ProfileStore::CloseDefault();
  engine::LogCapture log(true);
  engine::GameHostSettings settings;
  settings.dataDirectory = VORN_DATA_DIR;
  settings.registerTypes = RegisterGameTypes;
  const std::vector<std::string> tracks{"Green Lands Track", "Miami Track", "Modern City Track", "Iceland Track"};
  const std::vector<std::string> names{"Green Lands", "Miami", "Modern City", "Iceland"};
  {
    engine::GameHost host(settings);
    engine::World& world = host.world();
    ASSERT_TRUE(host.LoadScene("CarChooseScene"));
    ASSERT_TRUE(host.PlayInputScript(std::filesystem::path(VORN_DATA_DIR) / ".." / "tests" / "app" / "scripts" /
                                     "championship-start.txt"));
    const auto inScene = [&world](const std::string& name) { return [&world, name] { return world.scenes().activeScene().name == name; }; };
    ASSERT_TRUE(RunUntil(host, inScene(tracks.front()), 50 * 30));

    for (size_t race = 0; race < tracks.size(); ++race) {
      SCOPED_TRACE(tracks[race]);
      const bool last = race + 1 == tracks.size();
      // Every car's race ends well within five minutes; the board slides in within five seconds of the player's.
      const auto standingsShown = [&world] {
        const FinishUI* finish = world.FindObjectOfType<FinishUI>();
        return finish && finish->standingsShown();
      };
      ASSERT_TRUE(RunUntil(host, standingsShown, 50 * 300)) << "the standings never took the results column";
      const ChampionShipSystem* system = ChampionShipSystem::Instance(world);
      ASSERT_NE(system, nullptr);
      EXPECT_TRUE(system->ResultsShown());
      ASSERT_TRUE(world.FindObjectOfType<FinishUI>()->ScoreBoard.Get());
      EXPECT_FALSE(world.FindObjectOfType<FinishUI>()->ScoreBoard->activeSelf());
      const std::string title = last ? "Coastal Cup - Final standings"
                                     : "Coastal Cup - after race " + std::to_string(race + 1) + " of 4";
      ExpectOneClearScreen(host, title, last ? std::vector<std::string>{"MainMenu"} : std::vector<std::string>{"NextRace", "MainMenu"},
                           "after race " + std::to_string(race + 1));
      if (!last) {
        engine::UiService::Of(world).ClickObject(std::string(kButtons) + "NextRace");
        ASSERT_TRUE(RunUntil(host, inScene(tracks[race + 1]), 50)) << "Next Race did not load the next track";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Message,
                                 "Championships: next track \"" + names[race + 1] + "\" (2 laps)."));
      }
    }
    engine::UiService::Of(world).ClickObject(std::string(kButtons) + "MainMenu");
    ASSERT_TRUE(RunUntil(host, inScene("CarChooseScene"), 50)) << "Main Menu did not lead back to the garage";
    EXPECT_FALSE(ChampionShipSystem::currentChampionShip.has_value());
    host.RunFrames(2, kStep);
    EXPECT_EQ(engine::UiService::Of(world).FindRecord("Box", "Coastal Cup - Final standings"), nullptr);
  }
  engine::ProfileStore::CloseDefault();
}

}  // namespace
}  // namespace vorn
