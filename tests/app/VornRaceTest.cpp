// The headless race runner: a 4-car, 2-lap race on a shipped track where every car finishes
// with its own place and its laps in order; every car finishes on a track without barriers;
// cars take the open branches of a track in a race; two runs with the same arguments give the same
// report apart from the wall-clock time; bad arguments and scenes are refused with their codes; the
// player's car on its aids is paid its place's reward into the profile; a time-trial scene ends on its
// laps with its panel; a championship reports its races' points and the final tables.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/data/DataValue.h"
#include "platform/store/ProfileStore.h"
#include "support/RunGame.h"
#include "support/TempDirectory.h"

namespace {

using RunResult = test::GameRun;

RunResult RunRace(const std::string& arguments, const std::string& environment = "") {
  return test::RunGame("vorn-race", arguments, environment);
}

TEST(VornRaceTest, FourCarsFinishTwoLapsWithDistinctPlacesAndLapsInOrder) {
  test::TempDirectory dir;
  const std::string json = (dir.Path() / "race.json").string();
  const RunResult run =
      RunRace("--track Track_MoutainBeach --laps 2 --opponents 3 --level easy --seed 1 --quiet --json \"" + json + "\"");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto report = engine::ReadJsonFile(json);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->StringOr("track", ""), "Track_MoutainBeach");
  EXPECT_EQ(report->NumberOr("laps", 0), 2);
  const engine::DataValue* results = report->Find("results");
  ASSERT_TRUE(results && results->IsArray());
  ASSERT_EQ(results->Size(), 4u);
  std::set<int> places;
  double previousTotal = 0.0;
  for (const engine::DataValue& car : results->AsArray()) {
    const std::string who = car.StringOr("car", "?");
    EXPECT_TRUE(car.BoolOr("finished", false)) << who;
    places.insert(static_cast<int>(car.NumberOr("place", 0)));
    const engine::DataValue* laps = car.Find("lap_times");
    ASSERT_TRUE(laps && laps->IsArray()) << who;
    ASSERT_EQ(laps->Size(), 2u) << who;
    double sum = 0.0;
    for (const engine::DataValue& lap : laps->AsArray()) {
      EXPECT_GT(lap.AsNumber(), 30.0) << who;  // a lap of 3.2 km takes more than half a minute
      sum += lap.AsNumber();
    }
    EXPECT_NEAR(car.NumberOr("total_time", 0.0), sum, 0.01) << who;
    // Finished cars are listed by total time.
    EXPECT_GE(car.NumberOr("total_time", 0.0), previousTotal) << who;
    previousTotal = car.NumberOr("total_time", 0.0);
  }
  EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4}));
  EXPECT_NE(run.output.find("Place"), std::string::npos) << run.output;
}

// Green Lands has no barriers: a car that runs wide must be put back on the road, not drive on
// past the edge of the terrain (and fall without end) where it never reaches the lap line again.
TEST(VornRaceTest, EveryCarFinishesALapOnATrackWithoutBarriers) {
  test::TempDirectory dir;
  const std::string json = (dir.Path() / "race.json").string();
  const RunResult run = RunRace("--track \"Green Lands Track\" --laps 1 --opponents 3 --level hard --seed 1 --quiet "
                                "--max-seconds 300 --json \"" + json + "\"");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto report = engine::ReadJsonFile(json);
  ASSERT_TRUE(report);
  const engine::DataValue* results = report->Find("results");
  ASSERT_TRUE(results && results->IsArray());
  ASSERT_EQ(results->Size(), 4u);
  for (const engine::DataValue& car : results->AsArray()) {
    const std::string who = car.StringOr("car", "?");
    EXPECT_TRUE(car.BoolOr("finished", false)) << who;
    const engine::DataValue* laps = car.Find("lap_times");
    ASSERT_TRUE(laps && laps->IsArray()) << who;
    EXPECT_EQ(laps->Size(), 1u) << who;
  }
}

