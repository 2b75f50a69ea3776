// Computer-driven cars from the shipped templates racing on a straight built in code, on the
// physics: they hold still on the grid until the race runs and then drive off along the track;
// a fast car that comes up behind a slow one on the straight passes it without touching it; a
// car whose tail is kicked out at speed catches the slide instead of spinning, and one whose tail
// steps out under braking for a hairpin still slows down enough to make it; a car braking in a
// bend near its limit has its foot off the throttle; braking for a hairpin
// behind a crest begins further out; a stuck car backs out slowly a few metres, turning its nose
// back along the road; a car beside the road waits for the car coming along it and then drives back on at a shallow angle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/data/SceneFiles.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "race/common/RaceState.h"
#include "race/car/CarTestScene.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/car/VornPlayerControls.h"
#include "race/control/VornStatistics.h"
#include "race/track/VornManager.h"
#include "race/track/VornWPManager.h"

namespace vorn {
namespace {

constexpr float kSpacing = 5.0f;     // m between waypoints
constexpr int kWaypoints = 400;      // a 2 km straight
constexpr float kHalfWidth = 8.0f;   // m, road half width
constexpr float kTrackStartZ = -3800.0f;

/// A straight race track along +z over the flat ground, with the race manager, the waypoint
/// manager and the statistics (countdown held: the test says when the race runs).
class StraightRace : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::RegisterAllTypes();
    RaceState::Of(world()).totalLaps = 1;
    scene_.FlatMesh("Ground", testing::kGroundHalfSize, 80);
    BuildTrack();
    engine::GameObject& statisticsObject = world().CreateGameObject("Statistics");
    statisticsObject.SetActive(false);
    statistics_ = statisticsObject.AddComponent<VornStatistics>();
    statistics_->startRaceManually = true;
    statisticsObject.SetActive(true);
  }
  void TearDown() override { world().Shutdown(); }

  engine::World& world() { return scene_.world; }

  /// A computer-driven car of `templatePath` standing on the track centre `z` m along it.
  VornCarControllerAI& AddCar(const std::string& templatePath, float z, float x = 0.0f) {
    engine::GameObject* car = engine::Instantiate(world(), engine::TemplateRef{templatePath},
                                                  {x, 0.3f, kTrackStartZ + z}, engine::Quaternion::Identity());
    EXPECT_NE(car, nullptr) << templatePath;
    auto* ai = car->GetComponentInChildren<VornCarControllerAI>(true);
    if (auto* controls = car->GetComponent<VornPlayerControls>()) {
      controls->controlType = ControlType::External;
    }
    ai->carInputs->carPilot = false;
    ai->NavigateTWaypoints->SetEnabled(true);
    manager_->opponentsVar.emplace_back(ai);
    statistics_->AddOpponent(ai);
    return *ai;
  }

  /// Distance along the track (m) of a car.
  static float Along(const VornCarControllerAI& ai) { return ai.transform().position().z - kTrackStartZ; }
  static float Across(const VornCarControllerAI& ai) { return ai.transform().position().x; }

  /// Corner radius (m) the track data gives waypoint `index` (the road itself stays straight).
  virtual float RadiusAt(int /*index*/) const { return std::numeric_limits<float>::infinity(); }
  /// Crest radius (m) the track data gives waypoint `index` (the road itself stays flat).
  virtual float CrestRadiusAt(int /*index*/) const { return std::numeric_limits<float>::infinity(); }

  engine::testing::PhysicsScene scene_;
  VornManager* manager_ = nullptr;
  VornStatistics* statistics_ = nullptr;

