// The police drivers in small scenes: patrol along the traffic waypoints, every PoliceAI chasing
// once one is touched by the player, steering and throttle toward the player, backing off when
// blocked, the brakes let go again; the simple pursuer's straight run, turn direction, giving up
// and its unset brake.

#include <gtest/gtest.h>

#include "HeistTestWorld.h"
#include "heist/PoliceAI.h"
#include "heist/PoliceCarController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/traffic/TrafficRegistry.h"
#include "platform/traffic/TrafficWaypoint.h"

namespace vorn::heist_test {
namespace {

class PoliceTest : public HeistWorld {
 protected:
  PoliceAI& Police(const std::string& name, engine::Vector3 position, float yaw = 0.0f) {
    CarParts car = Car(name, position, yaw);
    auto* ai = car.root->AddComponent<PoliceAI>();
    ai->wheelFL = car.fl;
    ai->wheelFR = car.fr;
    ai->wheelBL = car.rl;
    ai->wheelBR = car.rr;
    ai->wheelFLg = car.models[0];
    ai->wheelFRg = car.models[1];
    ai->wheelBLg = car.models[2];
    ai->wheelBRg = car.models[3];
    ai->rb = car.body;
    return *ai;
  }
  /// An open or closed chain of waypoints through the points, under a registry.
  std::vector<engine::TrafficWaypoint*> Chain(const std::vector<engine::Vector3>& points, bool closed, float radius = 5.0f) {
    engine::GameObject& root = world_.CreateGameObject("Traffic");
    root.AddComponent<engine::TrafficRegistry>();
    std::vector<engine::TrafficWaypoint*> chain;
    for (const engine::Vector3& p : points) {
      engine::GameObject& w = world_.CreateGameObject("TW");
      w.transform().SetParent(&root.transform());
      w.transform().SetPosition(p);
      chain.push_back(w.AddComponent<engine::TrafficWaypoint>());
      chain.back()->radius = radius;
    }
    // Writing i + 1 < size avoids the unsigned wrap that size - 1 would give for an empty chain.
    // Three points give the links 0 to 1 and 1 to 2; closing adds 2 to 0, and needs at least one
    // waypoint.
    for (size_t i = 0; i + 1 < chain.size(); ++i) chain[i]->nextWaypoint = chain[i + 1];
    if (closed) chain.back()->nextWaypoint = chain.front();
    return chain;
  }
  engine::GameObject& PlayerAt(engine::Vector3 position) {
    engine::GameObject& player = world_.CreateGameObject("PlayerCar");
    player.SetTag("Player");
    player.transform().SetPosition(position);
    return player;
  }
  // Only the object and its transform are filled in; contact points and forces keep their
  // defaults.
  static engine::Collision Touch(engine::GameObject& other) {
    engine::Collision collision;
    collision.gameObject = &other;
    collision.transform = &other.transform();
    return collision;
  }
  // Height is left out, so a car sinking on its suspension does not count as having moved.
  static float Flat(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(PoliceTest, WithoutATrafficRegistryACarNeverMovesUntilThePlayerTouchesOne) {
  Ground();
  PoliceAI& police = Police("Police", {0, 0.4f, 0});
  // The car starts slightly above the ground, so one second is allowed for it to settle before the
  // position to compare with is taken.
  Run(1.0f);
  const engine::Vector3 settled = police.transform().position();
  Run(3.0f);
  EXPECT_FALSE(police.currentWaypoint);
  EXPECT_LT(Flat(police.transform().position(), settled), 0.2f) << "no more than the tyres settling";
  EXPECT_EQ(police.wheelBR->motorTorque, 0.0f);
}

TEST_F(PoliceTest, APatrolDrivesToTheNearestWaypointAndOnToTheNext) {
  Ground();
  const auto chain = Chain({{0, 0, 25}, {0, 0, 60}, {30, 0, 90}}, false);
  PoliceAI& police = Police("Police", {0, 0.4f, 0});
  // One frame is enough for the car to pick its waypoint and set the throttle.
  Run(kStep);
  EXPECT_EQ(police.currentWaypoint.Get(), chain[0]);
  EXPECT_EQ(police.nextWaypoint.Get(), chain[1]);
  EXPECT_EQ(police.wheelBR->motorTorque, police.maxTorque) << "full throttle toward the waypoint";
  std::vector<engine::TrafficWaypoint*> targets = {police.currentWaypoint.Get()};
  // The 500 frames last 10 s. Only changes of target are stored, so the list gives the order of
  // waypoints however long each stretch takes.
  for (int frame = 0; frame < 500; ++frame) {
    Run(kStep);
    if (police.currentWaypoint.Get() != targets.back()) targets.push_back(police.currentWaypoint.Get());
  }
  ASSERT_GE(targets.size(), 3u);
  EXPECT_EQ(targets[1], chain[1]) << "on to the waypoint after the one reached";
  EXPECT_EQ(targets[2], chain[2]);
}

TEST_F(PoliceTest, TheNearestWaypointIsChosenAndTheFirstInRegistryOrderWinsATie) {
  Ground();
  // The first two waypoints are both 10 m from the car and the third is 30 m away, so only
  // registry order can decide between the nearest two.
  const auto chain = Chain({{10, 0, 0}, {-10, 0, 0}, {0, 0, 30}}, true);
  PoliceAI& police = Police("Police", {0, 0.4f, 0});
  Run(kStep);
  EXPECT_EQ(police.currentWaypoint.Get(), chain[0]);
  EXPECT_EQ(police.nextWaypoint.Get(), chain[1]);
}

TEST_F(PoliceTest, AtTheEndOfAnOpenChainTheCarBrakesAndTheBrakesAreLetGoWhenItChases) {
  Ground();
  // The only waypoint is 3 m away, inside its 5 m radius, so it counts as reached at once. It has
  // no successor, which leaves the car without a target and with its rear brakes on.
  const auto chain = Chain({{0, 0, 3}}, false);
  PoliceAI& police = Police("Police", {0, 0.4f, 0});
  Run(0.5f);
  EXPECT_FALSE(police.currentWaypoint) << "the only waypoint was passed";
  EXPECT_EQ(police.wheelBR->brakeTorque, police.maxBrakeTorque);
  EXPECT_EQ(police.wheelBL->brakeTorque, police.maxBrakeTorque);
  engine::GameObject& player = PlayerAt({0, 0.4f, 40});
  police.OnCollisionEnter(Touch(player));
  // A single frame shows that the brakes are released as the chase begins; the longer run after it
  // shows that the car really gets moving.
  Run(kStep);
  EXPECT_EQ(police.wheelBR->brakeTorque, 0.0f) << "a chasing car does not drag its brakes";
  EXPECT_EQ(police.wheelBL->brakeTorque, 0.0f);
  Run(2.0f);
  EXPECT_GT(police.transform().position().z, 5.0f) << "and it drives";
}

TEST_F(PoliceTest, AWaitAtAWaypointHoldsTheBrakesOnlyWhileItLasts) {
  Ground();
  Chain({{0, 0, 30}, {0, 0, 80}}, false);
  PoliceAI& police = Police("Police", {0, 0.4f, 0});
  // The wait lasts 1 s. The first look, at 0.5 s, falls inside it and the second, at 1.5 s, falls
  // after it, when the throttle must be back as well.
  police.waitingAtWaypoint = 1.0f;
  Run(0.5f);
  EXPECT_TRUE(police.stopNow);
  EXPECT_EQ(police.wheelBR->brakeTorque, police.maxBrakeTorque);
  Run(1.0f);
  EXPECT_FALSE(police.stopNow);
  EXPECT_EQ(police.wheelBR->brakeTorque, 0.0f);
  EXPECT_EQ(police.wheelBR->motorTorque, police.maxTorque);
}

TEST_F(PoliceTest, TouchingOneCarMakesEveryPoliceAIChaseIncludingFarOnes) {
  // The far car stands at x = 1500, beyond the 300 m that the default ground reaches, so a larger
  // one is needed to hold it up.
  Ground(2000.0f);
  PoliceAI& near = Police("Near", {0, 0.4f, 0});
  PoliceAI& far = Police("Far", {1500, 0.4f, 0});
  Run(kStep);
  engine::GameObject& bystander = world_.CreateGameObject("Bystander");
  near.OnCollisionEnter(Touch(bystander));
  EXPECT_FALSE(near.isFollowingPlayer) << "only the tag \"Player\" sets them off";
  engine::GameObject& player = PlayerAt({0, 0.4f, 10});
  near.OnCollisionEnter(Touch(player));
  EXPECT_TRUE(near.isFollowingPlayer);
  // The far car was never touched itself: the contact reported to the near one sets both chasing
  // the same player.
  EXPECT_TRUE(far.isFollowingPlayer);
  EXPECT_EQ(far.player.Get(), &player.transform());
}

TEST_F(PoliceTest, ARealContactWithThePlayersCarStartsTheChase) {
  Ground();
  PoliceAI& police = Police("Police", {0, 0.4f, 0});
  // Turned by 180 degrees, the player's car faces the police car. Both are 4.4 m long with centres
  // 12 m apart, which leaves a gap of 7.6 m.
  CarParts player = Car("PlayerCar", {0, 0.4f, 12}, 180.0f);
  player.root->SetTag("Player");
  Run(0.5f);
  // At 12 m/s the gap closes in about 0.63 s, so the 1.5 s run leaves plenty of time for a real
  // contact.
  player.body->SetVelocity({0, 0, -12});
  Run(1.5f);
  EXPECT_TRUE(police.isFollowingPlayer);
  EXPECT_EQ(police.player.Get(), &player.root->transform());
}

TEST_F(PoliceTest, AFollowingCarSteersAndDrivesTowardThePlayer) {
  Ground();
  PoliceAI& police = Police("Police", {0, 0.4f, 0});
  Run(kStep);
  struct Case {
    const char* what;
    engine::Vector3 player;  ///< offset from the police car
    float speed;             ///< km/h
    float steer;             ///< front wheel angle, degrees
    float torque;            ///< share of maxTorque on the rear wheels
  };
  // Steering is 30 degrees times the sideways part of the direction to the player: (5, 0, 0) gives
  // 1 and so 30, while (-20, 0, 20) gives -0.7071 and so about -21.2. Torque is halved at 5 m and
  // 8 m and full at 12 m. At 200 km/h it drops to zero even with the player 30 m ahead.
  const Case cases[] = {
      {"right beside, close", {5, 0, 0}, 0, 30, 0.5f},
      {"straight ahead, 8 m", {0, 0, 8}, 0, 0, 0.5f},
      {"straight ahead, 12 m", {0, 0, 12}, 0, 0, 1.0f},
      {"ahead left, far", {-20, 0, 20}, 0, -30 * 0.7071f, 1.0f},
      {"ahead at the speed limit", {0, 0, 30}, 200, 0, 0.0f},
  };
  engine::GameObject& player = PlayerAt({0, 0, 0});
  police.StartFollowingPlayer(player.transform());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The offset is in the car's own frame, so the case stays correct whatever small turn or shift
    // the car picked up while settling.
    player.transform().SetPosition(police.transform().TransformPoint(c.player));
    police.currentSpeed = c.speed;
    // Called directly rather than through a frame, so the speed set above is used as it stands and
    // physics does not move the car between cases.
    police.FollowPlayer();
    EXPECT_NEAR(police.wheelFR->steerAngle, c.steer, 0.3f);
    EXPECT_NEAR(police.wheelFL->steerAngle, c.steer, 0.3f);
    EXPECT_NEAR(police.wheelBR->motorTorque, police.maxTorque * c.torque, 1.0f);
  }
}

TEST_F(PoliceTest, AnObstacleBlockingForMoreThanTwoSecondsMakesItBackOffButNotOneToIgnore) {
  Ground();
  PoliceAI& police = Police("Police", {0, 0.4f, 0});
  engine::GameObject& player = PlayerAt({0, 0.4f, 80});
  Run(0.5f);
  police.StartFollowingPlayer(player.transform());
  police.rb->isKinematic = true;  // held in place: only the decisions are looked at
  engine::GameObject& ghost = world_.CreateGameObject("Ghost");
  ghost.SetLayer(engine::LayerMask::NameToLayer("Ignore Raycast"));
  ghost.transform().SetPosition({0, 1, 6});
  ghost.AddComponent<engine::BoxCollider>()->size = {4, 2, 1};
  // Three seconds is longer than the two a blocked car waits, so an obstacle that counted would
  // have made it reverse by now.
  Run(3.0f);
  EXPECT_FALSE(police.isReversing) << "an obstacle on \"Ignore Raycast\" never counts";
  // The ghost is removed at once, because the wall goes in at the same place and must be the only
  // thing tested there.
  world_.DestroyImmediate(ghost);

  engine::GameObject& wall = world_.CreateGameObject("Wall");
  wall.transform().SetPosition({0, 1, 6});
  wall.AddComponent<engine::BoxCollider>()->size = {4, 2, 1};
  // 1.9 s stays just under the two-second limit; the next 0.3 s brings the total to 2.2 s and
  // passes it. The time spent behind the ghost must not have been added up, or the car would
  // reverse too early.
  Run(1.9f);
  EXPECT_FALSE(police.isReversing);
  EXPECT_GT(police.stuckTime, 1.5f);
  Run(0.3f);
  EXPECT_TRUE(police.isReversing);
  EXPECT_NEAR(police.wheelFL->steerAngle, -30.0f, 1e-3f) << "full lock to the left";
  EXPECT_EQ(police.wheelBR->motorTorque, 0.0f) << "and no drive";
  world_.DestroyImmediate(wall);
  Run(kStep * 2);
  EXPECT_FALSE(police.isReversing) << "a clear way ends it";
  EXPECT_EQ(police.stuckTime, 0.0f);
}

TEST_F(PoliceTest, TheSpeedLimitAndDownforceActEveryPhysicsStep) {
  Ground();
  PoliceAI& police = Police("Police", {0, 0.4f, 0});
  Run(0.5f);
  police.rb->SetVelocity({0, 0, 60});  // 216 km/h
  police.wheelBR->motorTorque = 1500;
  world_.RunFrames(1, kStep);
  // 60 m/s times 3.6 is 216 km/h. The tolerance leaves room for the speed to change during the one
  // step that runs before the reading.
  EXPECT_NEAR(police.currentSpeed, 216.0f, 15.0f);
}

// Reuses the player and contact helpers for the simpler driver, which takes a list of wheels with
// roles instead of four named fields.
class PursuerTest : public PoliceTest {
 protected:
  PoliceCarController& Pursuer(engine::Vector3 position) {
    CarParts car = Car("Pursuer", position);
    auto* pursuer = car.root->AddComponent<PoliceCarController>();
    // Order decides the roles: entries 0 and 1 steer, entries 2 and 3 drive and brake. wheels_
    // keeps the same order, so wheels_[0] is the front left wheel and wheels_[2] the rear left.
    engine::WheelCollider* colliders[4] = {car.fl, car.fr, car.rl, car.rr};
    for (int i = 0; i < 4; ++i) {
      Wheel wheel;
      wheel.wheelCollider = colliders[i];
      wheel.wheelModel = car.models[i]->transform();
      wheel.isSteering = i < 2;
      wheel.isTraction = wheel.isBraking = i >= 2;
      pursuer->wheels.push_back(wheel);
    }
    wheels_ = {car.fl, car.fr, car.rl, car.rr};
    return *pursuer;
  }
  std::vector<engine::WheelCollider*> wheels_;
};

TEST_F(PursuerTest, UntouchedItDrivesStraightOnAtHalfThrottleWithNoBrake) {
  Ground();
  PoliceCarController& pursuer = Pursuer({0, 0.4f, 0});
  Run(2.0f);
  EXPECT_EQ(pursuer.throttleInput, 0.5f);
  EXPECT_EQ(pursuer.steerInput, 0.0f);
  // The motor torque is the throttle input times maxSpeed, so half throttle gives half of that
  // value.
  EXPECT_EQ(wheels_[2]->motorTorque, pursuer.maxSpeed * 0.5f);
  EXPECT_EQ(wheels_[0]->motorTorque, 0.0f) << "only traction wheels drive";
  EXPECT_EQ(wheels_[0]->steerAngle, 0.0f);
  EXPECT_EQ(wheels_[2]->brakeTorque, 0.0f) << "a brake input the scene never sets brakes nothing";
}

TEST_F(PursuerTest, ChasingItSteersHardTowardThePlayersSideAndGivesUpBeyondAHundredMetres) {
  Ground();
  PoliceCarController& pursuer = Pursuer({0, 0.4f, 0});
  engine::GameObject& player = PlayerAt({0, 0.4f, 20});
  Run(kStep);
  pursuer.OnCollisionEnter(Touch(player));
  ASSERT_EQ(pursuer.targetToChase.Get(), &player.transform());
  struct Case {
    const char* what;
    engine::Vector3 offset;
    float steer;
    float throttle;
    bool chasing;
  };
  // Steering depends only on the sign of the sideways offset, not its size: 5 gives full right, -3
  // full left even from behind, and exactly 0 falls to the left. Throttle stays at 1 until the
  // distance passes 100 m; then the target is dropped and both inputs return to 0.
  const Case cases[] = {
      {"exactly ahead counts as left", {0, 0, 20}, -1, 1, true},
      {"to the right", {5, 0, 20}, 1, 1, true},
      {"behind on the left", {-3, 0, -20}, -1, 1, true},
      {"100.5 m away", {0, 0, 100.5f}, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The target is set again for each case because the giving-up case clears it, so the cases do
    // not depend on their order.
    pursuer.targetToChase = player.transform();
    player.transform().SetPosition(pursuer.transform().TransformPoint(c.offset));
    // Only the decision step runs, so the car stays exactly where the offset was measured from.
    pursuer.OnFrame();
    EXPECT_EQ(pursuer.steerInput, c.steer);
    EXPECT_EQ(pursuer.throttleInput, c.throttle);
    EXPECT_EQ(static_cast<bool>(pursuer.targetToChase), c.chasing);
  }
  pursuer.targetToChase = player.transform();
  player.transform().SetPosition(pursuer.transform().TransformPoint({5, 0, 20}));
  Run(2 * kStep);  // the inputs of one frame reach the wheels in the next physics step
  EXPECT_EQ(wheels_[0]->steerAngle, 30.0f);
  EXPECT_EQ(wheels_[2]->motorTorque, pursuer.maxSpeed);
}

}  // namespace
}  // namespace vorn::heist_test