// Iceland's branches: "Glacier cut" (1) leaves the main track, "Fjord run" (2) leaves branch 1,
// and "Old road" (3) is closed. Drivers choosing at random take the open ones in the race and
// come back to finish their laps; none enters the closed one.
TEST(VornRaceTest, DriversTakeTheOpenBranchesInARaceAndNeverTheClosedOne) {
  test::TempDirectory dir;
  const std::string json = (dir.Path() / "race.json").string();
  // Eight cars choosing on the grid and at every lap line: more than twenty draws of four, so
  // that some car takes each open branch does not hang on one lucky draw.
  const RunResult run = RunRace("--track \"Iceland Track\" --laps 3 --opponents 7 --level easy --seed 1 --quiet "
                                "--sub-track-mode randomly --json \"" + json + "\"");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto report = engine::ReadJsonFile(json);
  ASSERT_TRUE(report);
  const engine::DataValue* results = report->Find("results");
  ASSERT_TRUE(results && results->IsArray());
  std::set<int> entered;
  for (const engine::DataValue& car : results->AsArray()) {
    const std::string who = car.StringOr("car", "?");
    EXPECT_TRUE(car.BoolOr("finished", false)) << who;
    const engine::DataValue* laps = car.Find("lap_times");
    ASSERT_TRUE(laps && laps->IsArray()) << who;
    EXPECT_EQ(laps->Size(), 3u) << who;
    const engine::DataValue* branches = car.Find("sub_tracks");
    ASSERT_TRUE(branches && branches->IsArray()) << who;
    int previous = 0;
    for (const engine::DataValue& branch : branches->AsArray()) {
      const int number = static_cast<int>(branch.AsNumber());
      entered.insert(number);
      if (number == 2) {
        EXPECT_EQ(previous, 1) << who << ": branch 2 is reached through branch 1 only";
      }
      previous = number;
    }
  }
  EXPECT_TRUE(entered.count(1)) << "no car took the branch off the main track";
  EXPECT_TRUE(entered.count(2)) << "no car took the branch off the branch";
  EXPECT_FALSE(entered.count(3)) << "a car entered the closed branch";
}

TEST(VornRaceTest, TwoRunsWithTheSameArgumentsGiveTheSameReport) {
  test::TempDirectory dir;
  const std::string a = (dir.Path() / "a.json").string();
  const std::string b = (dir.Path() / "b.json").string();
  const std::string args = "--track \"Modern City Track\" --laps 1 --opponents 3 --seed 7 --quiet --max-seconds 90 --json ";
  ASSERT_EQ(RunRace(args + "\"" + a + "\"").exitCode, 0);
  ASSERT_EQ(RunRace(args + "\"" + b + "\"").exitCode, 0);
  auto first = engine::ReadJsonFile(a);
  auto second = engine::ReadJsonFile(b);
  ASSERT_TRUE(first && second);
  first->Set("wall_seconds", 0);
  second->Set("wall_seconds", 0);
  EXPECT_EQ(first->Dump(1), second->Dump(1));
}

TEST(VornRaceTest, ThePlayerOnAidsIsPaidThePlacesRewardIntoTheProfile) {
  test::TempDirectory dir;
  const std::string json = (dir.Path() / "race.json").string();
  const RunResult run = RunRace("--track \"Modern City Track\" --laps 1 --opponents 2 --player-aids --quiet --json \"" + json + "\"");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto report = engine::ReadJsonFile(json);
  ASSERT_TRUE(report);
  const engine::DataValue* player = report->Find("player");
  ASSERT_TRUE(player && player->IsObject()) << run.output;
  const int place = static_cast<int>(player->NumberOr("place", 0));
  EXPECT_TRUE(player->BoolOr("finished", false));
  EXPECT_EQ(player->NumberOr("saved_place", 0), place);
  const int rewards[] = {50000, 40000, 30000};
  const int reward = place >= 1 && place <= 3 ? rewards[place - 1] : 0;
  EXPECT_EQ(player->NumberOr("reward", -1), reward);
  EXPECT_EQ(player->NumberOr("money_after", -1), player->NumberOr("money_before", -1) + reward);
  int players = 0;
  for (const engine::DataValue& car : report->Find("results")->AsArray()) players += car.BoolOr("player", false) ? 1 : 0;
  EXPECT_EQ(players, 1);
}

// A time-trial scene runs as a time trial: the one car over the laps asked for, then the
// time-trial panel with its labels filled, and no reward.
TEST(VornRaceTest, ATimeTrialSceneEndsOnItsLapsAndReportsItsPanel) {
  test::TempDirectory dir;
  const std::string json = (dir.Path() / "race.json").string();
  const RunResult run = RunRace("--track \"Classic City Track 1\" --laps 2 --player-aids --quiet --json \"" + json + "\"");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("cars were asked for"), std::string::npos) << run.output;  // no opponents asked for
  const auto report = engine::ReadJsonFile(json);
  ASSERT_TRUE(report);
  EXPECT_TRUE(report->BoolOr("time_trial", false));
  EXPECT_EQ(report->NumberOr("laps", 0), 2);
  const engine::DataValue* player = report->Find("player");
  ASSERT_TRUE(player && player->IsObject()) << run.output;
  EXPECT_TRUE(player->BoolOr("finished", false));
  EXPECT_EQ(player->NumberOr("reward", -1), 0);
  const engine::DataValue* screen = player->Find("finish_screen");
  ASSERT_TRUE(screen && screen->IsObject()) << run.output;
  EXPECT_EQ(screen->StringOr("panel", ""), "time_trial");
  const engine::DataValue* labels = screen->Find("labels");
  ASSERT_TRUE(labels);
  const engine::DataValue& car = report->Find("results")->AsArray().front();
  ASSERT_EQ(car.Find("lap_times")->Size(), 2u);
  for (const char* label : {"Stats/Total", "Stats/LastLap/Value", "Stats/BestLap/Value", "Stats/Record/Value"}) {
    const std::string text = labels->StringOr(label, "");
    EXPECT_EQ(text.size(), 8u) << label << ": \"" << text << "\"";  // a time, "01:53:20"
    EXPECT_NE(text, "00:00:00") << label;
  }
  EXPECT_EQ(labels->StringOr("Stats/BestLap/Value", ""), labels->StringOr("Stats/Record/Value", ""));
}

