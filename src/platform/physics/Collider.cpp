/*
 * Ties a collider to the physics world while it is enabled, finds the Rigidbody it belongs to, and
 * computes its world-space box. The derived class supplies an unscaled local ColliderShape through
 * Shape(), and the object's Transform places it. The body lookup is cached and repeated only after
 * a change between the collider and its root.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsMeshData.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace engine {

Collider::~Collider() = default;

Rigidbody* Collider::LookUpBody() const {
  const uint64_t version = world().HierarchyVersion();
  // Something changed somewhere (a brake light switched on): look again only when it was on the
  // way from this collider to its root.
  bool chainUnchanged = bodyLookedUpAt_ != ~uint64_t{0};
  // A body found at version 40 is kept while every object up to the root last changed at 40 or
  // before; a change at 42 forces a new search. A null result is cached the same way.
  for (const Transform* t = &transform(); t && chainUnchanged; t = t->parent()) {
    chainUnchanged = t->gameObject().treeChangedAt() <= bodyLookedUpAt_;
  }
  if (!chainUnchanged) {
    body_ = gameObject().GetComponentInParent<Rigidbody>();
  }
  bodyLookedUpAt_ = version;
  return body_;
}

namespace {

/// Local box around the shape (before the object's scale).
Bounds LocalBounds(const ColliderShape& shape) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      return Bounds(shape.center, shape.size);
    case ColliderShape::Kind::Sphere:
      return Bounds(shape.center, Vector3::One() * (2.0f * shape.radius));
    case ColliderShape::Kind::Capsule: {
      Vector3 size = Vector3::One() * (2.0f * shape.radius);
      // The caps alone span the diameter: radius 0.5 with height 0.4 still gives 1.0 along the
      // axis.
      size[shape.direction] = std::max(shape.height, 2.0f * shape.radius);
      return Bounds(shape.center, size);
    }
    case ColliderShape::Kind::ConvexMesh:
    case ColliderShape::Kind::TriangleMesh: {
      Bounds box(shape.center, Vector3::Zero());
      if (shape.mesh && !shape.mesh->vertices.empty()) {
        box = Bounds(shape.mesh->vertices.front(), Vector3::Zero());
        for (const Vector3& v : shape.mesh->vertices) {
          box.Encapsulate(v);
        }
      }
      return box;
    }
    case ColliderShape::Kind::None:
      break;
  }
  return Bounds(shape.center, Vector3::Zero());
}

}  // namespace

Bounds Collider::bounds() const {
  const ColliderShape shape = Shape();
  const Transform& t = transform();
  if (shape.kind == ColliderShape::Kind::Sphere) {
    const Vector3 scale = t.lossyScale();
    // The largest axis scale keeps the sphere round: radius 0.5 under scale (1, -3, 2) gives edges
    // of 3.
    const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return Bounds(t.TransformPoint(shape.center), Vector3::One() * (2.0f * shape.radius * s));
  }
  const Bounds local = LocalBounds(shape);
  const Vector3 min = local.Min();
  const Vector3 max = local.Max();
  Bounds world(t.TransformPoint(min), Vector3::Zero());
  for (int corner = 1; corner < 8; ++corner) {
    // Each bit picks min or max on one axis, so corner 5 is max x, min y, max z; all eight are
    // needed because rotation can make any of them the extreme.
    const Vector3 p{(corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z};
    world.Encapsulate(t.TransformPoint(p));
  }
  return world;
}

void Collider::OnEnable() {
  physics_ = world().GetService<PhysicsWorld>();
  if (physics_) {
    physics_->AddCollider(*this);
  }
}

void Collider::OnDisable() {
  if (physics_) {
    physics_->RemoveCollider(*this);
  }
  physics_ = nullptr;
}

}  // namespace engine
