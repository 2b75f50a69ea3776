// The statistics: countdown events and their times on the injected clock, the standings order in
// every race mode, positions written after each sort with the followed car's change event, and
// the driver list it builds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "race/common/RaceState.h"
#include "race/car/RaceCarTypes.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/control/RaceControlTypes.h"
#include "race/control/VornStatistics.h"
#include "race/track/RaceTrackTypes.h"
#include "race/track/VornManager.h"

namespace vorn {
namespace {

using Modes = VornManager::RaceModes;

// Gives each test its own world with a VornManager in it. Car() puts cars on the manager's list
// and Statistics() builds the component under test. A test that reads standings, drivers or the
// followed car first makes its cars, then calls InitializeDriverList, and only then checks or
// listens.
class StatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry is global while SetUp runs before each test, so these registrations are
    // repeated within one process and have to tolerate that.
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    engine::RegisterPlatformTypes(registry);
    RegisterRaceTrackTypes(registry);
    RegisterRaceCarTypes(registry);
    RegisterRaceControlTypes(registry);
    manager_ = world_.CreateGameObject("Manager").AddComponent<VornManager>();
  }
  void TearDown() override { world_.Shutdown(); }

  // Manual start is the default, so frames can run without a countdown getting in the way; pass
  // false to let the first frame begin it.
  VornStatistics& Statistics(bool startManually = true) {
    engine::GameObject& object = world_.CreateGameObject("Statistics");
    // The object stays inactive until startRaceManually is set, so the component first becomes
    // active with the start mode the test asked for.
    object.SetActive(false);
    auto* statistics = object.AddComponent<VornStatistics>();
    statistics->startRaceManually = startManually;
    object.SetActive(true);
    return *statistics;
  }

  /// A car racing on external physics (so it counts for the standings) with a navigator.
  VornCarControllerAI& Car(const std::string& name, bool human = false, bool cop = false) {
    engine::GameObject& object = world_.CreateGameObject(name);
    auto* input = object.AddComponent<VornCarControllInput>();
    input->isThirdPartyPhysics = true;
    input->carPilot = human;
    object.AddComponent<VornNavigateTWaypoints>();
    auto* ai = object.AddComponent<VornCarControllerAI>();
    ai->IsPlayer = human;
    ai->copMode = cop;
    ai->driverName = name;
    // Joining the manager's list is not enough for the standings: the statistics take the car in
    // at the next InitializeDriverList.
    manager_->opponentsVar.emplace_back(ai);
    return *ai;
  }

  // Declared before world_, so it is built first and destroyed last, and the capture outlives the
  // world.
  engine::LogCapture log_{true};
  engine::World world_;
  VornManager* manager_ = nullptr;
};

TEST_F(StatisticsTest, CountdownRaisesItsEventsOneSecondApart) {
  VornStatistics& statistics = Statistics();
  VornCarControllerAI& car = Car("A");
  statistics.InitializeDriverList();
  std::vector<std::pair<std::string, float>> events;
  // Read inside each handler, so an event is stamped with the clock at the moment it is raised.
  const auto now = [this] { return world_.time().time(); };
  statistics.onStartingInitialCount.Add([&] { events.emplace_back("start", now()); });
  statistics.onInitialCounting.Add([&](int c) { events.emplace_back("count " + std::to_string(c), now()); });
  statistics.onCountSound.Add([&](int c) { events.emplace_back("sound " + std::to_string(c), now()); });
  statistics.onRaceStart.Add([&] {
    // Canracing is sampled inside the handler: "race on" shows that the flag is already set when
    // listeners hear of the start.
    events.emplace_back(std::string("race ") + (RaceState::Of(world_).canRace ? "on" : "off"), now());
  });

  // Makes t0 differ from zero, so times counted from the world's start instead of from the call
  // would fail.
  world_.RunFrames(5, 0.1f);  // half a second in
  statistics.StartTheRace();
  const float t0 = now();
  // Six seconds, well past the last expected event at t0 + 4.
  world_.RunFrames(60, 0.1f);

  // Three events share t0 because the start, the first count and its sound come from the call
  // itself, before another frame runs. The closing count of -1 comes a second after the start and
  // has no sound.
  const std::vector<std::pair<std::string, float>> expected{
      {"start", t0},          {"count 1", t0},        {"sound 1", t0},     {"count 2", t0 + 1.0f},
      {"sound 2", t0 + 1.0f}, {"count 3", t0 + 2.0f}, {"sound 3", t0 + 2.0f}, {"race on", t0 + 3.0f},
      {"count -1", t0 + 4.0f}};
  // Stops the test on a wrong count, since the loop below indexes both lists by the expected size.
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(events[i].first, expected[i].first);
    EXPECT_NEAR(events[i].second, expected[i].second, 1e-3f) << events[i].first;
  }
  EXPECT_TRUE(RaceState::Of(world_).canRace);
  EXPECT_NEAR(RaceState::Of(world_).raceStartTime, t0 + 3.0f, 1e-3f);
  EXPECT_NEAR(car.raceStartTime, RaceState::Of(world_).raceStartTime, 1e-6f);
  EXPECT_NEAR(car.startTime, RaceState::Of(world_).raceStartTime, 1e-6f);

  // A second start while racing does nothing.
  statistics.StartTheRace();
  // Five seconds would be enough for a whole second countdown to add its events.
  world_.RunFrames(50, 0.1f);
  EXPECT_EQ(events.size(), expected.size());
}

