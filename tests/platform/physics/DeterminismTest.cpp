// The same scene and inputs give bit-identical poses: two worlds side by side.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/physics/PhysicsScene.h"
#include "platform/physics/WheelCollider.h"

namespace engine {
namespace {

using testing::PhysicsScene;

/// Steers and throttles a car from a fixed script of the step number.
class ScriptedDriver : public Component {
 public:
  // ScriptedRun fills all four slots after adding the component, and OnFixedStep dereferences them
  // unchecked, so no step may run before that. Slots 0 and 1 are the steered pair at z = +1.35,
  // slots 2 and 3 the driven pair at z = -1.35.
  WheelCollider* wheels[4] = {};
  int step = 0;
  void OnFixedStep() override {
    // Counting first makes the first step number 1. The inputs depend on this counter alone, not
    // on a clock or random numbers.
    ++step;
    const float steer = 25.0f * std::sin(static_cast<float>(step) * 0.03f);
    // Steps 1 to 299 drive with 350, steps 300 to 399 give no torque while all wheels brake, and
    // from step 400 the car drives again with 200.
    const float torque = step < 300 ? 350.0f : (step < 400 ? 0.0f : 200.0f);
    for (int i = 0; i < 4; ++i) {
      wheels[i]->steerAngle = i < 2 ? steer : 0.0f;
      wheels[i]->motorTorque = i < 2 ? 0.0f : torque;
      wheels[i]->brakeTorque = (step >= 300 && step < 400) ? 1500.0f : 0.0f;
    }
  }
};

struct ScriptedRun {
  PhysicsScene scene;
  std::vector<Rigidbody*> bodies;

  ScriptedRun() {
    scene.FlatMesh("road", 200.0f, 20);
    for (int i = 0; i < 6; ++i) {
      // The 1 m crates start 1.1 m apart in height and each is shifted 0.3 m, from (3.0, 1.0) to
      // (4.5, 6.5), so they fall onto each other off-centre.
      Rigidbody& crate = scene.DynamicBox("crate" + std::to_string(i), {3.0f + 0.3f * i, 1.0f + 1.1f * i, 8.0f},
                                          {1, 1, 1}, 20);
      bodies.push_back(&crate);
    }
    GameObject& car = scene.world.CreateGameObject("car");
    car.transform().SetPosition({0, 0.6f, 0});
    car.AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.2f};
    Rigidbody* body = car.AddComponent<Rigidbody>();
    body->mass = 1400.0f;
    body->airDrag = 0.7f;
    auto* driver = car.AddComponent<ScriptedDriver>();
    const Vector3 mounts[4] = {{-0.8f, 0, 1.35f}, {0.8f, 0, 1.35f}, {-0.8f, 0, -1.35f}, {0.8f, 0, -1.35f}};
    for (int i = 0; i < 4; ++i) {
      GameObject& w = scene.world.CreateGameObject("wheel");
      w.transform().SetParent(&car.transform(), false);
      w.transform().SetLocalPosition(mounts[i]);
      driver->wheels[i] = w.AddComponent<WheelCollider>();
      driver->wheels[i]->radius = 0.35f;
    }
    // The car goes in last: the final checks take back() as the car and front() as the lowest
    // crate.
    bodies.push_back(body);
  }
};

TEST(PhysicsDeterminismTest, TwoRunsGiveBitIdenticalPoses) {
  ScriptedRun first;
  ScriptedRun second;
  // Stepping the worlds in turn lets any state shared between them show up as a difference.
  for (int i = 0; i < 600; ++i) {
    first.scene.Steps(1);
    second.scene.Steps(1);
  }
  ASSERT_EQ(first.bodies.size(), second.bodies.size());
  for (size_t i = 0; i < first.bodies.size(); ++i) {
    const Vector3 p1 = first.bodies[i]->position(), p2 = second.bodies[i]->position();
    const Quaternion q1 = first.bodies[i]->rotation(), q2 = second.bodies[i]->rotation();
    // Comparing bytes is stricter than comparing floats, which would accept 0.0 and -0.0 as equal.
    EXPECT_EQ(std::memcmp(&p1, &p2, sizeof p1), 0) << "body " << i;
    EXPECT_EQ(std::memcmp(&q1, &q2, sizeof q1), 0) << "body " << i;
  }
  // The run did something worth comparing: the car drove off and the crates fell.
  EXPECT_GT(first.bodies.back()->position().Magnitude(), 10.0f);
  EXPECT_LT(first.bodies.front()->position().y, 1.0f);
}

}  // namespace
}  // namespace engine
