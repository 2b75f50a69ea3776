#pragma once
// A car from the shipped templates on a large flat ground, with the physics service and a fixed step
// of 0.02 s. Cars start at the far -z end of the ground facing +z, so they have kilometres to run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFiles.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "race/car/RaceCarTypes.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornPlayerControls.h"
#include "race/setup/RaceSetupTypes.h"
#include "race/track/RaceTrackTypes.h"
#include "support/RaceTypes.h"

namespace vorn::testing {

constexpr float kGroundHalfSize = 4000.0f;  // m
constexpr float kStartZ = -3800.0f;         // m

inline void RegisterAllTypes() {
  test::RegisterRaceTypes();
  engine::Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
}

/// One car on the flat ground, settled on its springs, in neutral with the brakes off.
class CarScene {
 public:
  explicit CarScene(const std::string& templatePath, engine::Vector3 start = {0.0f, 0.3f, kStartZ}) {
    RegisterAllTypes();
    scene.FlatMesh("Ground", kGroundHalfSize, 80);
    car = engine::Instantiate(scene.world, engine::TemplateRef{templatePath}, start, engine::Quaternion::Identity());
    if (car) {
      input = car->GetComponent<VornCarControllInput>();
      drivetrain = car->GetComponent<VornDrivetrain>();
      body = car->GetComponent<engine::Rigidbody>();
      // The tests drive the input adapter themselves, also when they make the car human-driven.
      if (auto* controls = car->GetComponent<VornPlayerControls>()) {
        controls->controlType = ControlType::External;
      }
    }
    scene.Simulate(1.0f);
  }

  bool valid() const { return car && input && drivetrain && body; }
  /// Speed along the heading (km/h).
  float ForwardKmh() const { return drivetrain->forwardSpeed() * 3.6f; }
  void Simulate(float seconds) { scene.Simulate(seconds); }
  void Steps(int steps) { scene.Steps(steps); }

  /// Full throttle from the current state in first gear; seconds until `kmh` (forward), or -1.
  float TimeTo(float kmh, float limitSeconds) {
    for (float t = 0.0f; t < limitSeconds; t += engine::testing::kStep) {
      if (ForwardKmh() >= kmh) return t;
      scene.Steps(1);
    }
    return -1.0f;
  }

  engine::testing::PhysicsScene scene;
  engine::GameObject* car = nullptr;
  VornCarControllInput* input = nullptr;
  VornDrivetrain* drivetrain = nullptr;
  engine::Rigidbody* body = nullptr;
};

}  // namespace vorn::testing
