// The standing value: laps weighted 1.5 lap lengths, the distance into the lap interpolated
// between the waypoints, the car's front as reference, the grid order by distance to the line,
// the value frozen at the end of the race, and the path distance to a waypoint ahead.

#include <gtest/gtest.h>

#include <string>

#include "NavigatorFixture.h"

namespace vorn::testing {
namespace {

class NavigatorStandingTest : public NavigatorFixture {};

struct StandingCase {
  const char* name;
  int lap;
  float carZ;
  int progress;
  int previous;
  int progressAfterStep;
  float expected;
};

class StandingValueTest : public NavigatorStandingTest, public ::testing::WithParamInterface<StandingCase> {};

// A 1000 m lap: 101 waypoints 10 m apart, the last one at the lap length; cars 4 m long.
TEST_P(StandingValueTest, StandingValueFallsWithDistanceAndEachLap) {
  const StandingCase& c = GetParam();
  BuildTrack(StraightTrack(101, 10.0f));
  Activate();
  Car car = AddCar({0.0f, 0.0f, c.carZ});
  car.ai->CarDepth = 4.0f;
  Frame();
  car.nav->SetLap(c.lap);
  car.nav->currentWaypointLaps = 5;  // past the start/finish line
  car.nav->currentWaypointS = c.progress;
  car.nav->previousWaypoint = c.previous;
  car.nav->NavigateToWaypoints();
  ASSERT_EQ(car.nav->currentWaypointS, c.progressAfterStep);
  car.nav->GetCarPositionOnTrack();
  EXPECT_FLOAT_EQ(car.ai->Position, c.expected);
  EXPECT_FLOAT_EQ(car.ai->myDistance, c.expected + 0.5f * 4.0f + 1500.0f * static_cast<float>(c.lap - 1));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StandingValueTest,
    ::testing::Values(StandingCase{"LapTwoAfterAHundredMetres", 2, 100.0f, 10, 9, 10, -1602.0f},
                      StandingCase{"LapOneAtNineHundredMetres", 1, 900.0f, 90, 89, 90, -902.0f},
                      StandingCase{"HalfwayBetweenTwoWaypoints", 1, 95.0f, 10, 9, 10, -97.0f},
                      // Behind the waypoint behind it: both indices name waypoint 9, no interpolation.
                      StandingCase{"AfterAStepBackNoInterpolation", 1, 85.0f, 10, 9, 9, -92.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigatorStandingTest, OnTheGridCarsRankByDistanceToTheLineUntilOneCrossesIt) {
  BuildTrack(StraightTrack(101, 10.0f), false);  // open: behind waypoint 0 is the grid, not the lap's end
  Activate();
  Car near = AddCar({0.0f, 0.0f, -5.0f});
  Car far = AddCar({0.0f, 0.0f, -12.0f});
  Steps(1);
  EXPECT_FLOAT_EQ(near.ai->Position, 5.0f);
  EXPECT_FLOAT_EQ(far.ai->Position, 12.0f);

  far.Place({0.0f, 0.0f, 1.0f});
  Steps(2);  // the statistics sort before the navigators update, so the order shows a frame later
  EXPECT_EQ(far.nav->currentWaypointLaps, 1);
  EXPECT_LT(far.ai->Position, 0.0f);
  EXPECT_EQ(far.ai->racePosition, 1);
  EXPECT_EQ(near.ai->racePosition, 2);
}

TEST_F(NavigatorStandingTest, AFinishedCarKeepsItsValueAndRanksAheadOfEveryRunningCar) {
  BuildTrack(StraightTrack(101, 10.0f));
  Activate();
  Car finished = AddCar({0.0f, 0.0f, 50.0f});
  Car running = AddCar({0.0f, 0.0f, 60.0f});
  Frame();
  running.nav->SetLap(3);
  finished.nav->currentWaypointLaps = running.nav->currentWaypointLaps = 3;
  Steps(1);
  const float frozen = finished.ai->Position;
  finished.nav->SetEndedRace(true);
  finished.ai->endRace = true;
  finished.Place({0.0f, 0.0f, 300.0f});
  for (int i = 0; i < 30; ++i) {
    Steps(1);
  }
  EXPECT_FLOAT_EQ(finished.ai->Position, frozen);
  EXPECT_LT(finished.ai->myDistance, -250.0f) << "the lap distance is still written";
  EXPECT_LT(running.ai->Position, finished.ai->Position);
  EXPECT_EQ(finished.ai->racePosition, 1);
}

TEST_F(NavigatorStandingTest, WaypointDistanceRunsThroughTheLineToAWaypointBehindTheProgress) {
  std::vector<float> distances;
  for (int i = 0; i <= 20; ++i) {
    distances.push_back(50.0f * static_cast<float>(i));  // waypoint 20 at the lap length, 1000 m
  }
  BuildTrack(StraightTrack(21, 50.0f), true, 6.0f, distances);
  Activate();
  Car car = AddCar({0.0f, 0.0f, 0.0f});
  Frame();
  car.nav->currentWaypointS = 19;  // 950 m
  EXPECT_FLOAT_EQ(car.nav->GetWaypointDistance(1), 100.0f);
  EXPECT_FLOAT_EQ(car.nav->GetWaypointDistance(19), 0.0f);
  car.nav->currentWaypointS = 1;
  EXPECT_FLOAT_EQ(car.nav->GetWaypointDistance(19), 900.0f);
}

}  // namespace
}  // namespace vorn::testing
