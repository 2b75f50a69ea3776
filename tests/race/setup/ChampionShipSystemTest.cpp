// The championship system: points by place (places beyond the table score nothing), team sums,
// one scoring per race, the level-load settings a championship writes, the track sequence and
// its ends, the system kept across scene loads with its points, and the shipped championships.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFiles.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "race/common/RaceState.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/control/VornStatistics.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/track/VornManager.h"
#include "support/RaceTypes.h"

namespace vorn {
namespace {

/// Scenes that exist by name and hold nothing, or a second championship system when asked.
class NamedScenes final : public engine::SceneSource {
 public:
  // The set is taken by value and moved in; from then on it decides which names Exists accepts.
  explicit NamedScenes(std::set<std::string> names) : names_(std::move(names)) {}
  bool Exists(const std::string& name) const override { return names_.count(name) > 0; }
  // Instead of building scene content, this notes the name, so a test can check both which scenes
  // were loaded and how often. It returns true for whatever name it gets, leaving the question of
  // known names to Exists.
  bool Populate(engine::World& world, const std::string& name, int) override {
    loaded.push_back(name);
    // Adds a rival system next to the one already in the world, which lets a test see which of the
    // two remains.
    if (bringSystem) world.CreateGameObject("SceneChampionShipSystem").AddComponent<ChampionShipSystem>();
    return true;
  }
  std::vector<std::string> Names() const override { return {names_.begin(), names_.end()}; }
  std::vector<std::string> loaded;
  bool bringSystem = false;

 private:
  std::set<std::string> names_;
};

// Builds a small world holding a manager, statistics and the level-load record, then leaves the
// race to the test. The usual order is System, ApplyChampionShipToLevelLoad, Race, and then
// scoring, either through ProcessEndRace or by running a frame. Applying has to come before
// scoring, because a race that ends with no current championship scores nothing.
class ChampionShipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterRaceTypes();
    // These two are static, so they outlive the world of a single test. Clearing them keeps one
    // test's cup and scores from showing up in the next.
    ChampionShipSystem::currentChampionShip.reset();
    ChampionShipSystem::currentChampionshipScore = {};
    auto source = std::make_unique<NamedScenes>(std::set<std::string>{"Track A", "Track B", "CarChooseScene"});
    // The raw pointer is taken before the move, because afterwards the unique_ptr here is null.
    // The world's scene manager owns the source from then on, so scenes_ is only for looking at
    // it.
    scenes_ = source.get();
    world_.scenes().SetSource(std::move(source));
    world_.scenes().CreateScene("Track A");
    manager_ = world_.CreateGameObject("Manager").AddComponent<VornManager>();
    engine::GameObject& stats = world_.CreateGameObject("Statistics");
    // The object stays inactive while the component is added and set up, so startRaceManually
    // already has its value when the object becomes active.
    stats.SetActive(false);
    statistics_ = stats.AddComponent<VornStatistics>();
    statistics_->startRaceManually = true;
    stats.SetActive(true);
    // The menu's settings record, carried from scene to scene.
    engine::GameObject& levelLoad = world_.CreateGameObject("LevelLoad");
    // Same order as for the statistics: destroy is set to false before the object is activated.
    levelLoad.SetActive(false);
    levelLoad_ = levelLoad.AddComponent<VornLevelLoadVariables>();
    levelLoad_->destroy = false;
    levelLoad.SetActive(true);
    // The player is later looked up as a driver under this name.
    levelLoad_->firstPlayerSettings.SetPlayerName("Player");
  }
  void TearDown() override {
    ChampionShipSystem::currentChampionShip.reset();
    world_.Shutdown();
  }

