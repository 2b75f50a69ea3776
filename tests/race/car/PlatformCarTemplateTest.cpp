// The shipped car on the vehicle platform (the Toyota), loaded from its template like the race
// set-up loads it: the AI driver and the navigator stay on it, the racing runtime sees external car
// physics, and driven through the bridge it pulls away, shifts up to its top gear and reaches a
// plausible top speed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFiles.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/vehicle/VehicleController.h"
#include "race/common/RaceState.h"
#include "race/car/RaceCarTypes.h"
#include "race/car/VornCarControlBridge.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/control/VornStatistics.h"
#include "race/setup/RaceSetupTypes.h"
#include "race/track/RaceTrackTypes.h"
#include "support/RaceTypes.h"

namespace vorn {
namespace {

// Loads the Toyota template onto a flat plain and checks it in two stages, first as loaded and
// then under full throttle. The fixture's constructor registers the component types and sets the
// resource root before it instantiates the car, then looks up the components that both tests work
// through. One test inspects the wiring without stepping the scene. The other takes over from the
// AI driver, writes the throttle to the input adapter and reads speed from the adapter and gears
// from the platform controller.
class PlatformCarTemplate : public ::testing::Test {
 protected:
  PlatformCarTemplate() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    test::RegisterRaceTypes(registry);
    engine::Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
    scene.FlatMesh("Ground", 4000.0f, 80);
    car = engine::Instantiate(scene.world, engine::TemplateRef{"Cars/Toyota"}, {0.0f, 0.3f, -3800.0f},
                              engine::Quaternion::Identity());
    // If the template fails to load, the component pointers stay null, so each test asserts on
    // them before using them.
    if (car) {
      platform = car->GetComponent<engine::VehicleController>();
      input = car->GetComponent<VornCarControllInput>();
      ai = car->GetComponent<VornCarControllerAI>();
    }
  }

  // Declared ahead of the scene, so capture is already running when the constructor body loads the
  // template.
  engine::LogCapture log{true};
  engine::testing::PhysicsScene scene;
  engine::GameObject* car = nullptr;
  engine::VehicleController* platform = nullptr;
  VornCarControllInput* input = nullptr;
  VornCarControllerAI* ai = nullptr;
};

TEST_F(PlatformCarTemplate, IsACompletePlatformCarWithTheRacingRuntime) {
  ASSERT_NE(car, nullptr);
  ASSERT_NE(platform, nullptr);
  ASSERT_NE(input, nullptr);
  ASSERT_NE(ai, nullptr);
  EXPECT_NE(car->GetComponent<VornCarControlBridge>(), nullptr);
  EXPECT_NE(car->GetComponent<VornNavigateTWaypoints>(), nullptr);
  EXPECT_TRUE(ai->isExternalCarPhysics());
  EXPECT_TRUE(input->isThirdPartyPhysics);
  EXPECT_EQ(input->Drivetrain(), nullptr);
  EXPECT_TRUE(platform->hasWheels());
  EXPECT_EQ(platform->wheel(engine::VehicleController::kFrontLeft)->gameObject().name(), "WheelFL");
  EXPECT_EQ(platform->wheel(engine::VehicleController::kRearRight)->gameObject().name(), "WheelRR");
  EXPECT_EQ(platform->gearCount(), 6);
  // The empty check keeps front() from being called on an empty list when nothing was logged.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries().front().text);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << (log.Entries().empty() ? "" : log.Entries().front().text);
}

TEST_F(PlatformCarTemplate, DrivenThroughTheBridgeItShiftsUpToItsTopGearAndTopSpeed) {
  ASSERT_NE(platform, nullptr);
  // This second runs with the AI driver still enabled, so the bridge's choice of external control
  // is made for an AI-driven car.
  scene.Simulate(1.0f);
  EXPECT_TRUE(platform->externalControl) << "an AI-driven car";
  ai->SetEnabled(false);  // the test is the driver
  // Until the race may run, the bridge holds an AI car on full brake and passes no throttle.
  RaceState::Of(scene.world).canRace = true;
  // Set once; with the AI driver off, the value holds for the whole run.
  input->setThrottleInput(1.0f);
  int highestGear = 0;
  float topKmh = 0.0f;
  // Negative means 100 km/h has not been reached yet; if it never is, the 3 s lower bound below
  // fails.
  float to100 = -1.0f;
  // 70 s at 50 physics steps a second, 3500 steps.
  for (int step = 0; step < 70 * 50; ++step) {
    scene.Steps(1);
    highestGear = std::max(highestGear, platform->gear().number);
    topKmh = std::max(topKmh, input->carSpeed);
    // Only the first crossing is kept. Steps count from zero, so a crossing at step 249 gives 250
    // * 0.02 = 5 s.
    if (to100 < 0.0f && input->carSpeed >= 100.0f) to100 = static_cast<float>(step + 1) * 0.02f;
  }
  std::printf("[ figures  ] Toyota on the platform: 0-100 km/h %.2f s, top %.1f km/h, gear %d of %d\n", to100, topKmh,
              platform->gear().number, platform->gearCount());
  // Compares the highest gear seen, so a downshift late in the run does not matter.
  EXPECT_EQ(highestGear, platform->gearCount());
  EXPECT_GT(to100, 3.0f);
  EXPECT_LT(to100, 10.0f);
  EXPECT_GT(topKmh, 200.0f);
  EXPECT_LT(topKmh, 300.0f);
  // The car starts at x = 0 with no rotation and gets no steering, so x is its sideways drift.
  EXPECT_LT(std::fabs(car->transform().position().x), 5.0f) << "pulled off its straight line";
  // The visible wheels follow the wheel colliders.
  const engine::WheelCollider* front = platform->wheel(engine::VehicleController::kFrontLeft);
  engine::Vector3 pose;
  engine::Quaternion spin;
  front->GetWorldPose(pose, spin);
  EXPECT_LT(engine::Vector3::Distance(platform->frontLeftModel->position(), pose), 0.5f);
}

}  // namespace
}  // namespace vorn