// The Toyota is the car on the platform's vehicle physics: on the aids it must be driven (gear
// engaged, pedals from the aids) like the race cars, not left rolling in neutral on the grid.
TEST(VornRaceTest, ThePlatformPhysicsCarOnAidsFinishesTheRace) {
  test::TempDirectory dir;
  engine::ProfileStore(dir.Path() / engine::ProfileStore::kFileName).SetString("selectedCars", "Toyota");
  const std::string json = (dir.Path() / "race.json").string();
  const RunResult run = RunRace("--track \"Miami Track\" --laps 1 --opponents 3 --player-aids --quiet --json \"" + json + "\"",
                                "VORN_PROFILE_DIR=\"" + dir.Path().string() + "\" ");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto report = engine::ReadJsonFile(json);
  ASSERT_TRUE(report);
  bool found = false;
  for (const engine::DataValue& car : report->Find("results")->AsArray()) {
    if (!car.BoolOr("player", false)) continue;
    found = true;
    EXPECT_EQ(car.StringOr("car", ""), "Toyota");
    EXPECT_TRUE(car.BoolOr("finished", false)) << run.output;
  }
  EXPECT_TRUE(found) << run.output;
}

TEST(VornRaceTest, AChampionshipReportsEveryRacesPointsAndTheFinalTables) {
  test::TempDirectory dir;
  const std::string json = (dir.Path() / "cup.json").string();
  const RunResult run = RunRace("--championship \"Coastal Cup\" --quiet --json \"" + json + "\"");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto report = engine::ReadJsonFile(json);
  ASSERT_TRUE(report);
  const engine::DataValue* races = report->Find("races");
  ASSERT_TRUE(races && races->IsArray());
  ASSERT_EQ(races->Size(), 4u);
  double teamSum = 0.0;
  double driverSum = 0.0;
  double scored = 0.0;
  for (const engine::DataValue& race : races->AsArray()) {
    const engine::DataValue* points = race.Find("points");
    ASSERT_TRUE(points && points->IsArray());
    EXPECT_EQ(points->Size(), 8u) << race.StringOr("track", "?");
    for (const engine::DataValue& entry : points->AsArray()) scored += entry.NumberOr("points", 0);
  }
  const engine::DataValue* final = report->Find("final");
  ASSERT_TRUE(final);
  for (const engine::DataValue& team : final->Find("teams")->AsArray()) teamSum += team.NumberOr("points", 0);
  for (const engine::DataValue& driver : final->Find("drivers")->AsArray()) driverSum += driver.NumberOr("points", 0);
  EXPECT_EQ(final->Find("teams")->Size(), 4u);
  EXPECT_EQ(final->Find("drivers")->Size(), 8u);
  // Every race hands out 10+8+6+5+4+3+2+1 points; the drivers' and the teams' totals both hold them all.
  EXPECT_DOUBLE_EQ(scored, 4 * 39.0);
  EXPECT_DOUBLE_EQ(driverSum, scored);
  EXPECT_DOUBLE_EQ(teamSum, scored);
}

TEST(VornRaceTest, RefusesBadArgumentsAndScenesThatAreNoRace) {
  struct Case {
    const char* arguments;
    int exitCode;
    const char* text;
  };
  const Case cases[] = {
      {"", 2, "--track SCENE is required."},
      {"--track Track_MoutainBeach --laps none", 2, "--laps needs a whole number"},
      {"--track Track_MoutainBeach --mode drift", 2, "unknown --mode \"drift\"."},
      {"--track Track_MoutainBeach --level expert", 2, "unknown --level \"expert\"."},
      {"--track Track_MoutainBeach --frobnicate", 2, "unknown argument \"--frobnicate\"."},
      {"--track Track_MoutainBeach --sub-track-mode wild", 2, "unknown --sub-track-mode \"wild\"."},
      {"--track \"No Such Track\"", 1, "there is no scene named \"No Such Track\"."},
      {"--track Demo", 1, "\"Demo\" is not a race scene"},
      // A time-trial scene's grid starts one car: capture the flag needs a chase.
      {"--track \"Green Lands Track 1\" --mode capture-the-flag", 2,
       "--mode capture-the-flag needs at least two cars, and \"Green Lands Track 1\" starts 1 (a time-trial scene races "
       "one car)"},
  };
  for (const Case& c : cases) {
    const RunResult run = RunRace(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(c.text), std::string::npos) << c.arguments << "\n" << run.output;
  }
}

}  // namespace
