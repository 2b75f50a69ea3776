// The navigator's start and its waypoint following: the target marker, the first frame's
// nearest waypoints, progress and target advance, the max-speed table window, the out-of-limits
// respawn and the paused-game update.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "NavigatorFixture.h"
#include "platform/render/LineRenderer.h"
#include "platform/time/Time.h"

namespace vorn::testing {
namespace {

// Checks one navigator's bookkeeping on tracks small enough to work out by hand. Most tests let
// StraightWithCar build the track and run the first frame, then overwrite the indices that frame
// chose, place the car and call NavigateToWaypoints directly, so one call is one step of
// following. The cars have neither body nor drivetrain, so a changed position means the navigator
// or its driver moved them. The overwriting has to come after the first frame, because that frame
// picks its own nearest waypoints. Parameterised suites derive from this class and feed tables of
// positions and expected indices through the same sequence.
class NavigatorFollowTest : public NavigatorFixture {
 protected:
  /// A straight closed (or open) track of `count` waypoints 10 m apart and one AI car at z.
  Car StraightWithCar(int count, float carZ, bool closed = true) {
    // Waypoint i stands at z = 10 * i, which is what the distances in the tests are based on. The
    // track must exist before Activate, which switches its objects on, and Activate must come
    // before AddCar, which enters the car in the standings only if the statistics exist.
    BuildTrack(StraightTrack(count, 10.0f), closed);
    Activate();
    Car car = AddCar({0.0f, 0.0f, carZ});
    // Runs the first-frame hooks without a physics step, so the car is still exactly at carZ when
    // the test takes over.
    Frame();
    return car;
  }

