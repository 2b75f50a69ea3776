#pragma once
// The physics world's state behind PhysicsWorld: the Bullet world, the records of every body and
// collider, the pair sets of the last step and the events waiting for delivery. Its passes live in
// the files named at each group below. Private to the physics world's sources.

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/detail/BulletRecords.h"
#include "platform/physics/detail/QueryCallbacks.h"
#include "platform/physics/detail/WheelGroundCache.h"
#include "platform/scene/Transform.h"

namespace engine {

using namespace physics_detail;

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
  LayerPairFilter pairFilter;

  std::array<uint32_t, PhysicsSettings::kLayerCount> collisionMasks{};
  bool matrixChanged = false;
  Vector3 gravity;

  std::vector<std::unique_ptr<PhysicsBodyRecord>> bodies;      ///< registration order
  std::vector<std::unique_ptr<ColliderRecord>> colliders;      ///< registration order
  std::unordered_map<const Collider*, ColliderRecord*> colliderLookup;
  std::vector<WheelCollider*> wheels;                          ///< registration order
  /// By the body the wheels carry (a car's four wheels share one), or by the wheel without one.
  std::unordered_map<const void*, WheelGroundCache> groundCaches;
  BodyGrid bodyGrid;  ///< for rays outside the wheels' part of a step
  bool wheelsRunning = false;  ///< the bodies' boxes stay as they are until the wheels are done
  StaticGatherer staticGatherer;
  RayCollector groundRay;
  uint64_t staticVersion = 0;  ///< changes whenever a static (non-trigger) collision object changes
  bool anyTrigger = false;

  using PairKey = std::pair<uint64_t, uint64_t>;
  // Pair sets as sorted vectors: each step builds the new set in the spare vector and swaps, so the
  // storage is kept and a step allocates nothing for them.
  std::vector<PairKey> triggerPairs;   ///< overlapping after the last step (sorted)
  std::vector<PairKey> contactPairs;   ///< touching after the last step (sorted)
  std::vector<PairKey> nowPairs;       ///< being built this step
  std::vector<std::pair<PairKey, size_t>> freshContacts;  ///< new contact pair -> index in pending
  std::vector<std::pair<Handle<Collider>, Handle<Collider>>> triggerPairList;  ///< same, in discovery order
  std::vector<std::pair<Handle<Collider>, Handle<Collider>>> nowPairList;
  std::vector<std::pair<Collider*, Collider*>> foundTriggerPairs;
  std::vector<ColliderRecord*> triggerRecords;  ///< triggers in the world this step, registration order
  bool bodyLeavesTaken = false;
  btAlignedObjectArray<btDbvtVolume> bodyLeaves;  ///< the bodies' broadphase leaves after the step
  std::vector<const PhysicsBodyRecord*> bodyLeafOwners;
  std::vector<PendingEvent> pending;

  Impl() {
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
    pairFilter.masks = &collisionMasks;
    dynamics->getPairCache()->setOverlapFilterCallback(&pairFilter);
    // The step's own box refresh skips objects at rest (see UpdateBoxes).
    dynamics->setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (auto& body : bodies) {
      if (body->inWorld) {
        dynamics->removeRigidBody(body->rigid.get());
      }
      if (body->body) {
        body->body->record_ = nullptr;
      }
    }
    for (auto& record : colliders) {
      if (record->object) {
        dynamics->removeCollisionObject(record->object.get());
      }
    }
  }

  // ---- small helpers of every pass ----

  static void PoseOf(const Collider& collider, const ColliderShape& shape, Vector3& position, Quaternion& rotation) {
    const Transform& t = collider.transform();
    position = t.TransformPoint(shape.center);
    rotation = t.rotation();
  }

  Rigidbody* OwnerOf(const Collider& collider) const {
    Rigidbody* body = collider.attachedRigidbody();
    return body && body->record_ ? body : nullptr;
  }

  /// Whether a broadphase box test of `bounds` would hand over the object: the tree walk visits
  /// exactly the leaves whose (grown) volume meets the box.
  static bool LeafMeets(const btCollisionObject& object, const btDbvtVolume& bounds) {
    const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
    return proxy && proxy->leaf && Intersect(proxy->leaf->volume, bounds);
  }

  static bool Contains(const std::vector<PairKey>& sorted, const PairKey& key) {
    return std::binary_search(sorted.begin(), sorted.end(), key);
  }

  static Vector3 VelocityOf(const btCollisionObject* object) {
    const ObjectTag* tag = TagOf(object);
    return tag && tag->kind == ObjectTag::Kind::Body ? tag->body->preStepVelocity : Vector3::Zero();
  }

  // ---- shapes and mass properties (ShapeBuilding.cpp) ----

