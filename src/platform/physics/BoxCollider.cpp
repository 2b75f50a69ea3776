/*
 * Registers the box's fields and packs its local center and edge lengths into a ColliderShape,
 * leaving the object's scale to be applied by the shape's user.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/data/ComponentRegistry.h"

namespace engine {

void BoxCollider::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<BoxCollider>("BoxCollider")
      .Field<bool>("isTrigger", &BoxCollider::isTrigger)
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Box;
  shape.center = center;
  shape.size = size;
  return shape;
}

}  // namespace engine