  /// A system with `teams` teams of two drivers each ("D0", "D1", ...) racing tracks A and B.
  ChampionShipSystem& System(int teams, std::vector<float> points) {
    system_ = world_.CreateGameObject("ChampionShipSystem").AddComponent<ChampionShipSystem>();
    ChampionShipData data;
    data.ChampionShipName = "Test Cup";
    data.championShipPoints.points = std::move(points);
    // The two lap counts differ on purpose: reading 2 or 4 from the level load tells a test which
    // track was applied. "A" is the name the scores show, "Track A" the scene that is loaded.
    data.championshipTracks = {{"A", {}, "Track A", 2}, {"B", {}, "Track B", 4}};
    for (int t = 0; t < teams; ++t) {
      ChampionShipTeam team;
      team.teamName = "Team " + std::to_string(t);
      team.teamCars.teamCars = {"Car" + std::to_string(t)};
      // These are indexes into championShipDrivers, and the inner loop below appends drivers in
      // the same order. For t = 1 the team holds 2 and 3, which are "D2" and "D3".
      team.teamDrivers = {2 * t, 2 * t + 1};
      team.playerReplacesFirstAI = false;
      system_->championshipTeams.push_back(team);
      // The cup refers to its teams by index too, so team t must sit at position t in
      // championshipTeams.
      data.championshipTeams.push_back(t);
      for (int d = 0; d < 2; ++d) {
        ChampionShipDrivers driver;
        driver.AIcarsDrivers.driverName = "D" + std::to_string(2 * t + d);
        system_->championShipDrivers.push_back(driver);
      }
    }
    // The cup is copied into the list only once it is complete. It is the sole entry, so index 0
    // is the one valid championship.
    system_->championShipData.push_back(data);
    system_->playerSelectedTeam = -1;  // the player sits out unless a test seats them
    return *system_;
  }

  /// One car per name, placed in the order given (place 1 first), all finished.
  void Race(const std::vector<std::string>& order) {
    for (size_t i = 0; i < order.size(); ++i) {
      engine::GameObject& object = world_.CreateGameObject(order[i]);
      object.AddComponent<VornCarControllInput>()->isThirdPartyPhysics = true;
      object.AddComponent<VornNavigateTWaypoints>();
      auto* ai = object.AddComponent<VornCarControllerAI>();
      // The name is what ties a car to its championship driver, so it must match a "D" name made
      // in System.
      ai->driverName = order[i];
      manager_->opponentsVar.emplace_back(ai);
      cars_.push_back(ai);
    }
    // Runs after every car is in the manager's list, and before the loop below, which assigns to
    // existing slots by index and does not grow the list.
    statistics_->InitializeDriverList();
    for (size_t i = 0; i < cars_.size(); ++i) {
      // Slot i and place i + 1 are set together, so list order and race position agree whatever
      // order InitializeDriverList chose. cars_ is never emptied, so call Race once per test.
      statistics_->OpponentsVar[i] = engine::Handle<VornCarControllerAI>(cars_[i]);
      cars_[i]->racePosition = static_cast<int>(i) + 1;
    }
  }

  // Names(12) gives "D0" to "D11"; passed to Race, driver n then finishes in place n + 1.
  static std::vector<std::string> Names(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("D" + std::to_string(i));
    return names;
  }

  // Declared before world_, so it is constructed first and destroyed last, and is there for the
  // whole life of the world.
  engine::LogCapture log_{true};
  engine::World world_;
  // The pointers below do not own what they point to; the objects belong to the world or its scene
  // manager.
  NamedScenes* scenes_ = nullptr;
  VornManager* manager_ = nullptr;
  VornStatistics* statistics_ = nullptr;
  VornLevelLoadVariables* levelLoad_ = nullptr;
  ChampionShipSystem* system_ = nullptr;
  std::vector<VornCarControllerAI*> cars_;
};