TEST_F(StatisticsTest, RaceStartsOnTheFirstFrameUnlessManual) {
  // No car and no driver list are made here, so the countdown has to run without them.
  Statistics(false);
  EXPECT_FALSE(RaceState::Of(world_).canRace);
  world_.RunFrames(30, 0.1f);  // the countdown began on the first frame, 2.9 s ago
  EXPECT_FALSE(RaceState::Of(world_).canRace);
  // Frame 31 brings the countdown from 2.9 s to the full 3.0 s.
  world_.RunFrames(1, 0.1f);
  EXPECT_TRUE(RaceState::Of(world_).canRace);
}

TEST_F(StatisticsTest, InitializeStopsTheRaceAndTellsListeners) {
  VornStatistics& statistics = Statistics(false);
  world_.RunFrames(50, 0.1f);
  ASSERT_TRUE(RaceState::Of(world_).canRace);
  int restarted = 0;
  // The event belongs to the world, not to one component. The handler captures a local by
  // reference, so it is removed by its id before that local goes away.
  const auto id = VornStatistics::OnRaceRestarted(world_).Add([&] { ++restarted; });
  statistics.Initialize();
  VornStatistics::OnRaceRestarted(world_).Remove(id);
  EXPECT_FALSE(RaceState::Of(world_).canRace);
  EXPECT_EQ(restarted, 1);
}

// ---------------------------------------------------------------- comparator

struct Standing {
  // The smaller value is ahead: -1602 beats -902, and 5 beats 12.
  float position = 0.0f;
  bool ended = false;
  float totalTime = 0.0f;
  float points = 0.0f;
  // Counts only together with ended; a holder still running is placed by position.
  bool flag = false;
  // Decides between two eliminated cars in LastManStanding.
  int place = 0;
};

// One row of the table. The label becomes part of the test's name, so it must be unique and hold
// only letters, digits or underscores. In expected, -1 puts a ahead, 1 puts b ahead and 0 is a
// tie.
struct CompareCase {
  const char* label;
  Modes mode;
  Standing a;
  Standing b;
  int expected;
};

class ComparatorTest : public StatisticsTest, public ::testing::WithParamInterface<CompareCase> {};

TEST_P(ComparatorTest, OrdersTwoCars) {
  const CompareCase& c = GetParam();
  const auto fill = [](VornCarControllerAI& ai, const Standing& s) {
    ai.Position = s.position;
    ai.endRace = s.ended;
    ai.totalTime = s.totalTime;
    ai.speedTrapPoints = s.points;
    ai.haveTheFlag = s.flag;
    ai.racePosition = s.place;
  };
  VornCarControllerAI& a = Car("A");
  VornCarControllerAI& b = Car("B");
  fill(a, c.a);
  fill(b, c.b);
  // The mode is passed in, so the manager's own mode plays no part and no statistics component is
  // needed.
  EXPECT_EQ(VornStatistics::CompareStandings(a, b, c.mode), c.expected);
  // Sorting relies on this: if both orders claimed the same winner, the result would depend on
  // which car was compared first.
  EXPECT_EQ(VornStatistics::CompareStandings(b, a, c.mode), -c.expected) << "the order must be antisymmetric";
}