  // Counts markers by the fixed part of their name, over the whole world rather than under one
  // parent, so a duplicate or a leftover is found wherever it hangs. Objects that are listed but
  // no longer alive are not counted.
  int MarkerCount() const {
    int markers = 0;
    for (const engine::GameObject* object : world.AllObjects()) {
      if (object->IsAlive() && object->name().find("_CurrentWP_") != std::string::npos) {
        ++markers;
      }
    }
    return markers;
  }
};

TEST_F(NavigatorFollowTest, FreshNavigatorStartsOnLapOneWithItsNamedMarkerUnderTheWaypointManager) {
  Car car = StraightWithCar(10, 0.0f);
  EXPECT_EQ(car.nav->Lap(), 1);
  EXPECT_FALSE(car.nav->EndedRace());
  EXPECT_EQ(car.nav->currentTrack, 0);
  const engine::Transform* marker = car.nav->CurrentWaypointTransform();
  ASSERT_NE(marker, nullptr);
  // The name joins the car transform's instance ID with the car object's name, which is Car_0 for
  // the first car the fixture adds.
  EXPECT_EQ(marker->gameObject().name(), std::to_string(car.object->transform().GetInstanceID()) + "_CurrentWP_Car_0");
  EXPECT_EQ(marker->parent(), &waypointManager->transform());
  EXPECT_EQ(car.nav->waypoints.size(), 10u);
  EXPECT_GE(car.ai->maxSpeed.size(), 10u) << "the driver's speed table covers the path";
}

// The car at z = 902 is 2 m past waypoint 90 and 8 m short of 91, so 90 is the nearest.
TEST_F(NavigatorFollowTest, FirstFrameTakesTheNearestWaypointAndAFifthOfTheLapForTheSpeedTable) {
  Car car = StraightWithCar(100, 902.0f);
  EXPECT_EQ(car.nav->currentWaypoint, 90);
  EXPECT_EQ(car.nav->currentWaypointS, 90);
  EXPECT_EQ(car.nav->currentWaypointB, 90);
  EXPECT_EQ(car.nav->lastWaypointsForSpeed, 90);
  // A fifth of 100 waypoints is 20, and 90 + 20 = 110 wraps round the closed track to 10.
  EXPECT_EQ(car.nav->currentWaypointsForSpeed, 10);
  EXPECT_EQ(car.nav->previousWaypoint, 0);
  EXPECT_EQ(car.nav->currentWaypointLaps, 0) << "on the grid the lap waypoint is the start/finish waypoint";
  EXPECT_EQ(car.nav->currentWaypointLeft, 90);
  EXPECT_EQ(car.nav->currentWaypointRightOnCar, 90);
}

// Lap, progress and path are given values a fresh navigator would not have, so the checks show
// that Initialize really resets them. It runs twice because a second run could leave a second
// marker behind.
TEST_F(NavigatorFollowTest, InitializeKeepsOneMarkerAndTheEndOfTheRaceAndRemovingTheCarRemovesIt) {
  Car car = StraightWithCar(10, 0.0f);
  car.nav->SetLap(3);
  car.nav->currentWaypointS = 4;
  car.nav->nextTrackPath.push_back(2);
  car.nav->SetEndedRace(true);
  car.nav->Initialize();
  car.nav->Initialize();
  EXPECT_EQ(MarkerCount(), 1);
  EXPECT_EQ(car.nav->Lap(), 1);
  EXPECT_EQ(car.nav->currentWaypointS, 0);
  EXPECT_TRUE(car.nav->nextTrackPath.empty());
  EXPECT_TRUE(car.nav->EndedRace()) << "Initialize leaves the end of the race alone";

  // The marker hangs under the waypoint manager, not under the car, so destroying the car's object
  // does not take it along through the hierarchy. It has to be gone after the next frame.
  world.Destroy(*car.object);
  Frame();
  EXPECT_EQ(MarkerCount(), 0);
}

// One row: the car's z, then the progress and previous waypoint before and after a single step.
struct ProgressCase {
  const char* name;
  float carZ;
  int progressBefore;
  int previousBefore;
  int progressAfter;
  int previousAfter;
};

// Taking the parameter interface as a second base gives the test both GetParam and the helpers of
// NavigatorFollowTest.
class ProgressTest : public NavigatorFollowTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTest, ProgressWaypointMovesAtMostOneWaypointPerStep) {
  const ProgressCase& c = GetParam();
  Car car = StraightWithCar(20, 50.0f);
  // Replaces what the first frame found at z = 50, so each row starts from its own pair of
  // indices.
  car.nav->currentWaypointS = c.progressBefore;
  car.nav->previousWaypoint = c.previousBefore;
  car.Place({0.0f, 0.0f, c.carZ});
  car.nav->NavigateToWaypoints();
  EXPECT_EQ(car.nav->currentWaypointS, c.progressAfter);
  EXPECT_EQ(car.nav->previousWaypoint, c.previousAfter);
}

// With waypoint 5 at z = 50, standing on it changes nothing, while 50.01 moves progress to 6 and
// previous to 5. At z = 120 the car is level with waypoint 12, yet one step still gives 6. At z =
// 35 it is behind waypoint 4 (z = 40), so progress drops to 4 and previous stays 4. At z = 195 it
// is past waypoint 19 (z = 190) and progress wraps to 0. The row names become test names, so they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgressTest,
    ::testing::Values(ProgressCase{"StoppedExactlyOnTheWaypoint", 50.0f, 5, 4, 5, 4},
                      ProgressCase{"JustPastTheWaypoint", 50.01f, 5, 4, 6, 5},
                      ProgressCase{"BetweenTheWaypoints", 45.0f, 5, 4, 5, 4},
                      ProgressCase{"FarAheadStillOneStep", 120.0f, 5, 4, 6, 5},
                      ProgressCase{"BehindTheWaypointBehind", 35.0f, 5, 4, 4, 4},
                      ProgressCase{"PastTheLastWaypointWraps", 195.0f, 19, 18, 0, 19}),
    [](const auto& info) { return std::string(info.param.name); });

