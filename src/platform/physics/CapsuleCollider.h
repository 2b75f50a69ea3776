#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class ComponentRegistry;

class CapsuleCollider final : public Collider {
 public:
  static void Register(ComponentRegistry& registry);

  Vector3 center;        ///< local offset (m)
  float radius = 0.5f;   ///< m
  float height = 2.0f;   ///< m, end to end including both caps (at least 2·radius)
  int direction = 1;     ///< axis of the capsule: 0 x, 1 y, 2 z

  ColliderShape Shape() const override;
};

}  // namespace engine