  /// Builds a Bullet shape; scale is baked into the dimensions.
  std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, Vector3 scale, bool allowTriangles,
                                              std::unique_ptr<btTriangleMesh>& meshOut, const std::string& owner,
                                              bool& warnedTriangles) const;

  /// Volume (m³), centre offset in the shape's frame and unit-mass inertia diagonal of a child.
  static void ChildMassProperties(const CompoundChild& child, float& volume, Vector3& inertiaPerKg);

  /// Shape centre of a child in the body frame (meshes: centre of their box).
  static Vector3 ChildCenter(const CompoundChild& child);

  /// Centre of mass and inertia diagonal (body axes) from the children, their mass shared by volume.
  static void ComputeMassProperties(const std::vector<CompoundChild>& children, float mass, Vector3& center,
                                    Vector3& inertia);

  Vector3 WantedCenterOfMass(const PhysicsBodyRecord& record, float mass, Vector3& inertia) const;

  // ---- the scene into Bullet and back (SceneSync.cpp) ----

  void RemoveColliderObject(ColliderRecord& record);

  /// A trigger on a body moves every step and stays awake; one standing on its own (a lap gate, a pit
  /// box) sleeps like a static collider. A box moved by code is marked stale and refreshed either way.
  static void FollowBodyAwake(ColliderRecord& record);

  /// Static collider or trigger: its own collision object, rebuilt when its shape changed.
  void SyncOwnObject(ColliderRecord& record, const ColliderShape& shape, bool trigger);

  /// Picks up new, removed, re-parented and changed colliders; rebuilds compounds that changed.
  void SyncStructure();

  void SyncBodyShape(PhysicsBodyRecord& record);

  /// Broadphase boxes of everything but the sleeping static colliders, before the wheels and after
  /// the step. A track has hundreds of static colliders; their boxes change only when code moves
  /// them, and then SyncOwnObject refreshes them. Refreshed unchanged boxes kept the static
  /// colliders among the broadphase's moving objects; left alone they settle into its fixed tree,
  /// which changes the order contacts are found and solved in (so races differ in detail from
  /// before, equally deterministic). Bodies fallen asleep during a step still get their final box
  /// here, which the step's own refresh (active objects only) would leave out.
  /// Before the wheels only the objects moved or rebuilt since the last refresh need it (the
  /// others would get the box they have); the order stays the world's either way.
  void UpdateBoxes(bool onlyStale);

  /// A new broadphase proxy (layer or collision matrix changed) starts with a box without the
  /// contact margin: refreshed at once for sleeping static colliders, at the next pass for the rest.
  void RefreshProxy(btCollisionObject* object);

  /// Transform moves by code, move targets, mass, constraints, gravity and sleeping into Bullet.
  void SyncBodiesIn();

  /// Buffered velocities, forces and impulses; drag and air drag.
  void ApplyForces(float dt);

  /// Poses and velocities of the bodies back into the components.
  void WriteBack();

  // ---- trigger overlaps and new contacts (EventCollection.cpp) ----

  /// Whether a contact test of a trigger that only reports bodies could find anything: it starts
  /// with a broadphase box test of the trigger's box, and only bodies pass its filter. With no
  /// body's leaf in that box (the usual case: no car at the gate) the test would find nothing.
  bool AnyBodyMeets(const btCollisionObject& trigger, const PhysicsBodyRecord* ignored);

  /// Trigger pairs overlapping now: exact shape tests, plus a sweep of each moving body.
  void CollectTriggers(std::vector<std::pair<Collider*, Collider*>>& pairs);

  void CollectEvents();

  // ---- the wheels' ground cache (WheelGroundCache.cpp) ----

  void BuildBodyGrid();

  /// The ground cache of a wheel: shared by the wheels of one body, else the wheel's own.
  WheelGroundCache& GroundCacheFor(const WheelCollider& wheel, const Rigidbody* ignored);

  /// Gathers the static geometry around the ray from..to again unless the cache still holds it
  /// (same static colliders, same layers, the ray inside its box).
  void RefreshGroundCache(WheelGroundCache& cache, const btVector3& from, const btVector3& to, int layerMask,
                          const Rigidbody* ignored);

  /// The ray against the cache's static geometry, tested the way the full ray test tests it.
  static void CastAgainstCachedStatics(WheelGroundCache& cache, const btVector3& from, const btVector3& to,
                                       RayCollector& collector);

  /// Bodies whose broadphase box may meet the ray's box [low, high] (indices in bodies, ascending).
  const std::vector<int>& BodiesNearRay(WheelGroundCache& cache, const btVector3& low, const btVector3& high,
                                        long long step);
};

}  // namespace engine