 private:
  void BuildTrack() {
    engine::GameObject& root = world().CreateGameObject("VornManager");
    root.SetActive(false);
    auto folder = [&](const std::string& name) -> engine::GameObject& {
      engine::GameObject& child = world().CreateGameObject(name);
      child.transform().SetParent(&root.transform());
      return child;
    };
    engine::GameObject& centre = folder("Waypoints");
    engine::GameObject& left = folder("WaypointsLeft");
    engine::GameObject& right = folder("WaypointsRight");
    auto* track = root.AddComponent<VornWPManager>();
    manager_ = root.AddComponent<VornManager>();
    const auto waypoint = [&](engine::GameObject& parent, const std::string& name, engine::Vector3 position) {
      engine::GameObject& object = world().CreateGameObject(name);
      object.transform().SetParent(&parent.transform());
      object.transform().SetPositionAndRotation(position, engine::Quaternion::Identity());
      return engine::Handle<engine::Transform>(&object.transform());
    };
    for (int i = 0; i < kWaypoints; ++i) {
      const engine::Vector3 at{0.0f, 0.0f, kTrackStartZ + kSpacing * static_cast<float>(i)};
      track->waypointsSerialized.push_back(waypoint(centre, "WP_" + std::to_string(i), at));
      track->waypointsLeftSerialized.push_back(waypoint(left, "L_" + std::to_string(i), at - engine::Vector3{kHalfWidth, 0, 0}));
      track->waypointsRightSerialized.push_back(waypoint(right, "R_" + std::to_string(i), at + engine::Vector3{kHalfWidth, 0, 0}));
      track->currentWaypointLeft1.push_back(i);
      track->currentWaypointRight1.push_back(i);
      track->radius1.push_back(RadiusAt(i));
      track->radiusHill1.push_back(CrestRadiusAt(i));
      track->bankedAngle1.push_back(0.0f);
      track->SegmentDistanceFromStart1.push_back(kSpacing * static_cast<float>(i));
    }
    track->numSegments = kWaypoints;
    track->AutoClose = false;
    track->trackDataPrepared = true;
    manager_->waypointsManager = track;
    root.SetActive(true);
  }
};

TEST_F(StraightRace, CarsHoldStillOnTheGridUntilTheRaceRunsThenDriveOffAlongTheTrack) {
  VornCarControllerAI& car = AddCar("Cars/Ferrari", 20.0f);
  scene_.Simulate(1.0f);  // settled on its springs
  const float start = Along(car);

  scene_.Simulate(3.0f);
  EXPECT_LT(car.GetCarSpeed(), 0.2f);
  EXPECT_NEAR(Along(car), start, 0.3f);
  EXPECT_FLOAT_EQ(car.brake, 1.0f);
  EXPECT_FLOAT_EQ(car.steering, 0.0f);
  EXPECT_EQ(car.drivetrain->gearWanted, VornDrivetrain::kNeutral);
  EXPECT_FALSE(car.Stucked) << "standing on the grid is not being stuck";

  RaceState::Of(world()).canRace = true;
  scene_.Simulate(6.0f);
  EXPECT_GT(Along(car) - start, 60.0f) << "the car drives off once the race runs";
  EXPECT_LT(std::fabs(Across(car)), 2.0f) << "and keeps to the centre of the straight";
  EXPECT_EQ(car.stuckCount, 0);
}

TEST_F(StraightRace, AFastCarPassesASlowOneOnTheStraightWithoutTouchingIt) {
  VornCarControllerAI& slow = AddCar("Cars/Ferrari", 60.0f);
  VornCarControllerAI& fast = AddCar("Cars/Ferrari", 20.0f);
  slow.speedOverride = 15.0f;  // m/s, as behind a rolling start's pace car
  scene_.Simulate(1.0f);
  RaceState::Of(world()).canRace = true;

  float widest = 0.0f;
  bool passed = false;
  for (int step = 0; step < 2500 && !passed; ++step) {  // at most 50 s
    scene_.Steps(1);
    widest = std::max(widest, std::fabs(Across(fast) - Across(slow)));
    passed = Along(fast) > Along(slow) + fast.CarDepth;
  }
  EXPECT_TRUE(passed) << "fast car at " << Along(fast) << " m, slow car at " << Along(slow) << " m";
  EXPECT_GT(widest, fast.halfCarWidth + slow.halfCarWidth) << "it went by, not through";
  EXPECT_EQ(fast.contactCount, 0);
  EXPECT_EQ(slow.contactCount, 0);
  EXPECT_LT(std::fabs(Across(fast)), kHalfWidth);
  EXPECT_LT(std::fabs(Across(slow)), kHalfWidth);
}

