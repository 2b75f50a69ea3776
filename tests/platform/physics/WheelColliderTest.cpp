// A four-wheel car built in code (one body, four wheel colliders) on a flat
// triangle mesh, driven by a small test driver every fixed step.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/WheelCollider.h"

namespace engine {
namespace {

using testing::PhysicsScene;

constexpr float kWheelRadius = 0.35f;

/// Holds a target speed with the rear motors, steers the front wheels, or brakes all four.
class TestDriver : public Component {
 public:
  Rigidbody* body = nullptr;
  WheelCollider* wheels[4] = {};  ///< front left, front right, rear left, rear right
  float targetSpeed = 0.0f;       ///< m/s; full throttle when throttle > 0
  float throttle = 0.0f;          ///< 0..1 of kMaxTorque, used when targetSpeed is 0
  float steer = 0.0f;             ///< degrees
  bool braking = false;

  static constexpr float kMaxTorque = 400.0f;  // N·m per driven wheel

  float ForwardSpeed() const { return Vector3::Dot(body->velocity(), body->transform().forward()); }

  void OnFixedStep() override {
    float torque = throttle * kMaxTorque;
    if (targetSpeed > 0.0f) {
      torque = std::clamp((targetSpeed - ForwardSpeed()) * 400.0f, -kMaxTorque, kMaxTorque);
    }
    for (int i = 0; i < 4; ++i) {
      wheels[i]->steerAngle = i < 2 ? steer : 0.0f;
      wheels[i]->motorTorque = braking || i < 2 ? 0.0f : torque;
      wheels[i]->brakeTorque = braking ? 2500.0f : 0.0f;
    }
  }
};

class CarOnFlatMesh : public ::testing::Test {
 protected:
  CarOnFlatMesh() {
    scene.FlatMesh("road", 400.0f, 8);
    GameObject& car = scene.world.CreateGameObject("car");
    car.transform().SetPosition({0, 0.6f, 0});
    GameObject& shell = scene.world.CreateGameObject("shell");
    shell.transform().SetParent(&car.transform(), false);
    BoxCollider* box = shell.AddComponent<BoxCollider>();
    box->center = {0, 0.35f, 0};
    box->size = {1.8f, 0.7f, 4.2f};
    body = car.AddComponent<Rigidbody>();
    body->mass = 1500.0f;
    body->airDrag = 0.7f;
    body->SetCenterOfMass({0, 0.1f, 0});
    const Vector3 mounts[4] = {{-0.8f, 0, 1.35f}, {0.8f, 0, 1.35f}, {-0.8f, 0, -1.35f}, {0.8f, 0, -1.35f}};
    driver = car.AddComponent<TestDriver>();
    driver->body = body;
    for (int i = 0; i < 4; ++i) {
      GameObject& w = scene.world.CreateGameObject("wheel" + std::to_string(i));
      w.transform().SetParent(&car.transform(), false);
      w.transform().SetLocalPosition(mounts[i]);
      WheelCollider* wheel = w.AddComponent<WheelCollider>();
      wheel->radius = kWheelRadius;
      wheel->suspensionDistance = 0.25f;
      driver->wheels[i] = wheel;
    }
    scene.Simulate(2.0f);  // settle on the springs
  }

  bool Level() const { return body->transform().up().y > 0.9995f; }  // within about 1.8 degrees
  float Speed() const { return body->velocity().Magnitude(); }

  /// Radius of the circle driven at a steady speed with this lock: speed over yaw rate.
  float SteadyCircleRadius(float steerDegrees) {
    driver->targetSpeed = 6.0f;
    driver->steer = steerDegrees;
    scene.Simulate(12.0f);
    float speed = 0.0f, yawRate = 0.0f;
    for (int i = 0; i < 50; ++i) {
      scene.Steps(1);
      speed += Speed() / 50.0f;
      yawRate += body->angularVelocity().y / 50.0f;
    }
    EXPECT_NEAR(speed, 6.0f, 0.5f);
    EXPECT_GT(yawRate, 0.0f) << "positive steer turns right (yaw towards +x)";
    return speed / std::fabs(yawRate);
  }

