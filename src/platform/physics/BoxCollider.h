#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class ComponentRegistry;

class BoxCollider final : public Collider {
 public:
  static void Register(ComponentRegistry& registry);

  Vector3 center;                                   ///< local offset (m)
  Vector3 size{1.0f, 1.0f, 1.0f};                   ///< local edge lengths (m), scaled by the object

  ColliderShape Shape() const override;
};

}  // namespace engine