// Fields left out of a row keep their defaults. Several rows set position against the deciding
// rule: in CircuitEndedFirst a wins with -10 against -5000 because it has finished, and in
// LastManBothOut a loses with -900 against -10 because place 5 is behind place 3.
INSTANTIATE_TEST_SUITE_P(
    Modes, ComparatorTest,
    ::testing::Values(
        // Circuit, CheckPoints and Sprint: finished cars first, by total time; running cars by standing.
        CompareCase{"CircuitRunning", Modes::Circuit, {-1602}, {-902}, -1},
        CompareCase{"CircuitEndedFirst", Modes::Circuit, {-10, true, 200}, {-5000}, -1},
        CompareCase{"CircuitEndedByTime", Modes::Circuit, {-10, true, 190}, {-3000, true, 180}, 1},
        CompareCase{"CircuitEqual", Modes::Circuit, {-5}, {-5}, 0},
        CompareCase{"CheckPointsEnded", Modes::CheckPoints, {5}, {1, true, 99}, 1},
        CompareCase{"SprintGrid", Modes::Sprint, {5}, {12}, -1},
        // Speed trap: more points first; without points by standing.
        CompareCase{"SpeedTrapPoints", Modes::SpeedTrap, {-100, false, 0, 80}, {-900, false, 0, 120}, 1},
        CompareCase{"SpeedTrapOneHasPoints", Modes::SpeedTrap, {-900}, {-100, false, 0, 1}, 1},
        CompareCase{"SpeedTrapNoPoints", Modes::SpeedTrap, {-900}, {-100}, -1},
        // Capture the flag: a finished flag holder first, else by standing.
        CompareCase{"FlagWinner", Modes::CaptureTheFlag, {-10, true, 0, 0, true}, {-900}, -1},
        CompareCase{"FlagNotEnded", Modes::CaptureTheFlag, {-10, false, 0, 0, true}, {-900}, 1},
        CompareCase{"FlagBothWon", Modes::CaptureTheFlag, {-10, true, 0, 0, true}, {-900, true, 0, 0, true}, 1},
        // Last man standing: two eliminated cars keep their places; otherwise by standing.
        CompareCase{"LastManBothOut", Modes::LastManStanding, {-900, true, 0, 0, false, 5}, {-10, true, 0, 0, false, 3}, 1},
        CompareCase{"LastManOneOut", Modes::LastManStanding, {-900, true, 0, 0, false, 5}, {-10}, -1}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- sorting

TEST_F(StatisticsTest, SortWritesPositionsAndTellsTheFollowedCarsChanges) {
  VornStatistics& statistics = Statistics();
  VornCarControllerAI& a = Car("A");
  VornCarControllerAI& player = Car("Player", true);
  VornCarControllerAI& c = Car("C");
  statistics.InitializeDriverList();
  // The player is second on the list, so it is followed for being human, not for its place there.
  ASSERT_EQ(VornStatistics::CurrentCar(world_).Get(), &player);
  std::vector<int> changes;
  statistics.onCurrentCarPositionChanged.Add([&](int p) { changes.push_back(p); });

  // Sorted by smallest value this gives 5, 8, 12: Player, C, A.
  a.Position = 12;
  player.Position = 5;
  c.Position = 8;
  statistics.ForceStandingsUpdate();
  EXPECT_EQ(player.racePosition, 1);
  EXPECT_EQ(c.racePosition, 2);
  EXPECT_EQ(a.racePosition, 3);
  // The sort reorders the list itself as well as writing racePosition.
  EXPECT_EQ(statistics.OpponentsVar.front().Get(), &player);

  world_.Tick(0.02f);  // sorted again every frame: no change, no event
  // 20 is now behind 8 and 12, so the next tick drops the player from first to third.
  player.Position = 20;
  world_.Tick(0.02f);
  EXPECT_EQ(player.racePosition, 3);
  EXPECT_EQ(changes, (std::vector<int>{1, 3}));

  // A paused game does not re-sort.
  world_.time().SetTimeScale(0.0f);
  // Would put the player first if a sort ran.
  player.Position = -100;
  world_.Tick(0.02f);
  EXPECT_EQ(player.racePosition, 3);
}

TEST_F(StatisticsTest, FlagHolderPlaceIsShared) {
  VornStatistics& statistics = Statistics();
  manager_->raceModes = Modes::CaptureTheFlag;
  VornCarControllerAI& a = Car("A");
  VornCarControllerAI& b = Car("B");
  statistics.InitializeDriverList();
  a.Position = 1;
  b.Position = 2;
  statistics.ForceStandingsUpdate();
  // With no holder the shared place is 0, which is no real place since places start at 1.
  EXPECT_EQ(RaceState::Of(world_).racePositionFlag, 0);
  b.haveTheFlag = true;
  statistics.ForceStandingsUpdate();
  EXPECT_EQ(RaceState::Of(world_).racePositionFlag, 2);
}

TEST_F(StatisticsTest, DriverListLeavesOutObstaclesAndUndrivenPolice) {
  VornStatistics& statistics = Statistics();
  Car("A");
  Car("Cop", false, true);
  Car("HumanCop", true, true);
  engine::GameObject& obstacle = world_.CreateGameObject("Cone");
  // The cone has the AI component but neither the input nor the navigator that Car() adds.
  manager_->opponentsVar.emplace_back(obstacle.AddComponent<VornCarControllerAI>());
  manager_->opponentsVar.push_back(manager_->opponentsVar.front());  // listed twice, counted once
  statistics.dontAddCops = true;
  statistics.InitializeDriverList();
  std::vector<std::string> names;
  for (VornCarControllerAI* ai : statistics.GetAllDrivers()) names.push_back(ai->driverName);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "HumanCop"}));
  // A police car driven by a human stays in the list and is the one followed.
  EXPECT_EQ(VornStatistics::CurrentCar(world_)->driverName, "HumanCop");

  statistics.dontAddCops = false;
  statistics.InitializeDriverList();
  // A, Cop and HumanCop: the second call rebuilds the list instead of adding to it, and the cone
  // and the duplicate still stay out.
  EXPECT_EQ(statistics.OpponentsVar.size(), 3u);
}