TEST_F(ChampionShipTest, PlacesBeyondTheTableScoreNothingAndTheRaceIsScoredOnce) {
  // Six teams make twelve drivers for a table of ten values, so places 11 and 12 fall beyond it.
  ChampionShipSystem& system = System(6, {25, 18, 15, 12, 10, 8, 6, 4, 2, 1});
  ASSERT_TRUE(system.ApplyChampionShipToLevelLoad(*levelLoad_, 0));
  Race(Names(12));
  system.ProcessEndRace();
  system.ProcessEndRace();  // a second call after the same race changes nothing
  struct Case { int driver; float points; const char* total; };
  // Driver 9 is tenth and takes the last value, 1. Driver 10 is the first place past the table,
  // where a missing bounds check would show.
  for (const Case& c : {Case{0, 25, "25"}, Case{1, 18, "18"}, Case{9, 1, "1"}, Case{10, 0, "0"}, Case{11, 0, "0"}}) {
    SCOPED_TRACE(c.driver);
    EXPECT_FLOAT_EQ(system.GetDriverByName("D" + std::to_string(c.driver))->driverPoints, c.points);
    EXPECT_EQ(system.driversTotalPoints[static_cast<size_t>(c.driver)], c.total);
  }
  const RaceScores& race = ChampionShipSystem::currentChampionshipScore.rScores[0];
  EXPECT_EQ(ChampionShipSystem::currentChampionshipScore.name, "Test Cup");
  // Only one race has been run, yet there are two entries: the score list has one for each track
  // of the cup.
  ASSERT_EQ(ChampionShipSystem::currentChampionshipScore.rScores.size(), 2u);
  EXPECT_EQ(race.name, "A");
  ASSERT_EQ(race.scores.size(), 12u);
  EXPECT_EQ(race.scores[2].name, "D2");
  // D2 has driver index 2, the first of team 1, and third place is worth 15.
  EXPECT_EQ(race.scores[2].team, "Team 1");
  EXPECT_FLOAT_EQ(race.scores[2].points, 15.0f);
  EXPECT_FLOAT_EQ(race.scores[11].points, 0.0f);
  EXPECT_EQ(system.teamTotalPoints[0], "43");  // D0 25 + D1 18
  EXPECT_FLOAT_EQ(system.championshipTeams[0].lastRacePoints, 43.0f);
}

TEST_F(ChampionShipTest, ATeamShowsTheSumOfItsDriversTotals) {
  ChampionShipSystem& system = System(2, {25, 18, 15, 10});
  // The drivers are paired across the finishing order, so a team's sum cannot come from
  // neighbouring places. Team 0 gets 25 + 10 = 35 and team 1 gets 18 + 15 = 33.
  system.championshipTeams[0].teamDrivers = {0, 3};
  system.championshipTeams[1].teamDrivers = {1, 2};
  ASSERT_TRUE(system.ApplyChampionShipToLevelLoad(*levelLoad_, 0));
  Race({"D0", "D1", "D2", "D3"});
  system.ProcessEndRace();
  EXPECT_FLOAT_EQ(system.championshipTeams[0].TeamPoints(system.championShipDrivers), 35.0f);
  EXPECT_EQ(system.teamTotalPoints[0], "35");
  EXPECT_EQ(system.teamTotalPoints[1], "33");
}

TEST_F(ChampionShipTest, TheChampionshipWritesItsDriversCarsAndFirstTrackIntoTheLevelLoad) {
  ChampionShipSystem& system = System(2, {10, 8});
  system.playerSelectedTeam = 1;
  // The first driver of team 1 is index 2, so D2 is the one who makes room.
  system.championshipTeams[1].playerReplacesFirstAI = true;
  ASSERT_TRUE(system.ApplyChampionShipToLevelLoad(*levelLoad_, 0));
  EXPECT_TRUE(levelLoad_->assignCarsToAIDrivers);
  EXPECT_EQ(levelLoad_->laps, 2);
  EXPECT_EQ(levelLoad_->trackToRace, "Track A");
  ASSERT_EQ(levelLoad_->carsDrivers.size(), 3u);  // D2 gives up the seat to the player
  EXPECT_EQ(levelLoad_->numberOfAiCars, 3);
  EXPECT_EQ(levelLoad_->carsDrivers[0].driverName, "D0");
  EXPECT_EQ(levelLoad_->carsDrivers[0].car, "Car0");
  // With D2 gone the remaining order is D0, D1, D3, which puts D3 at index 2.
  EXPECT_EQ(levelLoad_->carsDrivers[2].driverName, "D3");
  EXPECT_EQ(levelLoad_->carsDrivers[2].car, "Car1");
  ASSERT_NE(system.GetTeamFromDriverName("Player"), nullptr);
  EXPECT_EQ(system.GetTeamFromDriverName("Player")->teamName, "Team 1");
  EXPECT_TRUE(system.GetDriverByName("Player")->imPlayer);
  EXPECT_EQ(system.GetDriverByName("Player")->AIcarsDrivers.car, "Car1");  // the team's car
  // The replaced driver no longer belongs to a team at all.
  EXPECT_EQ(system.GetTeamFromDriverName("D2"), nullptr);
  // A second start seats the player once, not twice.
  ASSERT_TRUE(system.ApplyChampionShipToLevelLoad(*levelLoad_, 0));
  int players = 0;
  for (const ChampionShipDrivers& d : system.championShipDrivers) players += d.imPlayer ? 1 : 0;
  EXPECT_EQ(players, 1);
  // An index past the end is refused with a return of false and a logged error naming the index
  // and the number of cups.
  EXPECT_FALSE(system.ApplyChampionShipToLevelLoad(*levelLoad_, 5));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Championships: there is no championship 5 (1 are defined)."));
}

