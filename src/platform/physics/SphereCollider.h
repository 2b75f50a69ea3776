#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class ComponentRegistry;

class SphereCollider final : public Collider {
 public:
  static void Register(ComponentRegistry& registry);

  Vector3 center;        ///< local offset (m)
  float radius = 0.5f;   ///< m, scaled by the largest axis of the object's scale

  ColliderShape Shape() const override;
};

}  // namespace engine