  PhysicsScene scene;
  Rigidbody* body = nullptr;
  TestDriver* driver = nullptr;
};

TEST_F(CarOnFlatMesh, RestsLevelOnItsSprings) {
  EXPECT_LT(Speed(), 0.01f);
  EXPECT_TRUE(Level());
  for (WheelCollider* wheel : driver->wheels) {
    ASSERT_TRUE(wheel->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(wheel->GetGroundHit(hit));
    EXPECT_NEAR(hit.force, 1500.0f * 9.81f / 4.0f, 150.0f) << "each wheel carries a quarter of the car";
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NE(hit.collider, nullptr);
    // At rest the spring sits at its target: half of the travel.
    EXPECT_NEAR(wheel->compression(), 0.125f, 0.02f);
    Vector3 position;
    Quaternion rotation;
    wheel->GetWorldPose(position, rotation);
    EXPECT_NEAR(position.y, kWheelRadius, 0.01f) << "the visible wheel touches the road";
  }
}

TEST_F(CarOnFlatMesh, VisibleWheelModelsTakeTheWheelsPose) {
  // A model hanging from the wheel takes the pose as local values, one elsewhere through world
  // space: both must land where GetWorldPose says, while the wheel steers, spins and compresses.
  driver->throttle = 0.6f;
  driver->steer = 12.0f;
  scene.Simulate(1.5f);
  WheelCollider& wheel = *driver->wheels[0];
  Transform& child = scene.world.CreateGameObject("child model").transform();
  child.SetParent(&wheel.transform(), false);
  Transform& loose = scene.world.CreateGameObject("loose model").transform();
  Vector3 position;
  Quaternion rotation;
  wheel.GetWorldPose(position, rotation);
  for (Transform* model : {&child, &loose}) {
    SCOPED_TRACE(model->name());
    wheel.PoseModel(*model);
    EXPECT_NEAR((model->position() - position).Magnitude(), 0.0f, 1e-4f);
    EXPECT_TRUE(Quaternion::ApproxEqual(model->rotation(), rotation, 0.01f));
  }
}

TEST_F(CarOnFlatMesh, AcceleratesStraightAhead) {
  driver->throttle = 1.0f;
  scene.Simulate(4.0f);
  // 800 N·m at 0.35 m on 1500 kg is 1.5 m/s²: about 6 m/s after 4 s, less the losses.
  EXPECT_GT(driver->ForwardSpeed(), 4.5f);
  EXPECT_LT(driver->ForwardSpeed(), 6.5f);
  EXPECT_GT(body->position().z, 8.0f);
  EXPECT_NEAR(body->position().x, 0.0f, 0.05f);
  WheelHit rear;
  ASSERT_TRUE(driver->wheels[2]->GetGroundHit(rear));
  EXPECT_GT(rear.forwardSlip, 0.0f) << "driven wheels spin a little faster than the road";
  const float rollingRpm = driver->ForwardSpeed() / kWheelRadius * 60.0f / (2.0f * 3.14159265f);
  EXPECT_NEAR(driver->wheels[0]->rpm(), rollingRpm, rollingRpm * 0.05f) << "front wheels just roll";
}

TEST_F(CarOnFlatMesh, CircleRadiusShrinksWithMoreLock) {
  const float wide = SteadyCircleRadius(8.0f);
  const float tight = SteadyCircleRadius(20.0f);
  // Wheelbase 2.7 m: about 19 m and 7.4 m for pure rolling; tyre slip widens both a little.
  EXPECT_GT(wide, 15.0f);
  EXPECT_LT(wide, 30.0f);
  EXPECT_GT(tight, 6.0f);
  EXPECT_LT(tight, 12.0f);
  EXPECT_LT(tight, wide * 0.6f);
  EXPECT_GT(body->transform().up().y, 0.99f) << "the car leans a little in the bend but stays upright";
}

TEST_F(CarOnFlatMesh, BrakesToRestAndSitsLevel) {
  driver->targetSpeed = 15.0f;
  scene.Simulate(10.0f);
  ASSERT_GT(driver->ForwardSpeed(), 12.0f);
  driver->targetSpeed = 0.0f;
  driver->braking = true;
  scene.Simulate(3.0f);
  EXPECT_LT(Speed(), 0.05f);
  const Vector3 stopped = body->position();
  scene.Simulate(2.0f);
  EXPECT_LT(Vector3::Distance(stopped, body->position()), 0.02f) << "held by the brakes, no creeping";
  EXPECT_TRUE(Level());
  EXPECT_FALSE(body->IsSleeping()) << "cars never sleep";
}

TEST(WheelColliderTest, WithoutABodyItWarnsOnceAndSpinsFree) {
  PhysicsScene scene;
  LogCapture log(true);
  GameObject& loose = scene.world.CreateGameObject("loose");
  WheelCollider* wheel = loose.AddComponent<WheelCollider>();
  wheel->motorTorque = 10.0f;
  scene.Steps(5);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "WheelCollider on \"loose\" has no Rigidbody above it; the wheel does nothing."));
  EXPECT_FALSE(wheel->isGrounded());
  EXPECT_GT(wheel->rpm(), 0.0f);
}

TEST(WheelFrictionCurveTest, RisesToTheExtremumThenFallsToTheAsymptote) {
  const WheelFrictionCurve curve{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
  struct Point {
    float slip, value;
  };
  for (const Point& p : {Point{0.0f, 0.0f}, Point{0.2f, 1.0f}, Point{0.4f, 2.0f}, Point{0.6f, 1.5f},
                         Point{0.8f, 1.0f}, Point{3.0f, 1.0f}}) {
    EXPECT_NEAR(curve.Evaluate(p.slip), p.value, 1e-5f) << "slip " << p.slip;
  }
  EXPECT_NEAR(curve.InitialSlope(), 5.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