TEST_F(StraightRace, ACarSlewedAcrossTheLaneAheadIsBrakedForWhereOneStraightOnIsPassed) {
  // A car 20 m ahead, 2.6 m to the side of a car coming at 25 m/s: pointing down the road it
  // leaves room to pass, but turned across the road (after a slide, or turning out of a tangle)
  // its nose reaches into the coming car's lane, and the coming car must brake for it rather than
  // drive on as if it were beside it.
  struct Case {
    const char* name;
    float headingDegrees;  // of the car ahead, off the road's direction
    bool braked;
  };
  const Case cases[] = {
      {"straight on", 0.0f, false},
      {"slewed 70 degrees", 70.0f, true},
      {"slewed the other way", -70.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VornCarControllerAI& coming = AddCar("Cars/Ferrari", 20.0f);
    VornCarControllerAI& ahead = AddCar("Cars/Ferrari", 40.0f, 2.6f);
    ahead.transform().SetPositionAndRotation(ahead.transform().position(),
                                             engine::Quaternion::Euler(0.0f, c.headingDegrees, 0.0f));
    coming.OpponentsVar = {engine::Handle<VornCarControllerAI>(&ahead)};
    scene_.Simulate(0.5f);  // the race does not run: both stand where they were put
    coming.gameObject().GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 0.0f, 25.0f});
    int front = -1;
    int side = -1;
    int overtake = -1;
    coming.GetOpponentsAvoidance(front, side, overtake);
    const float brake = coming.CollisionPreventBrakeFilter(0.0f, front, overtake);
    if (c.braked) {
      EXPECT_EQ(front, 0) << "the car ahead is in the way";
      EXPECT_GT(brake, 0.5f);
    } else {
      EXPECT_EQ(front, -1) << "the car ahead leaves room";
      EXPECT_EQ(brake, 0.0f);
    }
    for (VornCarControllerAI* car : {&coming, &ahead}) {
      car->gameObject().SetActive(false);  // out of the next case's way
    }
    manager_->opponentsVar.clear();
  }
}

/// Heading of a car off the track's direction (+z), degrees in -180..180.
float HeadingOffTrack(const VornCarControllerAI& ai) {
  const engine::Vector3 forward = ai.transform().forward();
  return std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f;
}

TEST_F(StraightRace, ACarWhoseTailStepsOutAtSpeedCatchesItInsteadOfSpinning) {
  // At about 30 m/s the body is given a yaw of 2.8 rad/s: the rear tyres slide far past their
  // best angle. Lifting and counter-steering bring the nose back along the road (left to the
  // steering's slip limit alone, the same car spins round).
  VornCarControllerAI& car = AddCar("Cars/Ferrari", 20.0f);
  scene_.Simulate(1.0f);
  RaceState::Of(world()).canRace = true;
  for (int step = 0; step < 1500 && car.GetCarSpeed() < 30.0f; ++step) {
    scene_.Steps(1);
  }
  ASSERT_GE(car.GetCarSpeed(), 30.0f);
  auto* body = car.gameObject().GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  body->SetAngularVelocity({0.0f, 2.8f, 0.0f});

  float widestHeading = 0.0f;
  float mostCatch = 0.0f;
  for (int step = 0; step < 250; ++step) {  // 5 s
    scene_.Steps(1);
    widestHeading = std::max(widestHeading, std::fabs(HeadingOffTrack(car)));
    mostCatch = std::max(mostCatch, car.oversteerCatch());
  }
  EXPECT_GT(mostCatch, 0.5f) << "the driver saw the tail slide past its best angle";
  EXPECT_LT(widestHeading, 60.0f) << "the slide was caught before the car turned across the road";
  EXPECT_LT(std::fabs(HeadingOffTrack(car)), 8.0f) << "and the car drives on along the road";
  EXPECT_GT(car.GetCarSpeed(), 15.0f);
  EXPECT_LT(std::fabs(Across(car)), kHalfWidth + 4.0f);
  EXPECT_EQ(car.respawnCount, 0);
}

