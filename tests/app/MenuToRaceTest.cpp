// The whole front end, played by an input script from the logo with an empty profile: the
// first-launch name, a car bought and painted, a track and two laps chosen, the race driven to the
// end by the driving aids, the finish screen's reward, back to the menu. The profile afterwards
// holds the money and the car, and a second launch finds the car owned.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/store/ProfileStore.h"
#include "support/RunGame.h"
#include "support/TempDirectory.h"

namespace {

// Frames of the loop at 50 a second: the menu until frame 830, the race, the finish screen's 9 s
// before the reward is paid, the way back to the menu (see the script's timings).
constexpr const char* kLoopFrames = "9800";

std::string Script(const std::string& name) {
  return "\"" + (std::filesystem::path(VORN_DATA_DIR) / ".." / "tests" / "app" / "scripts" / name).string() + "\"";
}

TEST(MenuToRaceTest, FromTheLogoToAFinishedRaceAndBackWithTheProfileKept) {
  test::TempDirectory profile;
  const std::string environment = "VORN_PROFILE_DIR=\"" + profile.Path().string() + "\" SDL_AUDIODRIVER=dummy ";
  const test::GameRun run = test::RunGame(
      "vorn", std::string("--headless --frames ") + kLoopFrames + " --script " + Script("menu-to-race.txt"), environment);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Car Selected"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("ending in scene \"CarChooseScene\""), std::string::npos) << run.output;

  {
    engine::ProfileStore store(profile.Path() / engine::ProfileStore::kFileName);
    EXPECT_EQ(store.GetInt("Tesla", -1), 7);
    EXPECT_EQ(store.GetString("selectedCars"), "Tesla");
    EXPECT_EQ(store.GetString("SomeSaveName"), "Ada");
    EXPECT_EQ(store.GetInt("LapsCount"), 2);
    EXPECT_EQ(store.GetInt("DecalID"), 1);
    EXPECT_TRUE(store.HasKey("CarColor"));
    EXPECT_GE(store.GetInt("PlayerPos"), 1);
    // 50000 to start, 25000 for the car, then the finish screen's reward for the place.
    EXPECT_GT(store.GetInt("money"), 25000) << run.output;
  }
  const int moneyAfterRace = engine::ProfileStore(profile.Path() / engine::ProfileStore::kFileName).GetInt("money");

  const test::GameRun second =
      test::RunGame("vorn", "--headless --frames 700 --script " + Script("menu-owned-car.txt"), environment);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_NE(second.output.find("Car Selected"), std::string::npos) << second.output;
  EXPECT_EQ(second.output.find("not owned"), std::string::npos) << second.output;
  EXPECT_NE(second.output.find("ShopButtons/Buy\": no active"), std::string::npos) << second.output;
  // The Buy button is hidden on an owned car: clicking where it was buys nothing.
  EXPECT_EQ(engine::ProfileStore(profile.Path() / engine::ProfileStore::kFileName).GetInt("money"), moneyAfterRace);
}

// The main menu's championship slots: a cup and a team picked by clicking, its first race run to
// the end on the driving aids and scored, and the finish screen's Main Menu back to the garage.
TEST(MenuToRaceTest, AChampionshipPickedOnTheSlotsIsRacedScoredAndLeadsBackToTheMenu) {
  test::TempDirectory profile;
  const std::string environment = "VORN_PROFILE_DIR=\"" + profile.Path().string() + "\" SDL_AUDIODRIVER=dummy ";
  const test::GameRun run = test::RunGame(
      "vorn", "--headless --scene CarChooseScene --frames 12700 --script " + Script("menu-championship.txt"), environment);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Championships: \"Coastal Cup\" begins with \"Green Lands\" (7 computer drivers)."),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Championships: \"Green Lands\" scored (race 1 of 4)."), std::string::npos) << run.output;
  // Back in the garage it started from: the run names no other scene at its end.
  EXPECT_NE(run.output.find("Ran 12700 frames of scene \"CarChooseScene\""), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("ending in scene"), std::string::npos) << run.output;
  engine::ProfileStore store(profile.Path() / engine::ProfileStore::kFileName);
  EXPECT_EQ(store.GetString("GameMode"), "Racing");
  EXPECT_GE(store.GetInt("PlayerPos"), 1);
}

