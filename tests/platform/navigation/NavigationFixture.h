#pragma once
// A world with a navigation service and helpers that lay flat walkable floors.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshService.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/scene/World.h"

namespace engine::test_navigation {

/// A horizontal sizeX by sizeZ metre floor centred on the object's origin.
inline NavMeshSource& AddFloor(World& world, const std::string& name, Vector3 center, float sizeX, float sizeZ,
                               int area = 0) {
  GameObject& object = world.CreateGameObject(name);
  object.transform().SetPosition(center);
  auto* source = object.AddComponent<NavMeshSource>();
  const float hx = sizeX * 0.5f;
  const float hz = sizeZ * 0.5f;
  source->vertices = {{-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}};
  source->indices = {0, 1, 2, 0, 2, 3};
  source->area = area;
  return *source;
}

class NavigationTest : public ::testing::Test {
 protected:
  explicit NavigationTest(uint32_t seed = 1)
      : world_(WorldSettings{seed}), service_(world_.AddService<NavMeshService>()) {}

  /// A 20 x 20 m floor at the origin, built.
  void BuildSquare() {
    AddFloor(world_, "Floor", Vector3::Zero(), 20.0f, 20.0f);
    ASSERT_TRUE(service_.Build(world_));
  }

  static constexpr float kFrame = 1.0f / 60.0f;  // seconds

  LogCapture log_{true};
  World world_;
  NavMeshService& service_;
};

}  // namespace engine::test_navigation