TEST_F(StraightRace, ACarBesideTheRoadWaitsForTheCarComingAndRejoinsAtAShallowAngle) {
  // The straight is 16 m wide; one car runs 6 m beyond its right edge at 12 m/s, another comes
  // along the road 90 m behind at 32 m/s.
  VornCarControllerAI& wide = AddCar("Cars/Ferrari", 200.0f, kHalfWidth + 6.0f);
  VornCarControllerAI& coming = AddCar("Cars/Ferrari", 110.0f, 0.0f);
  scene_.Simulate(1.0f);
  RaceState::Of(world()).canRace = true;
  wide.speedOverride = 12.0f;
  wide.gameObject().GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 0.0f, 12.0f});
  coming.gameObject().GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 0.0f, 32.0f});

  bool passed = false;
  bool waited = false;
  float closestBeforePass = 1e9f;
  float steepestRejoin = 0.0f;
  bool backOn = false;
  for (int step = 0; step < 1000 && !backOn; ++step) {  // at most 20 s
    scene_.Steps(1);
    waited = waited || wide.rejoinWaiting();
    passed = passed || Along(coming) > Along(wide) + wide.CarDepth;
    if (!passed) {
      closestBeforePass = std::min(closestBeforePass, Across(wide));
    }
    if (passed && Across(wide) < kHalfWidth + wide.halfCarWidth) {
      steepestRejoin = std::max(steepestRejoin, std::fabs(HeadingOffTrack(wide)));
    }
    backOn = passed && Across(wide) < kHalfWidth - wide.halfCarWidth;
  }
  EXPECT_TRUE(waited) << "the car beside the road saw the coming car";
  EXPECT_TRUE(passed) << "the coming car went by";
  EXPECT_GT(closestBeforePass, kHalfWidth) << "the car stayed off the road until then";
  EXPECT_TRUE(backOn) << "and then drove back onto it";
  EXPECT_LT(steepestRejoin, 25.0f) << "at a shallow angle";
  EXPECT_EQ(wide.contactCount, 0);
  EXPECT_EQ(coming.contactCount, 0);
}

TEST_F(StraightRace, AStuckCarBacksOutSlowlyAFewMetresTurningItsNoseBackAlongTheRoad) {
  // A car stands 3 m right of the centre, turned 50 degrees towards a barrier along the right
  // edge, and has stood there for the unstuck time. It backs out at a walking pace for a few
  // metres, its nose swinging back along the road, and drives on: at full throttle with the
  // wheel straight it crossed the whole road backwards and stuck on the other side.
  scene_.StaticBox("Barrier", {kHalfWidth - 2.0f, 0.75f, kTrackStartZ + 200.0f}, {1.0f, 1.5f, 60.0f});
  VornCarControllerAI& car = AddCar("Cars/Ferrari", 200.0f, 3.0f);
  car.transform().SetPositionAndRotation(car.transform().position(), engine::Quaternion::Euler(0.0f, 50.0f, 0.0f));
  scene_.Simulate(1.0f);
  RaceState::Of(world()).canRace = true;
  car.resetTimer1 = car.resetTime1;  // it has stood long enough

  bool reversed = false;
  float headingBefore = 0.0f;
  engine::Vector3 start;
  float fastest = 0.0f;
  float farthest = 0.0f;
  for (int step = 0; step < 500 && !(reversed && !car.Stucked); ++step) {  // at most 10 s
    scene_.Steps(1);
    if (car.Stucked && !car.justUnstucked) {
      if (!reversed) {
        headingBefore = HeadingOffTrack(car);
        start = car.transform().position();
      }
      reversed = true;
      fastest = std::max(fastest, car.GetCarSpeed());
      const engine::Vector3 moved = car.transform().position() - start;
      farthest = std::max(farthest, std::hypot(moved.x, moved.z));
    }
  }
  ASSERT_TRUE(reversed) << "the car got stuck and reversed";
  EXPECT_EQ(car.stuckCount, 1);
  EXPECT_LT(fastest, 5.0f) << "it backed out slowly";
  EXPECT_GT(farthest, 1.5f) << "it moved off the barrier";
  EXPECT_LT(farthest, 7.0f) << "and only a few metres";
  EXPECT_LT(HeadingOffTrack(car), headingBefore - 10.0f) << "its nose came round towards the road's direction";
  EXPECT_GT(Across(car), -kHalfWidth + 2.0f) << "it did not cross the road";

  scene_.Simulate(6.0f);
  EXPECT_EQ(car.respawnCount, 0);
  EXPECT_LT(std::fabs(HeadingOffTrack(car)), 15.0f) << "and it drives on along the road";
  EXPECT_GT(Along(car), 230.0f);
}

