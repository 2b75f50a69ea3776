// Laps and race end: the lap gate with its width and the wrong-way rule, the lap events capped
// at the race's laps, whole laps driven round a circle, the wrong-way evaluation, checkpoints and
// speed traps in order, the checkpoint clock and last man standing by laps and by time.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "NavigatorFixture.h"
#include "platform/physics/Rigidbody.h"

namespace vorn::testing {
namespace {

// Puts the navigator into the state just before a lap, a checkpoint, a speed trap or an
// elimination, triggers it, and reads the result from the navigator, the driver data and the
// recorded events. Some tests call a navigator method directly, others step the world and let it
// run the checks. Track and gates are built before activation and cars are added after it.
class NavigatorLapsTest : public NavigatorFixture {
 protected:
  /// A straight closed track of 20 waypoints 10 m apart and one car on it.
  Car TrackWithCar(bool human = false) {
    BuildTrack(StraightTrack(20, 10.0f));
    Activate();
    Car car = AddCar({0.0f, 0.0f, 100.0f}, 0.0f, human);
    Frame();
    return car;
  }

  /// Puts the car's centre `lateral` m beside and 1 m past the last waypoint, with the lap
  /// waypoint on it, and runs one navigation step.
  void CrossLastWaypoint(const Car& car, float lateral) {
    // The last waypoint, 19, lies at z = 190 and the car goes to z = 191. All three indices name
    // it, so the single step starts from a car that has the whole lap behind it and just the gate
    // left to pass.
    car.nav->currentWaypointLaps = 19;
    car.nav->currentWaypointS = car.nav->previousWaypoint = 19;
    car.Place({lateral, 0.0f, 191.0f});
    car.nav->NavigateToWaypoints();
  }
};

// `width` and `lateral` are in metres, and the sign of `lateral` gives the side of the track.
// `counts` is the expected outcome of one crossing.
struct GateCase {
  const char* name;
  float width;
  float lateral;
  bool wrongWay;
  bool counts;
};

class LapGateTest : public NavigatorLapsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(LapGateTest, LapCountsOnlyWithinTheGateWidthAndNotWhileDrivingTheWrongWay) {
  const GateCase& c = GetParam();
  Car car = TrackWithCar();
  EventLog events(*car.nav);
  car.nav->lapCounterWidth = c.width;
  // The stored flag is set by hand while the car still faces along the track, so the case depends
  // on the flag and not on the car's pose.
  car.nav->lastWrongWay = c.wrongWay;
  CrossLastWaypoint(car, c.lateral);
  // A counted crossing must show in three places together: the lap goes up, the lap waypoint wraps
  // from 19 to 0, and one event is raised. A refused crossing leaves all three as they were.
  EXPECT_EQ(car.nav->Lap(), c.counts ? 2 : 1);
  EXPECT_EQ(car.nav->currentWaypointLaps, c.counts ? 0 : 19);
  EXPECT_EQ(events.lapsCompleted, c.counts ? 1 : 0);
}

// The width applies to either side of the centre line: with 50, a car 49 m out still counts and
// one 51 m out does not, on the left as on the right. A width of 0 switches the test off, so even
// 500 m beside the waypoint counts.
INSTANTIATE_TEST_SUITE_P(Table, LapGateTest,
                         ::testing::Values(GateCase{"OnTheCentreLine", 50.0f, 0.0f, false, true},
                                           GateCase{"JustInsideTheWidth", 50.0f, 49.0f, false, true},
                                           GateCase{"OutsideTheWidthRight", 50.0f, 51.0f, false, false},
                                           GateCase{"OutsideTheWidthLeft", 50.0f, -51.0f, false, false},
                                           GateCase{"NoWidthTestAtZero", 0.0f, 500.0f, false, true},
                                           GateCase{"WrongWay", 50.0f, 0.0f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigatorLapsTest, LapEventsNeverReportMoreThanTheRaceLapsAndTheLastLapEndsTheRaceOnce) {
  Car car = TrackWithCar();
  EventLog events(*car.nav);
  RaceState::Of(world).totalLaps = 3;
  // Starting on lap 3 of 3, the crossing raises the lap to 4. The event still carries 3, because
  // its value is capped at the race's laps, while the counter itself is not.
  car.nav->SetLap(3);
  CrossLastWaypoint(car, 0.0f);
  EXPECT_EQ(car.nav->Lap(), 4);
  EXPECT_EQ(events.lapValues, (std::vector<int>{3}));
  EXPECT_TRUE(car.nav->EndedRace());
  EXPECT_EQ(events.raceEnded, 1);
  EXPECT_TRUE(car.ai->endRace) << "the driver hears the end of the race";

  // Once the race has ended, neither a direct trigger nor another crossing may raise an event, so
  // both event counts below stay at 1.
  car.nav->TriggerLapEvent();
  CrossLastWaypoint(car, 0.0f);
  EXPECT_EQ(car.nav->Lap(), 4) << "no lap after the end";
  EXPECT_EQ(car.nav->currentWaypointLaps, 0) << "the lap waypoint still advances";
  EXPECT_EQ(events.lapsCompleted, 1);
  EXPECT_EQ(events.raceEnded, 1);
}

TEST_F(NavigatorLapsTest, ThreeLapsRoundACircleGiveLapEventsInOrderAndTheLapTimes) {
  BuildTrack(CircleTrack(40, 50.0f));
  Activate();
  // The car starts 7 m before the line. Driving over it for the first time must not count as a
  // lap, or the list of lap events below would hold an extra entry.
  Car car = AddCar({0.0f, 0.0f, -7.0f});
  EventLog events(*car.nav);
  Frame();
  const float circumference = 2.0f * 3.14159265f * 50.0f;
  const float speed = 30.0f;  // m/s
  float travelled = -7.0f;
  int steps = 0;
  // Three laps of 314 m at 30 m/s take about 31 s, or some 1570 steps of 0.02 s. The limit of 3000
  // keeps a race that never ends from hanging the test.
  while (!car.nav->EndedRace() && steps < 3000) {
    travelled += speed * kStep;
    // The angle is arc length over radius. The circle is centred at x = 50, so angle 0 is the
    // origin facing along z, and the start at -7 m gives -0.14 rad, just before the line.
    const float angle = travelled / 50.0f;
    car.Place({50.0f - 50.0f * std::cos(angle), 0.0f, 50.0f * std::sin(angle)}, angle * 57.2957795f);
    Steps(1);
    ++steps;
  }
  // The third crossing ends the race and reports 3 again instead of 4.
  EXPECT_EQ(events.lapValues, (std::vector<int>{2, 3, 3}));
  EXPECT_EQ(events.raceEnded, 1);
  // About 10.47 s a lap. The tolerance of 0.1 s leaves room for a crossing being noticed a few
  // steps late.
  const float lapTime = circumference / speed;
  EXPECT_NEAR(car.ai->fastestLapTime, lapTime, 0.1f);
  EXPECT_NEAR(car.ai->EllapsedTime, lapTime, 0.1f);
  // `steps` includes the 7 m run-up, which takes 0.23 s and so fits within the tolerance.
  EXPECT_NEAR(car.ai->totalTime, static_cast<float>(steps) * kStep, 0.5f);
}

// ---------------------------------------------------------------- wrong way

TEST_F(NavigatorLapsTest, FacingBackwardsAtWalkingSpeedIsWrongWayButOnlyWithASubscriber) {
  TrackWithCar();  // the statistics follow this first car (and listen to its wrong-way event)
  Car car = AddCar({0.0f, 0.0f, 100.0f});
  Frame();
  // The rest of the test depends on this second car having no subscriber. The first car could not
  // serve, since the statistics already listen to it.
  ASSERT_TRUE(car.nav->OnWrongWay.Empty());
  car.Place({0.0f, 0.0f, 100.0f}, 180.0f);
  // At this low speed the heading decides, so turning the car by 180 degrees is enough. At a speed
  // of 30 the direction of travel decides instead.
  car.input->carSpeed = 0.5f;
  car.nav->CheckWrongWay();
  EXPECT_FALSE(car.nav->lastWrongWay) << "nobody listens, so the state is not updated";

  std::vector<bool> reported;
  car.nav->OnWrongWay.Add([&](bool wrong) { reported.push_back(wrong); });
  car.nav->CheckWrongWay();
  car.nav->CheckWrongWay();
  EXPECT_EQ(reported, (std::vector<bool>{true})) << "reported on the change only";
  car.Place({0.0f, 0.0f, 100.0f}, 100.0f);  // 100 degrees off: not yet wrong
  car.nav->CheckWrongWay();
  // The return to the right way is a change too and is reported as false. The limit therefore lies
  // somewhere between 100 and 180 degrees off.
  EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

TEST_F(NavigatorLapsTest, LateSubscriberHearsOnlyAStateThatDiffersFromTheStoredOne) {
  Car car = TrackWithCar();
  car.Place({0.0f, 0.0f, 100.0f}, 180.0f);
  // The stored state already matches the car's backwards pose, so the check finds no change and
  // the new subscriber gets no first call to bring it up to date.
  car.nav->lastWrongWay = true;
  int calls = 0;
  car.nav->OnWrongWay.Add([&](bool) { ++calls; });
  car.nav->CheckWrongWay();
  EXPECT_EQ(calls, 0);
}

TEST_F(NavigatorLapsTest, AMovingCarIsJudgedByItsDirectionOfTravelNotItsHeading) {
  Car car = TrackWithCar();
  bool wrong = false;
  car.nav->OnWrongWay.Add([&](bool value) { wrong = value; });
  car.input->carSpeed = 30.0f;
  car.input->bodyVelocity = {0.0f, 0.0f, -8.0f};  // facing along the track, rolling backwards
  car.nav->CheckWrongWay();
  EXPECT_TRUE(wrong);
}

// ---------------------------------------------------------------- checkpoints and speed traps

class CheckPointTest : public NavigatorLapsTest {
 protected:
  void SetUp() override {
    NavigatorLapsTest::SetUp();
    BuildTrack(StraightTrack(20, 10.0f));
    // Gates 0, 1 and 2 are worth 10, 20 and 30 s and belong to waypoints 5, 10 and 15. They are
    // registered in number order and before activation.
    for (int i = 0; i < 3; ++i) {
      engine::BoxCollider& gate = Gate("CheckPoint_0" + std::to_string(i));
      auto* checkPoint = gate.gameObject().AddComponent<VornCheckPoints>();
      checkPoint->myCheckPointNumber = i;
      checkPoint->checkPointExtraTime = 10.0f * static_cast<float>(i + 1);
      checkPoint->myCheckPointWaypoint = 5 * (i + 1);
      waypointManager->checkPoints.emplace_back(checkPoint);
      gates.push_back(&gate);
    }
    Activate();
  }
  std::vector<engine::BoxCollider*> gates;
};

TEST_F(CheckPointTest, GatesPassedInOrderAddTheirTimeAndTheOrderStartsAgain) {
  manager->raceModes = VornManager::RaceModes::CheckPoints;
  Car car = AddCar({0.0f, 0.0f, 0.0f}, 0.0f, true);
  Frame();
  // The car expects gate 0 first, so gate 2 must neither add time nor move the index on.
  Enter(car, *gates[2]);
  EXPECT_EQ(car.ai->currentCheckPoint, 0) << "a gate out of order does nothing";
  EXPECT_FLOAT_EQ(car.ai->checkPointTimer, 0.0f);
  for (engine::BoxCollider* gate : gates) {
    Enter(car, *gate);
  }
  // 10 + 20 + 30 s. After the last gate the index wraps to 0, ready for the next lap.
  EXPECT_FLOAT_EQ(car.ai->checkPointTimer, 60.0f);
  EXPECT_EQ(car.ai->currentCheckPoint, 0);
}

TEST_F(CheckPointTest, ComputerDrivenCarsScoreSpeedTrapsButNotCheckpoints) {
  Car car = AddCar({0.0f, 0.0f, 0.0f});
  auto* body = car.object->AddComponent<engine::Rigidbody>();
  body->isKinematic = true;
  Frame();
  body->SetVelocity({0.0f, 0.0f, 25.0f});
  manager->raceModes = VornManager::RaceModes::CheckPoints;
  // In checkpoint mode this gate leaves the index at 0, so the same gate is still the next one due
  // when the mode changes to speed traps.
  Enter(car, *gates[0]);
  EXPECT_EQ(car.ai->currentCheckPoint, 0);
  manager->raceModes = VornManager::RaceModes::SpeedTrap;
  Enter(car, *gates[0]);
  Enter(car, *gates[1]);
  EXPECT_EQ(car.ai->currentCheckPoint, 2);
  // Two traps passed at 25 m/s add up to 50, so the points are the sum of the speeds in m/s.
  EXPECT_FLOAT_EQ(car.ai->speedTrapPoints, 50.0f);
}

TEST_F(CheckPointTest, TheCheckpointClockHoldsBeforeTheStartAndEndsTheRaceWhenItRunsOut) {
  manager->raceModes = VornManager::RaceModes::CheckPoints;
  manager->checkPointStartTime = 30.0f;
  Car car = AddCar({0.0f, 0.0f, 0.0f}, 0.0f, true);
  EventLog events(*car.nav);
  // `canRace` is not set yet, so five steps must leave the full 30 s on the clock.
  Steps(5);
  EXPECT_FLOAT_EQ(car.ai->checkPointTimeLeft, 30.0f);
  RaceState::Of(world).canRace = true;
  car.ai->raceStartTime = world.time().time();
  // Cuts the clock to 1 s. After 45 steps 0.9 s have passed and time is left; ten more make 1.1 s
  // and the race is over.
  car.ai->checkPointTimer = 1.0f;
  Steps(45);
  EXPECT_FALSE(car.nav->EndedRace());
  EXPECT_GT(car.ai->checkPointTimeLeft, 0.0f);
  Steps(10);
  EXPECT_TRUE(car.nav->EndedRace());
  EXPECT_FLOAT_EQ(car.ai->checkPointTimeLeft, 0.0f);
  // Further steps with the clock at zero must not raise the end of the race a second time.
  Steps(10);
  EXPECT_EQ(events.raceEnded, 1);
}

// ---------------------------------------------------------------- last man standing

class LastManStandingTest : public NavigatorLapsTest {
 protected:
  /// Four cars ranked 1 to 4 by their standing values; the race has started.
  void SetUpRace(bool byTime) {
    BuildTrack(StraightTrack(20, 10.0f));
    Activate();
    manager->raceModes = VornManager::RaceModes::LastManStanding;
    manager->lastManStandingIsByTime = byTime;
    manager->lastManStandingCounterTime = 10.0f;
    for (int i = 0; i < 4; ++i) {
      // The cars stand 5, 10, 15 and 20 m before the line, so the order of adding is the expected
      // ranking.
      AddCar({0.0f, 0.0f, -5.0f - 5.0f * static_cast<float>(i)});
    }
    Frame();
    RaceState::Of(world).canRace = true;
    // Sorts at once, so the ranks the elimination tests rely on are there before the first check.
    statistics->ForceStandingsUpdate();
    for (int i = 0; i < 4; ++i) {
      ASSERT_EQ(cars[static_cast<size_t>(i)].ai->racePosition, i + 1);
    }
  }
};

TEST_F(LastManStandingTest, ByLapsTheLastCarDropsOutWhenTheCarAheadStartsItsSecondLap) {
  SetUpRace(false);
  cars[3].nav->CheckRaceStatus();
  EXPECT_FALSE(cars[3].nav->EndedRace());
  // Fourth place watches third. While both were on lap 1 it stayed in; the car ahead starting lap
  // 2 puts it out.
  cars[2].nav->SetLap(2);
  cars[3].nav->CheckRaceStatus();
  EXPECT_TRUE(cars[3].nav->EndedRace());
  cars[2].nav->CheckRaceStatus();
  EXPECT_FALSE(cars[2].nav->EndedRace()) << "third place watches second place, still on lap 1";
  cars[1].nav->SetEndedRace(true);
  cars[2].nav->CheckRaceStatus();
  EXPECT_TRUE(cars[2].nav->EndedRace()) << "a car whose car ahead has ended is out";
}

TEST_F(LastManStandingTest, ByLapsSecondPlaceEndsOnlyOnceTheLeaderHasFinished) {
  SetUpRace(false);
  VornNavigateTWaypoints& second = *cars[1].nav;
  // The leader's lap alone does not end the race for second place. That takes the `endRace` flag
  // set below.
  cars[0].nav->SetLap(3);
  second.CheckRaceStatus();
  EXPECT_FALSE(second.EndedRace());
  cars[0].ai->endRace = true;
  second.CheckRaceStatus();
  EXPECT_TRUE(second.EndedRace());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Message, VornNavigateTWaypoints::kLastManStandingFinished));
  cars[0].nav->CheckRaceStatus();
  EXPECT_FALSE(cars[0].nav->EndedRace()) << "the leader finishes through the lap count";
}

TEST_F(LastManStandingTest, ByTimeOneCarDropsOutPerPeriodAndAnEliminatedCarIsHandedToTheDriver) {
  SetUpRace(true);
  for (const Car& car : cars) {
    // All four clocks start now, so the first period of 10 s is measured from this step.
    car.ai->raceStartTime = world.time().time();
  }
  cars[3].input->carPilot = true;
  // 495 steps are 9.9 s, just short of the period, and ten more make 10.1 s. Just the last car may
  // go, as third place has until the end of the next period.
  Steps(495);
  EXPECT_FALSE(cars[3].nav->EndedRace());
  Steps(10);
  EXPECT_TRUE(cars[3].nav->EndedRace());
  EXPECT_FALSE(cars[2].nav->EndedRace());
  Steps(1);
  EXPECT_FALSE(cars[3].input->carPilot);
  EXPECT_FLOAT_EQ(cars[3].ai->lastManStandingTimeLeft, 0.0f);
  // The elimination is logged once, although the check keeps running after it.
  EXPECT_EQ(log.Count(engine::LogLevel::Message), 1);
}

}  // namespace
}  // namespace vorn::testing