// A championship goes on: after its first race (scored, the standings over the finish screen) the
// finish screen's Next Race loads the second track with its laps.
TEST(MenuToRaceTest, NextRaceAfterTheFirstChampionshipRaceLoadsTheSecondTrack) {
  test::TempDirectory profile;
  const std::string environment = "VORN_PROFILE_DIR=\"" + profile.Path().string() + "\" SDL_AUDIODRIVER=dummy ";
  const test::GameRun run = test::RunGame(
      "vorn", "--headless --scene CarChooseScene --frames 12700 --script " + Script("menu-championship-next-race.txt"), environment);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const size_t scored = run.output.find("Championships: \"Green Lands\" scored (race 1 of 4).");
  const size_t next = run.output.find("Championships: next track \"Miami\" (2 laps).");
  ASSERT_NE(scored, std::string::npos) << run.output;
  ASSERT_NE(next, std::string::npos) << run.output;
  EXPECT_LT(scored, next);
  EXPECT_EQ(run.output.find("Buttons/NextRace\": no active"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("ending in scene \"Miami Track\""), std::string::npos) << run.output;
}

// --player-aids holds for every race of the run, not only the scene it starts in: a race started
// from the menu (its options leave the aids off) is driven to the line by the aids.
TEST(MenuToRaceTest, PlayerAidsDriveARaceStartedFromTheMenu) {
  test::TempDirectory profile;
  const std::string environment = "VORN_PROFILE_DIR=\"" + profile.Path().string() + "\" SDL_AUDIODRIVER=dummy ";
  const test::GameRun run = test::RunGame(
      "vorn", "--headless --scene CarChooseScene --player-aids --frames 6000 --script " + Script("menu-race-player-aids.txt"),
      environment);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("ending in scene \"Classic City Track\""), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("the race has no player car"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("FINISHED!"), std::string::npos) << run.output;
  EXPECT_GE(engine::ProfileStore(profile.Path() / engine::ProfileStore::kFileName).GetInt("PlayerPos"), 1);
}

// The main menu's HEIST button: the city "Game" behind the loading screen with the garage's
// selected car, and the city's pause menu "Main Menu" back to the garage.
TEST(MenuToRaceTest, HeistOpensTheCityWithTheSelectedCarAndMainMenuComesBack) {
  test::TempDirectory profile;
  {
    engine::ProfileStore store(profile.Path() / engine::ProfileStore::kFileName);
    store.SetInt("Tesla", 7);
    store.SetString("selectedCars", "Tesla");
    store.Save();
  }
  const std::string environment = "VORN_PROFILE_DIR=\"" + profile.Path().string() + "\" SDL_AUDIODRIVER=dummy ";
  const std::string arguments = "--headless --scene CarChooseScene --script " + Script("menu-heist.txt") + " --frames ";
  // In the city before the pause menu is opened.
  const test::GameRun inCity = test::RunGame("vorn", arguments + "380", environment);
  ASSERT_EQ(inCity.exitCode, 0) << inCity.output;
  EXPECT_NE(inCity.output.find("City: the player drives the Tesla."), std::string::npos) << inCity.output;
  EXPECT_NE(inCity.output.find("ending in scene \"Game\""), std::string::npos) << inCity.output;
  // Escape, "Main Menu": the run ends in the garage it started from.
  const test::GameRun back = test::RunGame("vorn", arguments + "500", environment);
  ASSERT_EQ(back.exitCode, 0) << back.output;
  EXPECT_NE(back.output.find("City: the player drives the Tesla."), std::string::npos) << back.output;
  EXPECT_NE(back.output.find("Ran 500 frames of scene \"CarChooseScene\" (9.800000 s of game time)."), std::string::npos)
      << back.output;
  EXPECT_EQ(back.output.find("Home/Heist\": no active"), std::string::npos) << back.output;
  EXPECT_EQ(back.output.find("\"Main Menu\": no immediate-mode button"), std::string::npos) << back.output;
}

}  // namespace