class ReverseOverTheLineTest : public NavigatorFollowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReverseOverTheLineTest, ReversingPastWaypointZeroWrapsOnlyOnAClosedTrack) {
  const bool closed = GetParam();
  Car car = StraightWithCar(20, 0.0f, closed);
  // An arbitrary value other than 0, so that a reset to the line can be told from a lap waypoint
  // left alone.
  car.nav->currentWaypointLaps = 7;
  // This is 5 m behind waypoint 0, where going back one waypoint means 19 on a closed track and
  // has no meaning on an open one.
  car.Place({0.0f, 0.0f, -5.0f});
  car.nav->NavigateToWaypoints();
  EXPECT_EQ(car.nav->currentWaypointS, closed ? 19 : 0);
  EXPECT_EQ(car.nav->previousWaypoint, closed ? 19 : 0);
  EXPECT_EQ(car.nav->currentWaypointLaps, closed ? 0 : 7) << "on lap 1 a wrap takes the lap waypoint back to the line";
}

INSTANTIATE_TEST_SUITE_P(OpenAndClosed, ReverseOverTheLineTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Closed" : "Open"); });

struct TargetCase {
  const char* name;
  float carZ;  // the target waypoint 5 stands at z = 50, the look-ahead is 10 m
  int targetAfter;
};

class TargetTest : public NavigatorFollowTest, public ::testing::WithParamInterface<TargetCase> {};

// The target moves by at most one waypoint per call, and both thresholds are strict: exactly 10 m
// or exactly 20 m behind it leaves it where it is.
TEST_P(TargetTest, TargetAdvancesWithinTheLookAheadAndRetreatsBeyondTwice) {
  const TargetCase& c = GetParam();
  Car car = StraightWithCar(20, 50.0f);
  car.nav->currentWaypoint = 5;
  car.Place({0.0f, 0.0f, c.carZ});
  car.nav->NavigateToWaypoints();
  EXPECT_EQ(car.nav->currentWaypoint, c.targetAfter);
}

// Distances to the target at z = 50: from 41 it is 9 m, under the look-ahead, so the target
// becomes 6. From 39 it is 11 m and from 30 exactly 20 m, so it stays 5. From 29 it is 21 m, more
// than twice the look-ahead, so it falls back to 4. From 90 the car is level with waypoint 9, but
// the target still goes only to 6.
INSTANTIATE_TEST_SUITE_P(Table, TargetTest,
                         ::testing::Values(TargetCase{"JustOutsideTheLookAhead", 39.0f, 5},
                                           TargetCase{"ExactlyTheLookAheadBehind", 40.0f, 5},
                                           TargetCase{"WithinTheLookAhead", 41.0f, 6},
                                           TargetCase{"PastTheTargetStillOneStep", 90.0f, 6},
                                           TargetCase{"ExactlyTwiceTheLookAheadBehind", 30.0f, 5},
                                           TargetCase{"MoreThanTwiceTheLookAheadBehind", 29.0f, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The car at z = 41 is 9 m from target 5, inside the look-ahead, so this one call also advances
// the target to 6 and refreshes the limits that belong to it.
TEST_F(NavigatorFollowTest, TargetRefreshGivesTheLimitsAndClampsTheMarkerInsideThem) {
  Car car = StraightWithCar(20, 41.0f);
  car.nav->currentWaypoint = 5;
  car.nav->CurrentWaypointTransform()->SetPosition({-20.0f, 0.0f, 60.0f});  // far left of the road
  car.nav->NavigateToWaypoints();
  EXPECT_EQ(car.nav->currentWaypoint, 6);
  EXPECT_EQ(car.nav->currentWaypointLeft, 6);
  EXPECT_EQ(car.nav->currentWaypointRight, 6);
  EXPECT_FLOAT_EQ(car.nav->clampOffsetL, 6.0f);
  EXPECT_FLOAT_EQ(car.nav->clampOffsetR, 6.0f);
  // The car's position seen from the new target: 41 - 60 = -19, negative because the car is still
  // behind it.
  EXPECT_FLOAT_EQ(car.nav->RelativeWaypointPosition.z, -19.0f);
  // The marker at x = -20 is 14 m left of the left limit at x = -6, and that offset is clamped to
  // 0. From the right limit at x = 6 the same marker reads -20 - 6 = -26, unclamped.
  EXPECT_FLOAT_EQ(car.nav->relativeLWPosition.x, 0.0f) << "left of the left limit is clamped to it";
  EXPECT_FLOAT_EQ(car.nav->relativeRWPosition.x, -26.0f);
}

TEST_F(NavigatorFollowTest, YellowFlagWritesTheSpeedLimitOutsideTheFreeStretchOnly) {
  Car car = StraightWithCar(100, 205.0f);
  // 99 serves as a sentinel: an entry that still holds it was not rewritten.
  std::fill(car.ai->maxSpeed.begin(), car.ai->maxSpeed.end(), 99.0f);
  car.ai->yellowFlag = true;
  car.ai->firstWaypointSpdRest = 40;
  car.ai->lastWaypointSpdRest = 10;
  car.ai->spdLimit = 20.0f;
  car.nav->currentWaypoint = car.nav->currentWaypointS = 20;
  car.nav->previousWaypoint = 20;
  // Opens the window over entries 0 to 98, so a single call covers them all. The end index 99 is
  // exclusive, which is why the loop below stops before it.
  car.nav->lastWaypointsForSpeed = 0;
  car.nav->currentWaypointsForSpeed = 99;
  car.nav->NavigateToWaypoints();
  for (int i = 0; i < 99; ++i) {
    // The restriction runs from 40 over the line to 10, so its first waypoint is the larger
    // number. Waypoints 10 and 40 themselves still belong to the free stretch.
    const bool limited = i > 40 || i < 10;
    EXPECT_FLOAT_EQ(car.ai->maxSpeed[static_cast<size_t>(i)], limited ? 20.0f : 99.0f) << "waypoint " << i;
  }
}

// Progress at 50 plus a fifth of 100 waypoints puts the window's end at 70. Starting from 55 it
// needs 15 steps to get there, and the rest of the 40 show that it stops.
TEST_F(NavigatorFollowTest, SpeedTableWindowGrowsOneWaypointPerStepUpToAFifthOfThePathAhead) {
  Car car = StraightWithCar(100, 495.0f);
  std::fill(car.ai->maxSpeed.begin(), car.ai->maxSpeed.end(), 99.0f);
  car.nav->currentWaypointS = 50;
  car.nav->previousWaypoint = 49;
  car.nav->currentWaypoint = 50;
  car.nav->lastWaypointsForSpeed = car.nav->currentWaypointsForSpeed = 55;
  for (int step = 0; step < 40; ++step) {
    car.nav->NavigateToWaypoints();
    // The car at z = 495 stays between waypoints 49 and 50. If progress moved on, the window's end
    // would move with it and the figures below would not hold.
    ASSERT_EQ(car.nav->currentWaypointS, 50);
  }
  EXPECT_EQ(car.nav->currentWaypointsForSpeed, 70);
  EXPECT_EQ(car.nav->lastWaypointsForSpeed, 70);
  EXPECT_FLOAT_EQ(car.ai->maxSpeed[54], 99.0f);
  // The window is half open: entries 55 to 69 are filled, while 54 before it and 70 at its end
  // keep the sentinel.
  EXPECT_NE(car.ai->maxSpeed[55], 99.0f);
  EXPECT_NE(car.ai->maxSpeed[69], 99.0f);
  EXPECT_FLOAT_EQ(car.ai->maxSpeed[70], 99.0f);
}

struct LimitCase {
  const char* name;
  float maxDistance;  // respawnOutOfLimitMaxDistance (m); the limits stand 6 m either side
  float carX;
  bool putBack;
};

class OutOfLimitsTest : public NavigatorFollowTest, public ::testing::WithParamInterface<LimitCase> {};

// The car is level with waypoint 5 at z = 50, so only its sideways distance from the limits at x =
// -6 and x = 6 decides.
TEST_P(OutOfLimitsTest, CarFarOutsideTheLimitsIsPutBackOnTheTrack) {
  const LimitCase& c = GetParam();
  Car car = StraightWithCar(20, 50.0f);
  car.ai->respawnOutOfLimitMaxDistance = c.maxDistance;
  car.nav->currentWaypointS = 5;
  car.nav->currentWaypointLeftOnCar = car.nav->currentWaypointRightOnCar = 5;
  car.Place({c.carX, 0.0f, 50.0f});
  int respawnEvents = 0;
  car.ai->OnRespawn.Add([&respawnEvents] { ++respawnEvents; });
  car.nav->NavigateToWaypoints();
  const engine::Vector3 position = car.object->transform().position();
  if (c.putBack) {
    EXPECT_FLOAT_EQ(position.x, 0.0f);
    EXPECT_FLOAT_EQ(position.y, car.ai->respawnHeight);
  } else {
    EXPECT_FLOAT_EQ(position.x, c.carX);
  }
  // A put-back is a respawn like any other: counted for the results and announced.
  EXPECT_EQ(car.ai->respawnCount, c.putBack ? 1 : 0);
  EXPECT_EQ(respawnEvents, c.putBack ? 1 : 0);
}

// The allowed distance counts from the limit, not from the centre line: x = -10 is 4 m outside and
// stays, x = -12 and x = 12 are 6 m outside and exceed the 5 m. A distance of 0 switches the check
// off, even at 500 m.
INSTANTIATE_TEST_SUITE_P(Table, OutOfLimitsTest,
                         ::testing::Values(LimitCase{"NeverWithZero", 0.0f, -500.0f, false},
                                           LimitCase{"LessThanTheDistanceLeft", 5.0f, -10.0f, false},
                                           LimitCase{"MoreThanTheDistanceLeft", 5.0f, -12.0f, true},
                                           LimitCase{"MoreThanTheDistanceRight", 5.0f, 12.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class FinishedOutOfLimitsTest : public NavigatorFollowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FinishedOutOfLimitsTest, AFinishedCarIsPutBackOnlyOnAClosedTrack) {
  // Past the end of a point-to-point track the finished car runs into the run-off and is taken
  // off the road; put back, it stood on the road just before the line, in the way of every car
  // still racing. On a closed track a finished car drives on round the lap and is put back.
  const bool closed = GetParam();
  Car car = StraightWithCar(20, 180.0f, closed);
  car.ai->respawnOutOfLimitMaxDistance = 5.0f;
  car.nav->currentWaypointS = car.nav->currentWaypointLeftOnCar = car.nav->currentWaypointRightOnCar = 18;
  car.nav->SetEndedRace(true);
  // This is 14 m outside the left limit, well over the 5 m allowed, so only the finished state and
  // the kind of track decide.
  car.Place({-20.0f, 0.0f, 185.0f});
  car.nav->NavigateToWaypoints();
  // An untouched car keeps exactly the x it was placed at, so the exact comparison holds on the
  // open track and fails once the car is put back.
  EXPECT_EQ(car.object->transform().position().x == -20.0f, !closed);
}

INSTANTIATE_TEST_SUITE_P(Table, FinishedOutOfLimitsTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "ClosedTrack" : "OpenTrack"); });

TEST_F(NavigatorFollowTest, CarPutBackFurtherRoundABendIsCheckedAgainstItsNewSpotNotTheOneItLeft) {
  // 60 waypoints on a 50 m circle (about 5 m apart). A car far outside the limits is put back on
  // the nearest waypoint; stuck there again within seconds it is put back ten waypoints on, a
  // sixth of the circle away: measured against the limits of the progress waypoint it had, it
  // would stand far outside them and be put back again, step after step.
  BuildTrack(CircleTrack(60, 50.0f));
  Activate();
  // Waypoints are 6 degrees apart on the circle, so the road at waypoint 5 runs at a yaw of 30
  // degrees.
  Car car = AddCar(CircleTrack(60, 50.0f)[5].position, 30.0f);
  Frame();
  car.ai->respawnOutOfLimitMaxDistance = 12.0f;
  // The road is turned by 30 degrees here, so 25 m along -x is about 21.7 m across it, or 15.7 m
  // past the left limit and more than the 12 m allowed.
  car.Place(CircleTrack(60, 50.0f)[5].position + engine::Vector3{-25.0f, 0.0f, 0.0f}, 30.0f);
  car.nav->NavigateToWaypoints();
  ASSERT_EQ(car.ai->respawnCount, 1);
  const int first = car.nav->currentWaypointS;
  EXPECT_LT(engine::Vector3::Distance(car.object->transform().position(), CircleTrack(60, 50.0f)[first].position), 1.0f)
      << "progress starts where the car was put back";

  // No frame has run since the first put-back, so no time has passed and this one counts as being
  // stuck again.
  car.ai->PutBack();
  ASSERT_EQ(car.ai->respawnCount, 2);
  const engine::Vector3 spot = car.object->transform().position();
  EXPECT_EQ(car.nav->currentWaypointS, first + 10) << "the second put-back is further along, and progress with it";
  EXPECT_LT(engine::Vector3::Distance(spot, CircleTrack(60, 50.0f)[first + 10].position), 1.0f);
  // A fifth of 60 waypoints is 12.
  EXPECT_EQ(car.nav->currentWaypointsForSpeed, first + 10 + 12) << "the speed table is filled a fifth of a lap from there";

  // Any further put-back would show here as a higher count or a changed position, since nothing
  // else moves the car.
  for (int step = 0; step < 50; ++step) {
    car.nav->NavigateToWaypoints();
  }
  EXPECT_EQ(car.ai->respawnCount, 2) << "standing on the road where it was put back, the car stays there";
  EXPECT_FLOAT_EQ(engine::Vector3::Distance(car.object->transform().position(), spot), 0.0f);
}

TEST_F(NavigatorFollowTest, PausedGameRunsTheStepSequenceFromTheFrameUpdate) {
  Car car = StraightWithCar(20, 50.0f);
  car.nav->currentWaypointS = 5;
  car.nav->previousWaypoint = 4;
  // Cleared so that the check below proves the update recomputed the look-ahead.
  car.ai->lookAheadDistance = 0.0f;
  world.time().SetTimeScale(0.0f);
  car.Place({0.0f, 0.0f, 51.0f});
  // Frame takes no physics step, so the advance from 5 to 6, with the car 1 m past waypoint 5, can
  // only come from the per-frame update.
  Frame();
  EXPECT_EQ(car.nav->currentWaypointS, 6);
  EXPECT_FLOAT_EQ(car.ai->lookAheadDistance, car.ai->GetLookahead());
}

TEST_F(NavigatorFollowTest, DebugModeDrawsFourLinesUnderTheMarkerAndHidesThemWhenOff) {
  Car car = StraightWithCar(20, 50.0f);
  car.nav->debugMode = true;
  Steps(2);
  const engine::Transform* marker = car.nav->CurrentWaypointTransform();
  auto lines = marker->gameObject().GetComponentsInChildren<engine::LineRenderer>(true);
  // An assertion rather than an expectation, because the lines are indexed up to 3 below.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[0]->enabled());
  EXPECT_EQ(lines[0]->GetPosition(0), car.object->transform().position());
  EXPECT_EQ(lines[3]->startColor, engine::Color::Red());
  car.nav->debugMode = false;
  Steps(1);
  // Looks at the same line objects as before: switching debug mode off disables them and does not
  // destroy them.
  for (const engine::LineRenderer* line : lines) {
    EXPECT_FALSE(line->enabled());
  }
}

// BuildTrack is left out on purpose, so Activate has no manager object to switch on and creates
// only the statistics. The navigator must then run its frames with an empty path.
TEST_F(NavigatorFollowTest, WithoutTrackDataTheNavigatorStaysPutAndLogsNothingOfItsOwn) {
  Activate();
  Car car = AddCar({0.0f, 0.0f, 0.0f});
  Steps(5);
  EXPECT_TRUE(car.nav->waypoints.empty());
  EXPECT_EQ(car.nav->currentWaypoint, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace vorn::testing