TEST_F(ChampionShipTest, NextTrackCarriesThePointsAndStopsAfterTheLastTrack) {
  ChampionShipSystem& system = System(1, {10, 8});
  ASSERT_TRUE(system.ApplyChampionShipToLevelLoad(*levelLoad_, 0));
  // D1 wins here, so points that followed driver order instead of place would be caught: D1 gets
  // 10 and D0 gets 8.
  Race({"D1", "D0"});
  // ProcessEndRace is not called directly in this test. Ending each car and setting canRace lets
  // the frame below do the scoring itself.
  for (VornCarControllerAI* car : cars_) car->endRace = true;
  RaceState::Of(world_).canRace = true;
  world_.RunFrames(1, 0.02f);  // every car has ended: the race is scored now
  ASSERT_TRUE(system.enableGUI);
  ASSERT_TRUE(system.LoadNextTrack());
  // The level load already holds the second track's laps, although the scene itself is loaded in a
  // later frame.
  EXPECT_EQ(levelLoad_->laps, 4);
  // A second press before the next track has loaded (a double click) does not skip a track.
  EXPECT_FALSE(system.LoadNextTrack());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Message, "Championships: the next track is already loading."));
  // Still 1 after two presses; a skipped track would have made it 2.
  EXPECT_EQ(ChampionShipSystem::currentChampionShip->currentTrack, 1);
  world_.RunFrames(1, 0.02f);
  // The finished race, still standing in the frame the next track loaded in, was not scored again as the next race.
  EXPECT_TRUE(ChampionShipSystem::currentChampionshipScore.rScores[1].scores.empty());
  // Second place was worth 8, and scoring the same race again would have added to it.
  EXPECT_FLOAT_EQ(system.GetDriverByName("D0")->driverPoints, 8.0f);
  // A single entry also shows that the refused press queued no load of its own.
  EXPECT_EQ(scenes_->loaded, std::vector<std::string>{"Track B"});
  // The system and its points outlived the scene; the track's own objects did not.
  ASSERT_EQ(ChampionShipSystem::Instance(world_), &system);
  EXPECT_FLOAT_EQ(system.GetDriverByName("D1")->driverPoints, 10.0f);
  EXPECT_FALSE(system.enableGUI);
  EXPECT_EQ(ChampionShipSystem::currentChampionShip->currentTrack, 1);

  // Index 1 is the last of two tracks, so there is nothing to move on to.
  EXPECT_FALSE(system.LoadNextTrack());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning,
                            "Championships: \"Test Cup\" has no track after its last one; its final standings stand."));
  // Gives a wrongly requested load a frame in which to happen before the count is checked.
  world_.RunFrames(1, 0.02f);
  EXPECT_EQ(scenes_->loaded.size(), 1u);
}

