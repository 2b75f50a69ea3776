// Damage from impacts, the obstacle's hit flag and the camera's depth point.

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "race/car/CarTestScene.h"
#include "race/car/VornCarDamage.h"
#include "race/control/VornObjectDepthPointFinder.h"
#include "race/track/VornObstacle.h"

namespace vorn {
namespace {

using testing::CarScene;

// Checks how a car gathers damage from impulses, both handed straight to AddImpact and raised by a
// simulated crash, and how a camera helper finds the depth of the surface in front of it. The
// crash helper builds a new scene on each call, sets the damage switch and the speed before
// stepping, and reads the total afterwards, so no damage carries over between runs.
TEST(VornCarDamageImpacts, ImpulsesAboveTheThresholdAddDamageUpToTheCap) {
  engine::World world;
  VornCarDamage* damage = world.CreateGameObject("car").AddComponent<VornCarDamage>();
  damage->minImpulse = 1000.0f;
  damage->damagePerImpulse = 0.1f;
  damage->maxDamage = 500.0f;
  struct Case {
    float impulse;    // N·s
    float total;      // damage points after it
  };
  // One component takes the cases in order, so the totals add up. Only the part above minImpulse
  // counts: (3000 - 1000) * 0.1 = 200, then (2000 - 1000) * 0.1 = 100 more makes 300. The last
  // impact would add 99900 but stops at 500.
  for (const Case& c : {Case{500.0f, 0.0f}, Case{1000.0f, 0.0f}, Case{3000.0f, 200.0f}, Case{2000.0f, 300.0f},
                        Case{1e6f, 500.0f}}) {
    damage->AddImpact(c.impulse);
    EXPECT_FLOAT_EQ(damage->totalDamage, c.total) << c.impulse;
  }
  damage->Repair();
  damage->disableDamage = true;
  EXPECT_FLOAT_EQ(damage->AddImpact(1e6f), 0.0f);
  EXPECT_FLOAT_EQ(damage->totalDamage, 0.0f);
}

/// Drives the car into a concrete block at `kmh` and returns its damage a second later.
float CrashAt(float kmh, bool disableDamage, bool* obstacleHit = nullptr) {
  CarScene car("Cars/Camaro");
  engine::GameObject& wall = car.scene.StaticBox("Wall", {0.0f, 1.0f, testing::kStartZ + 30.0f}, {8.0f, 2.0f, 1.0f});
  VornObstacle* obstacle = wall.AddComponent<VornObstacle>();
  VornCarDamage* damage = car.input->CarDamage();
  damage->disableDamage = disableDamage;
  // Dividing km/h by 3.6 gives m/s, so 90 becomes 25.
  car.body->SetVelocity(car.body->transform().forward() * (kmh / 3.6f));
  car.Simulate(2.0f);
  if (obstacleHit) *obstacleHit = obstacle->hitObject;
  return damage->totalDamage;
}

TEST(VornCarDamageImpacts, HittingAWallDamagesTheCarMoreTheFasterItWas) {
  bool hit = false;
  const float slow = CrashAt(30.0f, false);
  const float fast = CrashAt(90.0f, false, &hit);
  EXPECT_GT(fast, 0.0f);
  EXPECT_GT(fast, slow);
  EXPECT_TRUE(hit) << "the obstacle notes the car";
  // Same speed as the run that did damage, so the zero comes from the switch alone.
  EXPECT_FLOAT_EQ(CrashAt(90.0f, true), 0.0f);
}

TEST(VornCarDamageImpacts, DrivingOnTheGroundDoesNoDamage) {
  CarScene car("Cars/Camaro");
  ASSERT_TRUE(car.valid());
  car.drivetrain->changeGearToTarget(VornDrivetrain::kFirst, 0.0f);
  car.input->setThrottleInput(1.0f);
  car.Simulate(5.0f);
  EXPECT_FLOAT_EQ(car.input->CarDamage()->totalDamage, 0.0f);
}

TEST(VornObjectDepthPointFinderTest, FocusesOnTheFirstSurfaceAheadOrAtItsFarthestDistance) {
  engine::testing::PhysicsScene scene;
  engine::GameObject& camera = scene.world.CreateGameObject("Camera");
  engine::GameObject& depth = scene.world.CreateGameObject("Depth");
  depth.transform().SetParent(&camera.transform(), false);
  VornObjectDepthPointFinder* finder = depth.AddComponent<VornObjectDepthPointFinder>();
  scene.Steps(1);
  EXPECT_FLOAT_EQ(finder->depth, finder->maxDistance);
  EXPECT_FLOAT_EQ(depth.transform().localPosition().z, finder->maxDistance);

  // The box is 1 m deep around z 10.5, so its near face is at z 10.
  scene.StaticBox("Wall", {0.0f, 2.0f, 10.5f}, {4.0f, 4.0f, 1.0f});
  scene.Steps(2);
  EXPECT_NEAR(finder->depth, 10.0f, 0.01f);
  EXPECT_NEAR(depth.transform().position().z, 10.0f, 0.01f);
}

}  // namespace
}  // namespace vorn
