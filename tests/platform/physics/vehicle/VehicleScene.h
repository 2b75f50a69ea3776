#pragma once
// A platform car built in code (one body, four wheel colliders, the vehicle controller with its
// default engine and gearbox) on a large flat triangle mesh, with the fixed step of 0.02 s. The car
// starts near the -z end of the ground facing +z, so it has kilometres to run. Components added by
// `addParts` join the car before it becomes active, so their fields are set before creation, as a
// template would set them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/physics/PhysicsScene.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/vehicle/VehicleController.h"

namespace engine::testing {

constexpr float kVehicleGroundHalfSize = 4000.0f;  // m
constexpr float kVehicleStartZ = -3800.0f;         // m

class VehicleScene {
 public:
  explicit VehicleScene(const std::function<void(GameObject& car)>& addParts = {}) {
    VehicleController::SetMobileControlsEnabled(false);
    VehicleController::SetMobileSteeringMode(0);
    scene.FlatMesh("Ground", kVehicleGroundHalfSize, 80);
    car = &scene.world.CreateGameObject("Car");
    car->SetActive(false);
    car->transform().SetPosition({0.0f, 0.35f, kVehicleStartZ});
    GameObject& shell = scene.world.CreateGameObject("Shell");
    shell.transform().SetParent(&car->transform(), false);
    BoxCollider* box = shell.AddComponent<BoxCollider>();
    box->center = {0.0f, 0.6f, 0.0f};
    box->size = {1.8f, 0.75f, 4.2f};
    body = car->AddComponent<Rigidbody>();
    body->mass = 1500.0f;
    body->airDrag = 0.68f;
    body->SetCenterOfMass({0.0f, 0.3f, 0.0f});
    const Vector3 mounts[4] = {{-0.8f, 0.43f, 1.25f}, {0.8f, 0.43f, 1.25f}, {-0.8f, 0.43f, -1.25f}, {0.8f, 0.43f, -1.25f}};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
      GameObject& w = scene.world.CreateGameObject(names[i]);
      w.transform().SetParent(&car->transform(), false);
      w.transform().SetLocalPosition(mounts[i]);
      WheelCollider* collider = w.AddComponent<WheelCollider>();
      collider->mass = 22.0f;
      collider->radius = 0.33f;
      collider->suspensionDistance = 0.2f;
      collider->suspensionSpring = {37900.0f, 2640.0f, 0.5f};
      collider->forwardFriction = {0.12f, 1.0f, 0.8f, 0.75f, 1.0f};
      collider->sidewaysFriction = {0.15f, 1.0f, 0.5f, 0.8f, 1.0f};
      wheels[i] = collider;
    }
    controller = car->AddComponent<VehicleController>();
    controller->externalControl = true;
    if (addParts) addParts(*car);
    car->SetActive(true);
    scene.Simulate(1.0f);  // settle on the springs
  }

  void Simulate(float seconds) { scene.Simulate(seconds); }
  void Steps(int steps) { scene.Steps(steps); }
  float ForwardKmh() const { return controller->forwardSpeed() * 3.6f; }

  PhysicsScene scene;
  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  WheelCollider* wheels[4] = {};  ///< front left, front right, rear left, rear right
  VehicleController* controller = nullptr;
};

}  // namespace engine::testing