/// The same straight, but the track data gives waypoints 120-130 (600-650 m) a hairpin's 15 m
/// radius: the driver brakes for it as for any corner.
class HairpinRace : public StraightRace {
 protected:
  static constexpr int kHairpinFirst = 120;
  float RadiusAt(int index) const override {
    return index >= kHairpinFirst && index <= kHairpinFirst + 10 ? 15.0f : std::numeric_limits<float>::infinity();
  }
};

TEST_F(HairpinRace, ACarWhoseTailStepsOutUnderBrakingForAHairpinKeepsBrakingEnoughToMakeIt) {
  // Once the car brakes hard for the hairpin (at about 35 m/s, 50 m before it) the body is given
  // a yaw of 2.4 rad/s. The catch lifts and counter-steers and keeps the brake the hairpin needs,
  // but not all of it while the tail is far out: braking in full there unloads the rear and the
  // same car spins round.
  VornCarControllerAI& car = AddCar("Cars/Ferrari", 20.0f);
  scene_.Simulate(1.0f);
  RaceState::Of(world()).canRace = true;
  const float hairpin = kSpacing * static_cast<float>(kHairpinFirst);
  car.speedOverride = 30.0f;  // m/s until the hairpin's braking begins
  for (int step = 0; step < 3000 && !(car.brake > 0.5f && car.GetCarSpeed() > 25.0f); ++step) {
    scene_.Steps(1);
    if (Along(car) > hairpin - 120.0f) {
      car.speedOverride = 0.0f;
    }
  }
  ASSERT_GT(car.brake, 0.5f) << "the car brakes for the hairpin";
  ASSERT_GT(car.GetCarSpeed(), 25.0f);
  const float kickedAt = Along(car);
  const float limit = car.GetMaxSpeedEspec(kHairpinFirst);
  ASSERT_LT(limit, 20.0f);
  car.gameObject().GetComponent<engine::Rigidbody>()->SetAngularVelocity({0.0f, 2.4f, 0.0f});

  float mostCatch = 0.0f;
  float widestHeading = 0.0f;
  for (int step = 0; step < 1000 && Along(car) < hairpin; ++step) {
    scene_.Steps(1);
    mostCatch = std::max(mostCatch, car.oversteerCatch());
    widestHeading = std::max(widestHeading, std::fabs(HeadingOffTrack(car)));
  }
  EXPECT_GT(mostCatch, 0.5f) << "the driver caught a slide";
  EXPECT_LT(widestHeading, 45.0f) << "before the car turned across the road";
  EXPECT_GT(hairpin - kickedAt, 20.0f) << "the kick came well before the hairpin";
  EXPECT_GE(Along(car), hairpin) << "the car reached the hairpin";
  EXPECT_LT(car.GetCarSpeed(), limit + 3.0f) << "at about the hairpin's speed, kicked at " << kickedAt << " m";
  EXPECT_LT(std::fabs(Across(car)), kHalfWidth);
  EXPECT_EQ(car.respawnCount, 0);
}

/// The hairpin at the end of a 100 m bend over the 100 m before it in the track data.
class BendBeforeHairpinRace : public HairpinRace {
 protected:
  static constexpr int kBendFirst = kHairpinFirst - 20;
  float RadiusAt(int index) const override {
    return index >= kBendFirst && index < kHairpinFirst ? 100.0f : HairpinRace::RadiusAt(index);
  }
};