TEST_F(StatisticsTest, FirstCarIsFollowedWhenNoneIsHuman) {
  VornStatistics& statistics = Statistics();
  VornCarControllerAI& a = Car("A");
  Car("B");
  statistics.InitializeDriverList();
  EXPECT_EQ(VornStatistics::CurrentCar(world_).Get(), &a);
  a.totalTime = 65.25f;
  // 65.25 s is 1 minute, 5 seconds and 25 hundredths.
  EXPECT_EQ(statistics.GetCurrentCarTotalTimeString(), "01:05:25");
  // Removing the followed car must hand the role to a car still listed.
  statistics.RemoveOpponent(&a);
  EXPECT_EQ(VornStatistics::CurrentCar(world_)->driverName, "B");
}

TEST_F(StatisticsTest, FollowedCarsLapsArePassedOn) {
  VornStatistics& statistics = Statistics();
  VornCarControllerAI& player = Car("Player", true);
  statistics.InitializeDriverList();
  std::vector<int> laps;
  statistics.onCurrentCarLapCompleted.Add([&](int lap) { laps.push_back(lap); });
  // Raised by hand on the navigator, so no driving is needed; the lap number must arrive
  // unchanged.
  player.NavigateTWaypoints->OnLapCompletedValue.Invoke(2);
  EXPECT_EQ(laps, (std::vector<int>{2}));
}

TEST_F(StatisticsTest, DestroyAllCarsEmptiesTheList) {
  VornStatistics& statistics = Statistics();
  Car("A");
  Car("B");
  statistics.InitializeDriverList();
  bool before = false;
  // Samples the list inside the callback, which must run while both cars are still in it.
  statistics.OnPreDestroyAllCars = [&] { before = statistics.OpponentsVar.size() == 2; };
  statistics.DestroyAllCars();
  EXPECT_TRUE(before);
  EXPECT_TRUE(statistics.OpponentsVar.empty());
  // No frame runs in between, so the cars must be gone from the world as soon as the call returns.
  EXPECT_TRUE(world_.FindObjectsOfType<VornCarControllerAI>().empty());
}

}  // namespace
}  // namespace vorn
