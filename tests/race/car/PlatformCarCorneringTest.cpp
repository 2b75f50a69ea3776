// The car on the vehicle platform (the Toyota) against a car on the built-in drivetrain of about
// the same power and grip (the Camaro), both loaded from their templates and given the same driver
// commands through their input adapters: held at a speed with a fixed steering share, the platform
// car must hold the corner as the built-in car does, neither running wide nor spinning.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFiles.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "race/common/RaceState.h"
#include "race/car/RaceCarTypes.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornDrivetrain.h"
#include "race/control/VornStatistics.h"
#include "race/setup/RaceSetupTypes.h"
#include "race/track/RaceTrackTypes.h"
#include "support/RaceTypes.h"

namespace vorn {
namespace {

constexpr float kMsToKmh = 3.6f;

/// One car from its template on a flat plain, with the test as its driver (the AI driver is off).
class TemplateCar {
 public:
  explicit TemplateCar(const std::string& name) {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    test::RegisterRaceTypes(registry);
    engine::Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
    scene.FlatMesh("Ground", 4000.0f, 80);
    car = engine::Instantiate(scene.world, engine::TemplateRef{"Cars/" + name}, {0.0f, 0.3f, -3800.0f},
                              engine::Quaternion::Identity());
    if (!car) return;
    input = car->GetComponent<VornCarControllInput>();
    body = car->GetComponent<engine::Rigidbody>();
    scene.Simulate(1.0f);  // settle on the springs
    car->GetComponent<VornCarControllerAI>()->SetEnabled(false);
    RaceState::Of(scene.world).canRace = true;
    if (VornDrivetrain* train = car->GetComponent<VornDrivetrain>()) train->gearWanted = VornDrivetrain::kFirst;
  }

  bool ready() const { return car && input && body; }
  float kmh() const { return body->velocity().Magnitude() * kMsToKmh; }
  /// Body slide off its heading (degrees).
  float drift() const {
    const engine::Vector3 v = car->transform().InverseTransformDirection(body->velocity());
    return std::atan2(v.x, std::fabs(v.z)) * engine::kRad2Deg;
  }
  /// One physics step with the throttle and brake holding `targetKmh` and a fixed steering share.
  void Hold(float targetKmh, float steer) {
    const float v = kmh();
    input->inputSteer = steer;
    input->setThrottleInput((targetKmh - v) / 5.0f);
    input->setBrakeInput((v - targetKmh - 3.0f) / 10.0f);
    scene.Steps(1);
  }

  engine::LogCapture log{true};
  engine::testing::PhysicsScene scene;
  engine::GameObject* car = nullptr;
  VornCarControllInput* input = nullptr;
  engine::Rigidbody* body = nullptr;
};

struct Corner {
  float radius = 0.0f;    ///< m, speed over yaw rate in the last three seconds
  float maxDrift = 0.0f;  ///< degrees, the largest slide in the corner
  float endKmh = 0.0f;
};

Corner DriveCorner(const std::string& name, float kmh, float steer) {
  TemplateCar car(name);
  EXPECT_TRUE(car.ready()) << name;
  if (!car.ready()) return {};
  for (int step = 0; step < 25 * 50; ++step) car.Hold(kmh, 0.0f);
  Corner corner;
  float yawSum = 0.0f;
  float speedSum = 0.0f;
  int samples = 0;
  for (int step = 0; step < 8 * 50; ++step) {
    car.Hold(kmh, steer);
    corner.maxDrift = std::max(corner.maxDrift, std::fabs(car.drift()));
    if (step >= 5 * 50) {
      yawSum += std::fabs(car.body->angularVelocity().y);
      speedSum += car.kmh() / kMsToKmh;
      ++samples;
    }
  }
  corner.radius = speedSum / std::max(yawSum, 1e-4f);
  corner.endKmh = car.kmh();
  return corner;
}

TEST(PlatformCarCornering, HoldsTheCornersABuiltInCarOfItsClassHolds) {
  struct Case {
    float kmh;
    float steer;
  };
  for (const Case& c : {Case{100.0f, 0.1f}, Case{100.0f, 0.25f}, Case{140.0f, 0.1f}, Case{140.0f, 0.25f}}) {
    const Corner platform = DriveCorner("Toyota", c.kmh, c.steer);
    const Corner builtIn = DriveCorner("Camaro", c.kmh, c.steer);
    std::printf("[ figures  ] %.0f km/h, steering %.2f: Toyota radius %.1f m, slide %.1f deg; Camaro %.1f m, %.1f deg\n",
                c.kmh, c.steer, platform.radius, platform.maxDrift, builtIn.radius, builtIn.maxDrift);
    SCOPED_TRACE(::testing::Message() << c.kmh << " km/h, steering " << c.steer);
    EXPECT_LT(platform.maxDrift, builtIn.maxDrift + 5.0f) << "the platform car spins";
    EXPECT_GT(platform.endKmh, 0.9f * c.kmh) << "it loses its pace in the corner";
    EXPECT_NEAR(platform.radius, builtIn.radius, 0.15f * builtIn.radius) << "it takes another line";
  }
}

}  // namespace
}  // namespace vorn
