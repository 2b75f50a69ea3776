#pragma once
// What each Bullet object of the physics world stands for, and the conversions between the
// engine's math types and Bullet's. Private to the physics world's sources.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Handle.h"

namespace engine {

namespace physics_detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }
/// An unrotated frame at point: the ends of a ray handed to btCollisionWorld::rayTestSingle.
inline btTransform FrameAt(const btVector3& point) {
  btTransform frame;
  frame.setIdentity();
  frame.setOrigin(point);
  return frame;
}

inline Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

inline constexpr float kAirDensity = 1.225f;       // kg/m³ at sea level
inline constexpr float kMaxQueryDistance = 1.0e5f;  // m; longer rays are cut here
inline constexpr float kTouchDistance = 0.01f;      // m; contact points closer than this count as touching
inline constexpr int kMaxContactsPerEvent = 4;

inline uint64_t Pack(ObjectId id) { return (static_cast<uint64_t>(id.slot) << 32) | id.generation; }

}  // namespace physics_detail

struct PhysicsBodyRecord;
struct WheelGroundCache;
struct ColliderRecord;

/// What a Bullet collision object stands for (its user pointer).
struct ObjectTag {
  enum class Kind { Body, Static, Trigger };
  Kind kind = Kind::Static;
  PhysicsBodyRecord* body = nullptr;   ///< Body
  ColliderRecord* single = nullptr;  ///< Static and Trigger
  int layer = 0;
  bool boxStale = true;  ///< moved or rebuilt since its broadphase box was last refreshed
};

/// One child of a body's compound, as built.
struct CompoundChild {
  Collider* collider = nullptr;
  ObjectId id;
  ColliderShape shape;
  Vector3 scale;
  Vector3 localPosition;  ///< body frame (unscaled)
  Quaternion localRotation;
  /// Same collider, shape and placement. The placement is gathered from world poses every step, so
  /// rounding moves it by a few ulps while the car drives; that must not rebuild the compound.
  bool operator==(const CompoundChild& o) const {
    return collider == o.collider && id == o.id && shape == o.shape && scale == o.scale &&
           localPosition == o.localPosition && localRotation == o.localRotation;
  }
  bool SamePlacement(const CompoundChild& o) const {
    constexpr float kPositionTolerance = 1e-4f;  // m
    constexpr float kScaleTolerance = 1e-5f;     // relative
    constexpr float kRotationDotTolerance = 1e-7f;  // 1 - |cos(half angle)|, about 0.05 degrees
    const float scaleSize = std::max(1.0f, std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}));
    return collider == o.collider && shape == o.shape &&
           (scale - o.scale).SqrMagnitude() <= kScaleTolerance * kScaleTolerance * scaleSize * scaleSize &&
           (localPosition - o.localPosition).SqrMagnitude() <= kPositionTolerance * kPositionTolerance &&
           std::abs(Quaternion::Dot(localRotation, o.localRotation)) >= 1.0f - kRotationDotTolerance;
  }
};

struct ColliderRecord {
  Collider* collider = nullptr;
  ObjectId id;
  // Static or trigger object (a collider inside a body's compound has none).
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> triangles;
  std::unique_ptr<btCollisionObject> object;
  ObjectTag tag;
  ColliderShape builtShape;
  Vector3 builtScale;
  Vector3 lastPosition;
  Quaternion lastRotation;
  bool builtAsTrigger = false;
  Rigidbody* owner = nullptr;  ///< body whose compound holds it (nullptr: static or trigger)
  bool warnedTriangles = false;
  // When the last structure pass synced its own object (Transform::ChangeClock() then), so an
  // unchanged static collider or trigger is passed over.
  uint64_t syncedAt = 0;
  bool synced = false;
};

inline bool SamePlacements(const std::vector<CompoundChild>& a, const std::vector<CompoundChild>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (!a[i].SamePlacement(b[i])) {
      return false;
    }
  }
  return true;
}

struct PhysicsBodyRecord {
  Rigidbody* body = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  std::vector<std::unique_ptr<btTriangleMesh>> childMeshes;
  std::vector<CompoundChild> children;   ///< index = compound child index
  std::vector<CompoundChild> requested;  ///< what the compound was built from (children minus failures)
  std::vector<CompoundChild> wanted;     ///< gathered each step
  std::vector<CompoundChild> massFrom;   ///< children the mass properties below were computed from
  float massFor = -1.0f;
  bool massWithCenter = false;
  Vector3 massCenterGiven;
  Vector3 massCenter;
  Vector3 massInertia;
  float builtMass = 0.0f;
  Vector3 builtInertia;
  std::unique_ptr<btRigidBody> rigid;
  ObjectTag tag;
  bool inWorld = false;
  bool builtKinematic = false;
  /// Kinematic with no shape (a weight a car carries): it touches nothing, so it sleeps in Bullet
  /// and its box is never refreshed.
  bool TouchesNothing() const { return builtKinematic && children.empty(); }
  Vector3 builtCenterOfMass;
  Vector3 lastPosition;
  Quaternion lastRotation;
  btTransform preStep;
  Vector3 preStepVelocity;
  int wheelCount = 0;
  Vector3 wheelCenter;  ///< world centre of mass while the wheels run (m)
  WheelGroundCache* groundCache = nullptr;  ///< its wheels' (in PhysicsWorld::Impl::groundCaches)
  bool neverSleeps = false;
  // The compound's bounding sphere (body frame, m): a function of the compound alone, so taken
  // once per build.
  bool boundingSphereKnown = false;
  btVector3 boundingSphereCenter;
  btScalar boundingSphereRadius = 0.0f;
};

/// One event waiting for delivery after the step.
struct PendingEvent {
  enum class Type { TriggerEnter, TriggerExit, CollisionEnter };
  Type type;
  Handle<Collider> a;  ///< trigger for trigger events
  Handle<Collider> b;
  Vector3 impulseOnA;      ///< N·s
  Vector3 velocityA, velocityB;  ///< m/s at the start of the step
  struct Contact {
    Vector3 point;
    Vector3 normalTowardsA;
    float separation;
  };
  std::vector<Contact> contacts;
};

}  // namespace engine
