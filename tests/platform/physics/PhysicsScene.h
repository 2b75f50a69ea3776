#pragma once
// A tiny physics scene built in code: a world with the physics service, a fixed
// step of 0.02 s, and helpers for the objects the physics tests need.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/math/MathPrinters.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

namespace engine::testing {

constexpr float kStep = 0.02f;

class PhysicsScene {
 public:
  PhysicsScene() : physics(world.AddService<PhysicsWorld>(PhysicsSettings())) {}

  /// Runs whole fixed steps: one frame of kStep each.
  void Simulate(float seconds) { world.RunFrames(static_cast<int>(seconds / kStep + 0.5f), kStep); }
  void Steps(int steps) { world.RunFrames(steps, kStep); }

  /// An empty object at position.
  GameObject& Placed(const std::string& name, Vector3 position) {
    GameObject& object = world.CreateGameObject(name);
    object.transform().SetPosition(position);
    return object;
  }

  GameObject& StaticBox(const std::string& name, Vector3 position, Vector3 size) {
    GameObject& object = Placed(name, position);
    object.AddComponent<BoxCollider>()->size = size;
    return object;
  }

  Rigidbody& DynamicBox(const std::string& name, Vector3 position, Vector3 size, float mass) {
    return AddBody(StaticBox(name, position, size), mass);
  }

  Rigidbody& DynamicSphere(const std::string& name, Vector3 position, float radius, float mass) {
    GameObject& object = Placed(name, position);
    object.AddComponent<SphereCollider>()->radius = radius;
    return AddBody(object, mass);
  }

  /// A sphere body that stays where it is put until something moves it (no gravity).
  Rigidbody& FloatingSphere(const std::string& name, Vector3 position, float radius, float mass) {
    Rigidbody& body = DynamicSphere(name, position, radius, mass);
    body.useGravity = false;
    return body;
  }

  BoxCollider& TriggerBox(const std::string& name, Vector3 position, Vector3 size) {
    BoxCollider* box = Placed(name, position).AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return *box;
  }

  /// A flat square of triangles at height y, `cells` squares a side.
  GameObject& FlatMesh(const std::string& name, float halfSize, int cells, float y = 0.0f) {
    GameObject& object = world.CreateGameObject(name);
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    const float cell = 2.0f * halfSize / static_cast<float>(cells);
    for (int z = 0; z <= cells; ++z) {
      for (int x = 0; x <= cells; ++x) {
        vertices.push_back({-halfSize + x * cell, y, -halfSize + z * cell});
      }
    }
    for (int z = 0; z < cells; ++z) {
      for (int x = 0; x < cells; ++x) {
        const int i = z * (cells + 1) + x;
        indices.insert(indices.end(), {i, i + cells + 1, i + 1, i + 1, i + cells + 1, i + cells + 2});
      }
    }
    object.AddComponent<MeshCollider>()->SetMesh(std::move(vertices), std::move(indices));
    return object;
  }

  World world;
  PhysicsWorld& physics;

 private:
  static Rigidbody& AddBody(GameObject& object, float mass) {
    Rigidbody* body = object.AddComponent<Rigidbody>();
    body->mass = mass;
    return *body;
  }
};

/// Records every trigger and collision hook its object receives.
class EventRecorder : public Component {
 public:
  struct Entry {
    std::string kind;   ///< "enter", "exit" or "collision"
    std::string other;  ///< name of the other collider's object
    std::string otherTag;
    Vector3 impulse;
    Vector3 relativeVelocity;
    long long step;
  };
  std::vector<Entry> entries;

  void OnTriggerEnter(Collider& other) override { Add("enter", other.gameObject().name(), other.gameObject().tag()); }
  void OnTriggerExit(Collider& other) override { Add("exit", other.gameObject().name(), other.gameObject().tag()); }
  void OnCollisionEnter(const Collision& collision) override {
    Add("collision", collision.collider->gameObject().name(), collision.tag());
    entries.back().impulse = collision.impulse;
    entries.back().relativeVelocity = collision.relativeVelocity;
  }
  int Count(const std::string& kind) const {
    int n = 0;
    for (const Entry& e : entries) n += e.kind == kind ? 1 : 0;
    return n;
  }

 private:
  void Add(const std::string& kind, const std::string& other, const std::string& tag) {
    const PhysicsWorld* physics = world().GetService<PhysicsWorld>();
    entries.push_back({kind, other, tag, {}, {}, physics ? physics->stepCount() : -1});
  }
};

}  // namespace engine::testing
