/*
 * Registers the capsule's fields and packs them, still unscaled, into a ColliderShape.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

void CapsuleCollider::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<CapsuleCollider>("CapsuleCollider")
      .Field<bool>("isTrigger", &CapsuleCollider::isTrigger)
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.center = center;
  shape.radius = radius;
  shape.height = height;
  // An axis outside 0..2 becomes 1, so 3 yields a capsule along y; the value must stay a valid
  // Vector3 index because Collider::bounds() uses it as one.
  shape.direction = (direction >= 0 && direction <= 2) ? direction : 1;
  return shape;
}

}  // namespace engine