TEST_F(BendBeforeHairpinRace, ACarBrakingInABendNearItsLimitHasItsFootOffTheThrottle) {
  // The car brakes for the hairpin in the bend before it, near the bend's limit. With the
  // throttle only scaled down beside the brake the pedal crept back each step (to 0.3-0.5 beside
  // a brake of 0.1-0.2), and the rear tyres, left little grip by the turn, were pushed past
  // their best angle: fast cars spun at the entry of tightening banked bends.
  VornCarControllerAI& car = AddCar("Cars/Ferrari", 20.0f);
  scene_.Simulate(1.0f);
  RaceState::Of(world()).canRace = true;
  const float bend = kSpacing * static_cast<float>(kBendFirst);
  const float hairpin = kSpacing * static_cast<float>(kHairpinFirst);
  int brakingNearTheLimit = 0;
  int withThrottle = 0;
  for (int step = 0; step < 3000 && Along(car) < hairpin; ++step) {
    scene_.Steps(1);
    // Up to the waypoint before the hairpin: at a corner's own limit the car trims its speed with
    // a touch of brake beside the throttle.
    const bool inBend = Along(car) > bend + kSpacing && Along(car) < hairpin - 2.0f * kSpacing;
    if (inBend && car.brake >= 0.1f && car.TurningShare() >= 0.75f) {
      ++brakingNearTheLimit;
      if (car.throttle > 0.0f) ++withThrottle;
    }
  }
  ASSERT_GE(brakingNearTheLimit, 3) << "the car braked in the bend near its limit";
  EXPECT_EQ(withThrottle, 0) << "with no throttle beside the brake";
  EXPECT_GE(Along(car), hairpin);
  EXPECT_LT(car.GetCarSpeed(), car.GetMaxSpeedEspec(kHairpinFirst) + 3.0f);
  EXPECT_EQ(car.respawnCount, 0);
}

constexpr float kNone = std::numeric_limits<float>::infinity();

struct CrestCase {
  const char* name;
  float crestRadius;  // m, over the 100 m before the hairpin; infinite for none
  float leadInRadius;  // m, corner radius over the same 100 m; infinite for a straight
  float brakingFrom;  // m before the hairpin the car brakes from, at least
  float brakingUntil;  // and at most
};

/// The hairpin with a crest or a wide corner over the 100 m before it in the track data.
class CrestBeforeHairpinRace : public HairpinRace, public ::testing::WithParamInterface<CrestCase> {
 protected:
  float RadiusAt(int index) const override {
    return index >= kHairpinFirst - 20 && index < kHairpinFirst ? GetParam().leadInRadius : HairpinRace::RadiusAt(index);
  }
  float CrestRadiusAt(int index) const override {
    return index >= kHairpinFirst - 20 && index < kHairpinFirst ? GetParam().crestRadius
                                                                : std::numeric_limits<float>::infinity();
  }
};

TEST_P(CrestBeforeHairpinRace, BrakingForAHairpinBehindACrestOrAWideCornerBeginsFurtherOut) {
  // Over a crest the tyres carry less than the car's weight and brake less, and in a corner part
  // of their grip goes to turning the car: the driver plans the braking on what the road leaves
  // them, so it starts braking further out (a hairpin at the end of a tightening corner was met
  // far too fast).
  const CrestCase& c = GetParam();
  VornCarControllerAI& car = AddCar("Cars/Ferrari", 20.0f);
  scene_.Simulate(1.0f);
  RaceState::Of(world()).canRace = true;
  const float hairpin = kSpacing * static_cast<float>(kHairpinFirst);
  float brakingFrom = 0.0f;
  float speedThere = 0.0f;
  for (int step = 0; step < 3000 && Along(car) < hairpin; ++step) {
    scene_.Steps(1);
    if (car.brake > 0.3f && brakingFrom == 0.0f) {
      brakingFrom = hairpin - Along(car);
      speedThere = car.GetCarSpeed();
    }
  }
  EXPECT_GE(brakingFrom, c.brakingFrom) << "at " << speedThere << " m/s";
  EXPECT_LE(brakingFrom, c.brakingUntil) << "at " << speedThere << " m/s";
  EXPECT_GE(Along(car), hairpin);
  EXPECT_LT(car.GetCarSpeed(), car.GetMaxSpeedEspec(kHairpinFirst) + 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, CrestBeforeHairpinRace,
                         ::testing::Values(CrestCase{"FlatRoad", kNone, kNone, 150.0f, 190.0f},
                                           CrestCase{"Crest", 400.0f, kNone, 195.0f, 260.0f},
                                           CrestCase{"WideCorner", kNone, 200.0f, 192.0f, 240.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn
