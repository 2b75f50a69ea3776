// The pit lane: the pit-to-main mapping, driving down a lane within one lap and one across the
// start/finish line (the lap counted once), the short look-ahead at the car's own box, the
// progress index kept within the pit list, and the pit gates of a human-driven car.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "NavigatorFixture.h"
#include "race/common/RaceState.h"
#include "race/car/VornNavigateTWaypointsMath.h"

namespace vorn::testing {
namespace {

using navigation::MapPitToMain;
using navigation::PitLaneShape;
using navigation::PitLineCrossingIndex;
using navigation::RoundHalfEven;

// ---------------------------------------------------------------- mapping

TEST(PitMappingTest, RoundingGoesToTheEvenNeighbourAtHalves) {
  // A half goes to the even neighbour, up or down: 2.5 gives 2 but 3.5 gives 4. Rounding halves
  // away from zero would give 3 for the first and shift a mapped waypoint by one.
  EXPECT_EQ(RoundHalfEven(2.5f), 2);
  EXPECT_EQ(RoundHalfEven(3.5f), 4);
  EXPECT_EQ(RoundHalfEven(9.4737f), 9);
  EXPECT_EQ(RoundHalfEven(-1.5f), -2);
}

// The first three indices count pit waypoints. The expected `progress` and `previous` count
// main-track waypoints.
struct MappingCase {
  const char* name;
  PitLaneShape lane;
  int progressPit;
  int previousPit;
  int pitTarget;
  int progress;
  int previous;
};

// The lane shapes used by the table are written as entrance, exit, number of main waypoints and
// number of pit waypoints.
class PitMappingTableTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(PitMappingTableTest, PitIndexMapsOntoTheMainTrack) {
  const MappingCase& c = GetParam();
  const navigation::PitToMain mapped = MapPitToMain(c.lane, c.progressPit, c.previousPit, c.pitTarget);
  EXPECT_EQ(mapped.progress, c.progress);
  EXPECT_EQ(mapped.previous, c.previous);
}

// Across the line: E 90, X 10, N 100, 20 pit waypoints: a = 9, f = 9/19, c = rint(9.4737) = 9.
constexpr PitLaneShape kAcrossTheLine{90, 10, 100, 20};
// Within one lap: E 20, X 60, 10 pit waypoints.
constexpr PitLaneShape kWithinALap{20, 60, 100, 10};

// Across the line, pit index 5 maps to 90 + 5 = 95, index 9 is the crossing and gives 0, and index
// 15 lies 6 past it and gives 6. Within a lap the pit target counts, at (60 - 20) / 10 = 4 main
// waypoints each: target 5 gives 40 and target 0 gives 20. Target 12 would give 68 and is held at
// the exit, 60, while its previous index uses the last pit waypoint, 20 + 9 * 4 = 56.
INSTANTIATE_TEST_SUITE_P(
    Table, PitMappingTableTest,
    ::testing::Values(MappingCase{"AcrossTheLineIndexFive", kAcrossTheLine, 5, 4, 0, 95, 94},
                      MappingCase{"AcrossTheLineAtTheEntrance", kAcrossTheLine, 0, 0, 7, 90, 90},
                      MappingCase{"AcrossTheLineAtTheCrossing", kAcrossTheLine, 9, 8, 0, 0, 0},
                      MappingCase{"AcrossTheLineAfterTheCrossing", kAcrossTheLine, 15, 14, 0, 6, 5},
                      MappingCase{"WithinALapFromThePitTarget", kWithinALap, 3, 2, 5, 40, 40},
                      MappingCase{"WithinALapTargetResetAtTheLaneEnd", kWithinALap, 9, 8, 0, 20, 20},
                      MappingCase{"WithinALapTargetPastTheList", kWithinALap, 9, 8, 12, 60, 56}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PitMappingTest, TheLapIsCountedWhereTheLaneCrossesTheLine) {
  EXPECT_EQ(PitLineCrossingIndex(kAcrossTheLine), 9);
  // The two kinds of lane read different indices: a lane across the line uses the progress, 5, and
  // a lane within one lap uses the target, 3.
  EXPECT_EQ(MapPitToMain(kAcrossTheLine, 5, 4, 0).pitIndexUsed, 5);
  EXPECT_EQ(MapPitToMain(kWithinALap, 5, 4, 3).pitIndexUsed, 3);
}

// ---------------------------------------------------------------- driving the lane

/// A straight main track of 100 waypoints 10 m apart and a pit lane 15 m to its right of 20
/// waypoints from z = 205 to z = 395, leaving at waypoint 20 and rejoining at waypoint 40.
class NavigatorPitsTest : public NavigatorFixture {
 protected:
  void BuildLane() {
    BuildTrack(StraightTrack(100, 10.0f));
    // Main waypoints 20 and 40 lie at z = 200 and 400, so the lane fits between them with 5 m to
    // spare at either end.
    AddPitLane(StraightTrack(20, 10.0f, {15.0f, 0.0f, 205.0f}), 20, 40);
    // Reappears as the sideways offset of the box collider in the entrance gate test.
    waypointManager->pitoffset1 = 4.5f;
    Activate();
  }

  /// Puts the car in the lane with the navigator following it.
  void Pitting(const Car& car, int progress, int pitTarget) const {
    // These fields belong together. While `onPits` is set, `currentWaypointS` indexes the pit list
    // and no longer the main track, whereas `currentWaypoint` stays on the main track at the
    // entrance.
    car.nav->SetGoPits(true);
    car.nav->onPits = true;
    car.nav->currentWaypoint = VornWPManager::Track(world).pitEntrance;
    car.nav->currentWaypointS = progress;
    car.nav->currentWaypointPit = pitTarget;
  }
};

TEST_F(NavigatorPitsTest, ACarDrivesDownALaneWithinOneLapAndRejoinsAtTheExit) {
  BuildLane();
  Car car = AddCar({0.0f, 0.0f, 150.0f});
  Frame();
  car.nav->SetGoPits(true);
  // Marks the stop as already made. Rejoining the main track must clear the mark, which is checked
  // at the end.
  car.ai->alreadyPit = true;
  bool sawLane = false;
  // 0.4 m a step is 20 m/s. The car stays at x = 0, 15 m beside the lane, so going in and out
  // depends on the distance driven along the track and not on the car being in the lane.
  for (float z = 150.0f; z < 600.0f; z += 0.4f) {
    car.Place({0.0f, 0.0f, z});
    Steps(1);
    if (car.nav->onPits) {
      sawLane = true;
      ASSERT_GE(car.nav->currentWaypointS, 0);
      // 20 is the length of the pit list. A progress index left over from the main track would
      // fail here.
      ASSERT_LT(car.nav->currentWaypointS, 20) << "at z " << z;
    }
  }
  EXPECT_TRUE(sawLane);
  EXPECT_FALSE(car.nav->GoPits());
  EXPECT_FALSE(car.nav->onPits);
  EXPECT_FALSE(car.ai->alreadyPit);
  EXPECT_EQ(car.nav->Lap(), 1) << "a lane within one lap counts no lap";
  // The drive ends just short of z = 600, where waypoint 60 lies.
  EXPECT_EQ(car.nav->currentWaypointS, 60) << "the progress waypoint caught up with the car";
  EXPECT_GE(car.nav->currentWaypoint, 60);
}

// `advances` tells whether one navigation step moves the pit target on by one waypoint.
struct BoxCase {
  const char* name;
  int pitTarget;
  bool driveThrough;
  float gapBehindTarget;  // m
  bool advances;
};

class PitBoxLookAheadTest : public NavigatorPitsTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(PitBoxLookAheadTest, NearItsOwnBoxTheCarLooksOnlyAShortWayAhead) {
  const BoxCase& c = GetParam();
  BuildLane();
  Car car = AddCar({0.0f, 0.0f, 150.0f});
  Frame();
  car.ai->MyPit = 10;
  // The target advances once it lies within the look-ahead: at 3.33 m a gap of 5 m is too far and
  // one of 2 m is reached, while the full 10 m covers both.
  car.ai->CarDepth = 4.0f;  // look-ahead 10 m / 3 within [-12, -2]: 3.33 m near the box
  car.ai->driveThroughPits = c.driveThrough;
  Pitting(car, c.pitTarget, c.pitTarget);
  // Pit waypoint n lies at z = 205 + 10 n, so target 10 with a gap of 5 m puts the car at z = 300.
  car.Place({0.0f, 0.0f, 205.0f + 10.0f * static_cast<float>(c.pitTarget) - c.gapBehindTarget});
  car.nav->NavigateToWaypoints();
  EXPECT_EQ(car.nav->currentWaypointPit, c.pitTarget + (c.advances ? 1 : 0));
}

// With its box at 10 the car still looks a short way ahead for target 12, but not for 13. Driving
// through keeps the full look-ahead even at the box.
INSTANTIATE_TEST_SUITE_P(Table, PitBoxLookAheadTest,
                         ::testing::Values(BoxCase{"AtTheBoxFiveMetresBack", 10, false, 5.0f, false},
                                           BoxCase{"AtTheBoxTwoMetresBack", 10, false, 2.0f, true},
                                           BoxCase{"DrivingThrough", 10, true, 5.0f, true},
                                           BoxCase{"EdgeOfTheStoppingZone", 12, false, 5.0f, false},
                                           BoxCase{"OutsideTheStoppingZone", 13, false, 5.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigatorPitsTest, TheProgressIndexStaysWithinThePitListWhenItRunsAheadOfTheTarget) {
  BuildLane();
  Car car = AddCar({0.0f, 0.0f, 150.0f});
  Frame();
  // Progress is already at the last pit waypoint while the target is at 10, and the car stands 25
  // m past the lane's end. The step must not push the index to 20, outside the list.
  Pitting(car, 19, 10);
  car.Place({0.0f, 0.0f, 420.0f});
  car.nav->NavigateToWaypoints();
  EXPECT_EQ(car.nav->currentWaypointS, 19);
  EXPECT_LE(car.nav->previousWaypoint, 19);
  car.nav->GetCarPositionOnTrack();  // the standing value reads the pit list with it
}

TEST_F(NavigatorPitsTest, ALaneAcrossTheLineCountsItsLapOnceInTheLane) {
  // A wide circle of 400 waypoints 10 m apart, so the lane's 20 waypoints lie on a gentle curve
  // through the line: the lane leaves at 390 and rejoins at 10, 10 m inside the track.
  constexpr int kMain = 400;
  constexpr float kTwoPi = 2.0f * 3.14159265f;
  const float radius = 10.0f * kMain / kTwoPi;
  const float laneRadius = radius - 10.0f;
  // Takes fractional indices and values beyond 400, which simply carry on round the circle. The
  // loop below can therefore cross the line without wrapping its index.
  const auto lanePoint = [&](float index) {  // the track turns right, about x = radius
    const float angle = kTwoPi * index / static_cast<float>(kMain);
    return TrackPoint{{radius - laneRadius * std::cos(angle), 0.0f, laneRadius * std::sin(angle)}, angle * 57.2957795f};
  };
  BuildTrack(CircleTrack(kMain, radius));
  std::vector<TrackPoint> lane;
  for (int k = 0; k < 20; ++k) {
    // Indices 390 to 409: the tenth point after the first lies on the line, and the last is one
    // short of the exit.
    lane.push_back(lanePoint(static_cast<float>(390 + k)));
  }
  AddPitLane(lane, 390, 10);
  Activate();
  // Lap 2 must not be the last one, so that the race goes on after the crossing.
  RaceState::Of(world).totalLaps = 5;

  Car car = AddCar(lanePoint(380.0f).position, lanePoint(380.0f).yawDegrees);
  EventLog events(*car.nav);
  Frame();
  // The car is placed near the end of the lap without having driven it, so the lap waypoint is
  // brought up to it by hand.
  car.nav->currentWaypointLaps = 380;  // well into the lap
  car.nav->SetGoPits(true);
  // 0.4 m a step over a lane spacing of 9.84 m makes about 0.04 waypoints a step.
  const float step = 20.0f * kStep * static_cast<float>(kMain) / (kTwoPi * laneRadius);  // 20 m/s, in waypoints
  bool sawLane = false;
  for (float index = 380.0f; index < 450.0f; index += step) {
    const TrackPoint at = lanePoint(index);
    car.Place(at.position, at.yawDegrees);
    Steps(1);
    sawLane = sawLane || car.nav->onPits;
  }
  EXPECT_TRUE(sawLane);
  EXPECT_FALSE(car.nav->GoPits());
  // The flag is still set after the exit, so the crossing made in the lane is not taken for a
  // second lap on the main track.
  EXPECT_TRUE(car.nav->countedLapOnPits);
  EXPECT_EQ(car.nav->Lap(), 2);
  EXPECT_EQ(events.lapValues, (std::vector<int>{2})) << "counted in the lane, not again after the exit";
  EXPECT_GE(car.nav->currentWaypointLaps, 45) << "the lap waypoint follows the car again";
}

// ---------------------------------------------------------------- pit gates

class PitGateTest : public NavigatorPitsTest {
 protected:
  void SetUp() override {
    NavigatorPitsTest::SetUp();
    BuildLane();
    // The box sits on pit waypoint 3, which must match `MyPit` below for the car to treat it as
    // its own. The waypoint object exists only after the lane is built.
    box = world.Find("VornManager/PitLane/PitWP_3")->AddComponent<engine::BoxCollider>();
    car = AddCar({0.0f, 0.0f, 200.0f}, 0.0f, true, true);
    car.ai->MyPit = 3;
    car.ai->CarHeight = 1.4f;
    Frame();
    // The car stands at waypoint 20. A lap waypoint far behind it would make the entrance gate
    // refuse the car.
    car.nav->currentWaypointLaps = 18;  // the lap waypoint follows close behind the car
    entrance = &Gate("PitEntrance", "PitEntrance");
    exit = &Gate("PitExit", "PitExit");
  }
  Car car;
  engine::BoxCollider* box = nullptr;
  engine::BoxCollider* entrance = nullptr;
  engine::BoxCollider* exit = nullptr;
};

TEST_F(PitGateTest, AHumanDrivenCarEntersTheLaneAtTheEntranceGate) {
  EventLog events(*car.nav);
  // This is what takes the steering from the human: `carPilot` is expected to be off after the
  // gate.
  car.ai->pitsAutopilot = true;
  Enter(car, *entrance);
  EXPECT_EQ(events.speedLimits, (std::vector<bool>{true}));
  EXPECT_EQ(events.enteredPits, 1);
  EXPECT_TRUE(car.nav->onPits);
  EXPECT_TRUE(car.nav->GoPits());
  EXPECT_FALSE(car.input->carPilot) << "the autopilot steers down the lane";
  EXPECT_EQ(car.nav->currentWaypoint, 20);
  EXPECT_EQ(car.nav->currentWaypointS, 0) << "the nearest pit waypoint";
  EXPECT_EQ(car.nav->currentWaypointPit, 2);
  // The gate also fits the box to the car: sideways by `pitoffset1`, and in height by the car's
  // `CarHeight`.
  EXPECT_FLOAT_EQ(box->center.x, 4.5f);
  EXPECT_FLOAT_EQ(box->center.y, 1.4f);
}

TEST_F(PitGateTest, AtTheExitGateAHumanRejoinsAtTheExitAndALaneAcrossTheLineCountsTheLap) {
  EventLog events(*car.nav);
  Enter(car, *entrance);
  car.ai->alreadyPit = true;
  Enter(car, *exit);
  EXPECT_EQ(events.speedLimits, (std::vector<bool>{true, false}));
  EXPECT_EQ(events.exitedPits, 1);
  EXPECT_FALSE(car.nav->GoPits());
  EXPECT_FALSE(car.nav->onPits);
  // The exit gate moves four indices to the pit exit together, whatever the car's position. If the
  // lap waypoint stayed behind, the lap count would lose track of the car.
  EXPECT_EQ(car.nav->currentWaypoint, 40);
  EXPECT_EQ(car.nav->currentWaypointS, 40);
  EXPECT_EQ(car.nav->currentWaypointLaps, 40);
  EXPECT_EQ(car.nav->currentWaypointLeftOnCar, 40);
  EXPECT_FALSE(car.ai->alreadyPit);
  EXPECT_EQ(car.nav->Lap(), 1);

  // An exit number below the entrance number is what makes this a lane across the line. Passing
  // the exit gate now counts the lap that the same two gates did not count before.
  VornWPManager::Track(world).pitEntrance = 90;  // now a lane across the line
  VornWPManager::Track(world).pitExit = 10;
  // Keeps the lap waypoint level with the progress, as the entrance gate requires.
  car.nav->currentWaypointLaps = car.nav->currentWaypointS;
  Enter(car, *entrance);
  Enter(car, *exit);
  EXPECT_EQ(car.nav->Lap(), 2);
  EXPECT_EQ(events.lapValues, (std::vector<int>{2}));
}

TEST_F(PitGateTest, OnTheLastLapOrWithTheLapWaypointFarBehindTheEntranceDoesNotTakeTheCarIn) {
  EventLog events(*car.nav);
  // 15 waypoints behind the car, against 2 in the other gate tests. The gate then does not even
  // raise its event.
  car.nav->currentWaypointLaps = 5;
  Enter(car, *entrance);
  EXPECT_EQ(events.enteredPits, 0);
  EXPECT_FALSE(car.nav->onPits);

  car.nav->currentWaypointLaps = 18;
  // On the last lap the gate still reports the speed limit and the entry, but the navigator stays
  // on the main track.
  car.nav->SetLap(RaceState::Of(world).totalLaps);
  Enter(car, *entrance);
  EXPECT_EQ(events.speedLimits, (std::vector<bool>{true}));
  EXPECT_EQ(events.enteredPits, 1);
  EXPECT_FALSE(car.nav->onPits);
  EXPECT_FALSE(car.nav->GoPits());
}

TEST_F(PitGateTest, TouchingItsOwnBoxStopsAHumanDriverWithoutAids) {
  EventLog events(*car.nav);
  Enter(car, *box);
  EXPECT_EQ(events.pitStops, 1);
  // With the automatic throttle on, touching the box must not raise a second stop, so the count
  // stays at 1.
  car.ai->autoThrottle = true;
  Enter(car, *box);
  EXPECT_EQ(events.pitStops, 1);
}

}  // namespace
}  // namespace vorn::testing
