/*
 * Registers the sphere's serialised fields and describes the sphere as a ColliderShape built from
 * their current values.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/data/ComponentRegistry.h"

namespace engine {

void SphereCollider::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<SphereCollider>("SphereCollider")
      .Field<bool>("isTrigger", &SphereCollider::isTrigger)
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
}

// Centre and radius go out in local units; the object's scale is not applied here.
ColliderShape SphereCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  shape.center = center;
  shape.radius = radius;
  return shape;
}

}  // namespace engine