TEST_F(ChampionShipTest, ASystemALaterSceneBringsGivesWayToTheOneHoldingThePoints) {
  ChampionShipSystem& system = System(1, {10, 8});
  ASSERT_TRUE(system.ApplyChampionShipToLevelLoad(*levelLoad_, 0));
  Race({"D0", "D1"});
  system.ProcessEndRace();
  // Switched on after the first system has scored, so the newcomer meets one that already holds
  // points.
  scenes_->bringSystem = true;
  ASSERT_TRUE(system.LoadNextTrack());
  world_.RunFrames(2, 0.02f);
  EXPECT_EQ(world_.FindObjectsOfType<ChampionShipSystem>().size(), 1u);
  // One remaining system is not enough; it must be the original, still with D0's 10 points.
  EXPECT_EQ(ChampionShipSystem::Instance(world_), &system);
  EXPECT_FLOAT_EQ(system.GetDriverByName("D0")->driverPoints, 10.0f);
}

TEST_F(ChampionShipTest, NoChampionshipMeansNothingToScoreOrMoveOnTo) {
  ChampionShipSystem& system = System(1, {10, 8});
  // ApplyChampionShipToLevelLoad is left out on purpose, so currentChampionShip is still empty
  // from SetUp.
  Race({"D0", "D1"});
  system.ProcessEndRace();
  EXPECT_FALSE(system.enableGUI);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning,
                            "Championships: a race ended with no championship being raced; nothing is scored."));
  EXPECT_FALSE(system.LoadNextTrack());
  EXPECT_FLOAT_EQ(system.GetDriverByName("D0")->driverPoints, 0.0f);
}

TEST_F(ChampionShipTest, AfterTheMenuANewChampionshipStartsAtItsFirstTrackFromZero) {
  ChampionShipSystem& system = System(1, {10, 8});
  ASSERT_TRUE(system.ApplyChampionShipToLevelLoad(*levelLoad_, 0));
  Race({"D0", "D1"});
  system.ProcessEndRace();
  // Moving to the second track first makes the later check for track 0 mean something, as does
  // D0's score of 10 for the check for zero.
  ASSERT_TRUE(system.LoadNextTrack());
  world_.RunFrames(1, 0.02f);
  system.LoadMainMenuScene();
  world_.RunFrames(1, 0.02f);
  // Going back to the menu drops the current championship, while the system object itself stays
  // and is used again below.
  EXPECT_FALSE(ChampionShipSystem::currentChampionShip.has_value());
  EXPECT_EQ(scenes_->loaded.back(), "CarChooseScene");
  ASSERT_TRUE(system.ApplyChampionShipToLevelLoad(*levelLoad_, 0));
  EXPECT_EQ(ChampionShipSystem::currentChampionShip->currentTrack, 0);
  EXPECT_EQ(levelLoad_->trackToRace, "Track A");
  EXPECT_FLOAT_EQ(system.GetDriverByName("D0")->driverPoints, 0.0f);
}

TEST(ShippedChampionShipsTest, TheCupsRaceShippedTracksWithTeamsOfTwo) {
  test::RegisterRaceTypes();
  // The root is set before EnsureInstance, so that the system is made with the shipped resources
  // in place.
  engine::Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
  engine::World world;
  ChampionShipSystem* system = ChampionShipSystem::EnsureInstance(world);
  ASSERT_NE(system, nullptr);
  // Collects the distinct track counts; the final check needs at least one cup of four tracks and
  // one of six, and allows other lengths beside them.
  std::set<size_t> trackCounts;
  for (const ChampionShipData& data : system->championShipData) {
    SCOPED_TRACE(data.ChampionShipName);
    trackCounts.insert(data.championshipTracks.size());
    for (const ChampionShipTrack& track : data.championshipTracks) {
      // A track's sceneName is the file name without its extension, looked up in the scenes folder
      // of the data directory.
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(VORN_DATA_DIR) / "scenes" / (track.sceneName + ".json")))
          << track.sceneName;
      EXPECT_GE(track.laps, 1);
    }
    for (const int team : data.championshipTeams) {
      // ASSERT rather than EXPECT, because the next line indexes with this value and must not run
      // when it is too large.
      ASSERT_LT(team, static_cast<int>(system->championshipTeams.size()));
      EXPECT_EQ(system->championshipTeams[static_cast<size_t>(team)].teamDrivers.size(), 2u);
    }
  }
  EXPECT_TRUE(trackCounts.count(4) && trackCounts.count(6));
  world.Shutdown();
}

}  // namespace
}  // namespace vorn
