#pragma once
// Base of every collider. A collider on an object with a Rigidbody (or below one
// in the tree, down to the next body) is part of that body's compound shape;
// without a body it is static. A trigger collider has no contact response: it
// reports OnTriggerEnter / OnTriggerExit to both objects instead.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct PhysicsMeshData;

/// The geometry a collider asks the physics service to build, in its object's local frame.
struct ColliderShape {
  enum class Kind { None, Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
  Kind kind = Kind::None;
  Vector3 center;        ///< local offset of the shape (m)
  Vector3 size;          ///< box edge lengths (m)
  float radius = 0.0f;   ///< sphere and capsule (m)
  float height = 0.0f;   ///< capsule end to end, caps included (m)
  int direction = 1;     ///< capsule axis: 0 x, 1 y, 2 z
  std::shared_ptr<const PhysicsMeshData> mesh;

  bool operator==(const ColliderShape& other) const {
    return kind == other.kind && center == other.center && size == other.size && radius == other.radius &&
           height == other.height && direction == other.direction && mesh == other.mesh;
  }
};

class Collider : public Component {
 public:
  ~Collider() override;

  /// No contact response: overlaps raise trigger events.
  bool isTrigger = false;

  /// The body this collider belongs to, or nullptr when it is static.
  Rigidbody* attachedRigidbody() const {
    return bodyLookedUpAt_ == world().HierarchyVersion() ? body_ : LookUpBody();
  }
  /// World-space bounding box.
  Bounds bounds() const;

  /// The shape to build. Kind::None builds nothing (wheels).
  virtual ColliderShape Shape() const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  Rigidbody* LookUpBody() const;
  PhysicsWorld* physics_ = nullptr;
  // The body found by the last lookup, made at hierarchy version bodyLookedUpAt_; it holds while no
  // object between this collider and its root changed. The physics step asks for it per collider
  // and per wheel every step.
  mutable Rigidbody* body_ = nullptr;
  mutable uint64_t bodyLookedUpAt_ = ~uint64_t{0};
};

}  // namespace engine
