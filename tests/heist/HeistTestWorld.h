/*
 * Gives each heist test a fresh world with physics and navigation services, and points the profile
 * store at a temporary folder. Tests derive from the fixture, place ground, floors or cars with
 * the builders, then advance time through Run, which turns seconds into whole frames. The builders
 * only create objects: a floor becomes walkable once the navigation service has built its mesh,
 * and a car gets its driving script from the test that wants one. Member order matters, because
 * later members are built from earlier ones and destroyed before them.
 */
#pragma once
// Small worlds for the heist tests: physics on the 0.02 s step, a navigation service, a profile in
// a temporary folder, and builders for a four-wheeled police car and a flat floor.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshService.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace vorn::heist_test {

constexpr float kStep = 0.02f;  ///< s, one frame and one fixed step

// Borrowed pointers to objects the world created. Holders must not delete them or use them after
// the world has gone.
struct CarParts {
  engine::GameObject* root = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::WheelCollider* fl = nullptr;
  engine::WheelCollider* fr = nullptr;
  engine::WheelCollider* rl = nullptr;
  engine::WheelCollider* rr = nullptr;
  engine::GameObject* models[4] = {};  ///< FL, FR, RL, RR
};

class HeistWorld : public ::testing::Test {
 protected:
  // world_ is declared before the two references, so it already exists when the services are added
  // to it here.
  HeistWorld() : physics_(world_.AddService<engine::PhysicsWorld>(engine::PhysicsSettings())),
                 navigation_(world_.AddService<engine::NavMeshService>()) {}
  void SetUp() override { engine::ProfileStore::CloseDefault(); }
  // The world is shut down before the store closes, and both happen while the folder and the
  // environment variable still exist, since members are destroyed after TearDown.
  void TearDown() override {
    world_.Shutdown();
    engine::ProfileStore::CloseDefault();
  }

  // Adding 0.5 before truncating rounds to the nearest frame: 1.9 s gives 95 frames even if the
  // float quotient falls just under 95.
  void Run(float seconds) { world_.RunFrames(static_cast<int>(seconds / kStep + 0.5f), kStep); }

  engine::GameObject& Ground(float halfSize = 300.0f) {
    engine::GameObject& ground = world_.CreateGameObject("Ground");
    // The box is 1 m thick and centred at -0.5, so its top face lies at y = 0.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>()->size = {halfSize * 2, 1, halfSize * 2};
    return ground;
  }

  /// A 1500 kg car at `position` facing `yaw` degrees, its wheels' models as children of the wheels.
  CarParts Car(const std::string& name, engine::Vector3 position, float yaw = 0.0f) {
    CarParts car;
    car.root = &world_.CreateGameObject(name);
    car.root->transform().SetPosition(position);
    car.root->transform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
    auto* box = car.root->AddComponent<engine::BoxCollider>();
    box->center = {0, 0.7f, 0};
    box->size = {1.8f, 0.8f, 4.4f};
    car.body = car.root->AddComponent<engine::Rigidbody>();
    car.body->mass = 1500;
    const engine::Vector3 spots[4] = {{-0.8f, 0.45f, 1.4f}, {0.8f, 0.45f, 1.4f}, {-0.8f, 0.45f, -1.4f}, {0.8f, 0.45f, -1.4f}};
    engine::WheelCollider** slots[4] = {&car.fl, &car.fr, &car.rl, &car.rr};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
      engine::GameObject& wheel = world_.CreateGameObject(names[i]);
      wheel.transform().SetParent(&car.root->transform(), false);
      wheel.transform().SetLocalPosition(spots[i]);
      auto* collider = wheel.AddComponent<engine::WheelCollider>();
      collider->radius = 0.35f;
      collider->suspensionDistance = 0.2f;
      *slots[i] = collider;
      engine::GameObject& model = world_.CreateGameObject("Model");
      model.transform().SetParent(&wheel.transform(), false);
      car.models[i] = &model;
    }
    return car;
  }

  /// A flat walkable sizeX x sizeZ floor centred at `centre`.
  void Floor(engine::Vector3 centre, float sizeX, float sizeZ) {
    engine::GameObject& object = world_.CreateGameObject("Floor");
    object.transform().SetPosition(centre);
    auto* source = object.AddComponent<engine::NavMeshSource>();
    const float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
    source->vertices = {{-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}};
    // The triangles share the diagonal 0-2 and run in the same sense, so the cross product of
    // their edges points up for both.
    source->indices = {0, 1, 2, 0, 2, 3};
  }

  test::TempDirectory profileDir_;
  test::ScopedEnvironmentVariable profile_{"VORN_PROFILE_DIR", profileDir_.Path().string()};
  engine::LogCapture log_{true};
  engine::World world_{engine::WorldSettings{7}};
  engine::PhysicsWorld& physics_;
  engine::NavMeshService& navigation_;
};

}  // namespace vorn::heist_test
