#include "platform/physics/PhysicsWorld.h"

// ---------------------------------------------------------------------------
// The physics service on Bullet. Sections:
//   1. conversions and records (what each Bullet object stands for)
//   2. filters and query callbacks (layers, triggers, ignored bodies)
//   3. shapes and mass properties
//   4. registration
//   5. the step: structure, bodies in, wheels, forces, step, poses out
//   6. events: trigger overlaps and sweeps, new contacts, delivery
//   7. queries (and the wheels' ground rays with their cache of nearby static geometry)
// Bullet objects never leave this file. Triggers are plain collision objects
// without contact response in the SensorTrigger group: the broadphase filter
// keeps them out of every contact pair, and their overlaps are tested shape
// against shape after each step (so no ghost-pair callback is needed).
// ---------------------------------------------------------------------------

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsMeshData.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/World.h"

namespace engine {

// ===== 1. conversions and records =====

namespace {

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

constexpr float kAirDensity = 1.225f;       // kg/m³ at sea level
constexpr float kMaxQueryDistance = 1.0e5f;  // m; longer rays are cut here
constexpr float kTouchDistance = 0.01f;      // m; contact points closer than this count as touching
constexpr int kMaxContactsPerEvent = 4;

uint64_t Pack(ObjectId id) { return (static_cast<uint64_t>(id.slot) << 32) | id.generation; }

}  // namespace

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

bool SamePlacements(const std::vector<CompoundChild>& a, const std::vector<CompoundChild>& b) {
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

// ===== 2. filters and query callbacks =====

namespace {

const ObjectTag* TagOf(const btCollisionObject* object) {
  return object ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
}

bool InMask(int layerMask, int layer) { return (static_cast<uint32_t>(layerMask) >> layer) & 1u; }

/// The collider a contact or hit on `object` belongs to (childIndex for compounds), or nullptr.
Collider* ResolveCollider(const btCollisionObject* object, int childIndex) {
  const ObjectTag* tag = TagOf(object);
  if (!tag) {
    return nullptr;
  }
  if (tag->kind != ObjectTag::Kind::Body) {
    Collider* c = tag->single ? tag->single->collider : nullptr;
    return c && Object::Resolve(tag->single->id) == c ? c : nullptr;
  }
  const auto& children = tag->body->children;
  if (children.empty()) {
    return nullptr;
  }
  if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) {
    childIndex = 0;  // a contact with the only child reports no index
  }
  const CompoundChild& child = children[childIndex];
  return Object::Resolve(child.id) == child.collider ? child.collider : nullptr;
}

/// Which objects a query may see.
struct QueryFilter {
  int layerMask = LayerMask::kAllLayers;
  bool hitTriggers = false;
  bool onlyTriggers = false;
  bool onlyBodies = false;  ///< skip static colliders before the narrow phase
  const PhysicsBodyRecord* ignoredBody = nullptr;
  const btCollisionObject* ignoredObject = nullptr;

  bool AcceptObject(const btCollisionObject* object) const {
    const ObjectTag* tag = TagOf(object);
    if (!tag || object == ignoredObject) {
      return false;
    }
    const bool trigger = tag->kind == ObjectTag::Kind::Trigger;
    if ((trigger && !hitTriggers) || (!trigger && onlyTriggers)) {
      return false;
    }
    if (onlyBodies && tag->kind != ObjectTag::Kind::Body) {
      return false;
    }
    if (tag->kind == ObjectTag::Kind::Body) {
      return tag->body != ignoredBody;  // children are checked one by one
    }
    return InMask(layerMask, tag->layer);
  }
  bool AcceptCollider(const Collider* collider) const {
    return collider && InMask(layerMask, collider->gameObject().layer());
  }
};

struct RayCollector : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  bool collectAll = false;
  struct Hit {
    Collider* collider;
    btVector3 normal;
    float fraction;
  };
  std::vector<Hit> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const ObjectTag* tag = TagOf(result.m_collisionObject);
    Collider* collider = ResolveCollider(result.m_collisionObject, tag && tag->kind == ObjectTag::Kind::Body ? child : -1);
    if (!filter.AcceptCollider(collider)) {
      return m_closestHitFraction;
    }
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (collectAll) {
      hits.push_back({collider, normal, result.m_hitFraction});
      m_collisionObject = result.m_collisionObject;
      return m_closestHitFraction;
    }
    if (result.m_hitFraction <= m_closestHitFraction) {
      m_closestHitFraction = result.m_hitFraction;
      m_collisionObject = result.m_collisionObject;
      hits.assign(1, {collider, normal, result.m_hitFraction});
    }
    return m_closestHitFraction;
  }
};

/// A ray against cached triangles of one static mesh, reporting hits exactly as Bullet's own
/// triangle-mesh ray test does (same local ray, same per-triangle test, same hit record).
struct CachedTriangleRay : btTriangleRaycastCallback {
  RayCollector* collector;
  const btCollisionObject* object;
  CachedTriangleRay(const btVector3& from, const btVector3& to, RayCollector* c, const btCollisionObject* o)
      : btTriangleRaycastCallback(from, to, c->m_flags), collector(c), object(o) {}
  btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId, int triangleIndex) override {
    btCollisionWorld::LocalShapeInfo shapeInfo;
    shapeInfo.m_shapePart = partId;
    shapeInfo.m_triangleIndex = triangleIndex;
    const btVector3 hitNormalWorld = object->getWorldTransform().getBasis() * hitNormalLocal;
    btCollisionWorld::LocalRayResult result(object, &shapeInfo, hitNormalWorld, hitFraction);
    return collector->addSingleResult(result, true);
  }
};

/// Gathers a mesh's triangles inside a box, in the mesh's tree order.
struct TriangleGatherer : btTriangleCallback {
  std::vector<btVector3>* vertices;
  std::vector<int>* parts;
  std::vector<int>* indices;
  void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
    vertices->push_back(triangle[0]);
    vertices->push_back(triangle[1]);
    vertices->push_back(triangle[2]);
    parts->push_back(partId);
    indices->push_back(triangleIndex);
  }
};

/// Colliders touching a query object (trigger overlaps, sphere overlaps).
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* self = nullptr;
  std::vector<Collider*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int /*part0*/, int index0,
                           const btCollisionObjectWrapper* wrap1, int /*part1*/, int index1) override {
    if (point.getDistance() > 0.0f) {
      return 0.0f;
    }
    const bool selfIsFirst = wrap0->getCollisionObject() == self;
    const btCollisionObject* other = selfIsFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
    const ObjectTag* tag = TagOf(other);
    const int index = selfIsFirst ? index1 : index0;
    Collider* collider = ResolveCollider(other, tag && tag->kind == ObjectTag::Kind::Body ? index : -1);
    if (filter.AcceptCollider(collider) && std::find(found.begin(), found.end(), collider) == found.end()) {
      found.push_back(collider);
    }
    return 0.0f;
  }
};

/// Static collision objects whose broadphase box meets a box.
struct StaticGatherer : btBroadphaseAabbCallback {
  QueryFilter filter;
  std::vector<btCollisionObject*> found;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const ObjectTag* tag = TagOf(object);
    if (tag && tag->kind == ObjectTag::Kind::Static && filter.AcceptObject(object)) {
      found.push_back(object);
    }
    return true;
  }
};

/// Triggers a moving shape passes through during a step.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  std::vector<Collider*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool /*normalInWorldSpace*/) override {
    Collider* collider = ResolveCollider(result.m_hitCollisionObject, -1);
    if (filter.AcceptCollider(collider) && std::find(found.begin(), found.end(), collider) == found.end()) {
      found.push_back(collider);
    }
    return m_closestHitFraction;  // keep going: every trigger on the way counts
  }
};

}  // namespace

/// Keeps triggers out of contact pairs and applies the layer collision matrix.
struct LayerPairFilter : btOverlapFilterCallback {
  const std::array<uint32_t, PhysicsSettings::kLayerCount>* masks = nullptr;

  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
      return false;
    }
    const ObjectTag* ta = TagOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const ObjectTag* tb = TagOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    if (!ta || !tb || ta->kind == ObjectTag::Kind::Trigger || tb->kind == ObjectTag::Kind::Trigger) {
      return false;
    }
    return ((*masks)[ta->layer] >> tb->layer) & 1u;
  }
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

/// The static geometry around one wheel's suspension ray: every static collider whose box meets
/// the cache box, and of each triangle mesh among them the triangles inside it. While the ray lies
/// inside the box (less a margin) and no static collider changed, any static hit of the ray is on
/// one of these, so the ray needs neither the broadphase's static tree nor the mesh's own tree.
struct WheelGroundCache {
  struct Mesh {
    const btCollisionObject* object = nullptr;
    btTransform toLocal;  ///< world to mesh frame (a static object keeps its pose while the cache holds)
    std::vector<btVector3> vertices;  ///< three per triangle, mesh frame (scaled)
    std::vector<btVector3> boxes;     ///< two per triangle: its box, padded past the test's edge tolerance
    std::vector<int> parts;
    std::vector<int> indices;
    // The triangles bucketed by a grid over the mesh frame's x and z, so a ray looks only at the
    // triangles of the cells its box covers; each cell lists its triangles in gathering order.
    btScalar gridX = 0.0f, gridZ = 0.0f;  ///< corner of cell (0, 0), mesh frame (m)
    int cellsX = 0, cellsZ = 0;
    std::vector<int> cellStart;  ///< cellsX * cellsZ + 1 offsets into cellTriangles
    std::vector<int> cellTriangles;
    std::vector<int> scratch;    ///< triangles of a ray covering several cells

    static constexpr btScalar kCell = 4.0f;  // m
    static constexpr int kMaxCellsPerAxis = 64;
    int CellX(btScalar x) const { return Cell((x - gridX) / kCell, cellsX); }
    int CellZ(btScalar z) const { return Cell((z - gridZ) / kCell, cellsZ); }
    /// Cell of a coordinate in cells, clamped into the grid (a NaN lands in cell 0).
    static int Cell(btScalar v, int count) {
      if (!(v >= 0.0f)) return 0;
      return v >= static_cast<btScalar>(count) ? count - 1 : static_cast<int>(v);
    }

    /// Buckets the gathered triangles over the gathering box [low, high] (mesh frame); parts of
    /// triangles reaching past it fall into its edge cells.
    void BuildGrid(const btVector3& low, const btVector3& high) {
      const size_t count = parts.size();
      gridX = low.x();
      gridZ = low.z();
      cellsX = Cell((high.x() - low.x()) / kCell, kMaxCellsPerAxis - 1) + 1;
      cellsZ = Cell((high.z() - low.z()) / kCell, kMaxCellsPerAxis - 1) + 1;
      cellStart.assign(static_cast<size_t>(cellsX * cellsZ) + 1, 0);
      for (int pass = 0; pass < 2; ++pass) {  // count, then fill
        for (size_t i = 0; i < count; ++i) {
          const int x0 = CellX(boxes[2 * i].x()), x1 = CellX(boxes[2 * i + 1].x());
          const int z0 = CellZ(boxes[2 * i].z()), z1 = CellZ(boxes[2 * i + 1].z());
          for (int x = x0; x <= x1; ++x) {
            for (int z = z0; z <= z1; ++z) {
              const size_t cell = static_cast<size_t>(x * cellsZ + z);
              if (pass == 0) {
                ++cellStart[cell + 1];
              } else {
                cellTriangles[static_cast<size_t>(scratch[cell]++)] = static_cast<int>(i);
              }
            }
          }
        }
        if (pass == 0) {
          for (size_t cell = 1; cell < cellStart.size(); ++cell) cellStart[cell] += cellStart[cell - 1];
          cellTriangles.resize(static_cast<size_t>(cellStart.back()));
          scratch.assign(cellStart.begin(), cellStart.end() - 1);
        }
      }
    }
  };
  uint64_t staticVersion = ~uint64_t{0};
  int layerMask = 0;
  btVector3 inner[2];  ///< box the ray must stay inside (world, m)
  std::vector<Mesh> meshes;  ///< the first meshCount are in use; the rest keep their memory for the next gathering
  size_t meshCount = 0;
  std::vector<btCollisionObject*> others;  ///< static primitives and convex meshes
  // The bodies whose broadphase box meets the inner box during the wheels of step bodiesForStep
  // (indices in Impl::bodies, ascending): any body a ray inside that box can meet is among them.
  std::vector<int> bodies;
  long long bodiesForStep = -1;
};

/// The bodies' broadphase boxes bucketed by a grid over x and z, so a wheel's ray cast outside the
/// step looks only at the bodies near it instead of walking the broadphase trees. Built at the first
/// such ray after a step, from the boxes of the last refresh. (During the step each ground cache
/// lists the bodies near it instead.)
struct BodyGrid {
  static constexpr float kCell = 8.0f;  // m, about a car's length and a half
  struct Entry {
    uint64_t cell;
    int body;  ///< index in Impl::bodies
    bool operator<(const Entry& o) const { return cell < o.cell || (cell == o.cell && body < o.body); }
  };
  bool valid = false;
  std::vector<Entry> entries;  ///< sorted by cell
  std::vector<int> candidates;

  static int CellOf(float v) { return static_cast<int>(std::floor(v / kCell)); }
  static uint64_t Key(int x, int z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }
  /// Bodies whose box meets [low, high] (indices, ascending, each once).
  const std::vector<int>& Near(const btVector3& low, const btVector3& high) {
    candidates.clear();
    const int x0 = CellOf(low.x()), x1 = CellOf(high.x());
    const int z0 = CellOf(low.z()), z1 = CellOf(high.z());
    for (int x = x0; x <= x1; ++x) {
      for (int z = z0; z <= z1; ++z) {
        const uint64_t key = Key(x, z);
        auto it = std::lower_bound(entries.begin(), entries.end(), key,
                                   [](const Entry& e, uint64_t k) { return e.cell < k; });
        for (; it != entries.end() && it->cell == key; ++it) {
          candidates.push_back(it->body);
        }
      }
    }
    if (x0 != x1 || z0 != z1) {
      // One cell's run is ascending already; several may repeat a body.
      std::sort(candidates.begin(), candidates.end());
      candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    }
    return candidates;
  }
};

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

  // ---- 3. shapes and mass properties ----

  /// Builds a Bullet shape; scale is baked into the dimensions.
  std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, Vector3 scale, bool allowTriangles,
                                              std::unique_ptr<btTriangleMesh>& meshOut, const std::string& owner,
                                              bool& warnedTriangles) const {
    scale = Abs(scale);
    switch (s.kind) {
      case ColliderShape::Kind::Box: {
        const Vector3 half = Abs(Vector3::Scale(s.size, scale)) * 0.5f;
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        const float smallest = std::min({half.x, half.y, half.z});
        box->setMargin(std::min(0.04f, std::max(0.001f, smallest * 0.2f)));
        return box;
      }
      case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z}));
      case ColliderShape::Kind::Capsule: {
        const int axis = s.direction;
        const float radialScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float r = std::fabs(s.radius) * radialScale;
        const float length = std::max(0.0f, std::fabs(s.height) * scale[axis] - 2.0f * r);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, length);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, length);
        return std::make_unique<btCapsuleShape>(r, length);
      }
      case ColliderShape::Kind::TriangleMesh:
        if (allowTriangles) {
          meshOut = std::make_unique<btTriangleMesh>(true, false);
          const auto& v = s.mesh->vertices;
          const auto& idx = s.mesh->indices;
          for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            meshOut->addTriangle(ToBt(Vector3::Scale(v[idx[i]], scale)), ToBt(Vector3::Scale(v[idx[i + 1]], scale)),
                                 ToBt(Vector3::Scale(v[idx[i + 2]], scale)), false);
          }
          if (meshOut->getNumTriangles() > 0) {
            return std::make_unique<btBvhTriangleMeshShape>(meshOut.get(), true);
          }
          meshOut.reset();
          return nullptr;
        }
        if (!warnedTriangles) {
          Log::Warning("MeshCollider on \"" + owner +
                       "\": a moving body cannot use a triangle mesh; its convex hull is used instead.");
          warnedTriangles = true;
        }
        [[fallthrough]];
      case ColliderShape::Kind::ConvexMesh: {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : s.mesh->vertices) {
          hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
        }
        hull->recalcLocalAabb();
        return hull;
      }
      case ColliderShape::Kind::None:
        break;
    }
    return nullptr;
  }

  /// Volume (m³), centre offset in the shape's frame and unit-mass inertia diagonal of a child.
  static void ChildMassProperties(const CompoundChild& child, float& volume, Vector3& inertiaPerKg) {
    const Vector3 scale = Abs(child.scale);
    Vector3 size;  // box the inertia is taken from
    switch (child.shape.kind) {
      case ColliderShape::Kind::Box:
        size = Abs(Vector3::Scale(child.shape.size, scale));
        volume = size.x * size.y * size.z;
        break;
      case ColliderShape::Kind::Sphere: {
        const float r = std::fabs(child.shape.radius) * std::max({scale.x, scale.y, scale.z});
        volume = 4.0f / 3.0f * 3.14159265f * r * r * r;
        inertiaPerKg = Vector3::One() * (0.4f * r * r);
        return;
      }
      case ColliderShape::Kind::Capsule: {
        const int axis = child.shape.direction;
        const float r = std::fabs(child.shape.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float h = std::max(std::fabs(child.shape.height) * scale[axis], 2.0f * r);
        volume = 3.14159265f * r * r * (h - 2.0f * r) + 4.0f / 3.0f * 3.14159265f * r * r * r;
        // Solid cylinder of the full length: close enough for a capsule.
        inertiaPerKg = Vector3::One() * ((3.0f * r * r + h * h) / 12.0f);
        inertiaPerKg[axis] = 0.5f * r * r;
        return;
      }
      case ColliderShape::Kind::ConvexMesh:
      case ColliderShape::Kind::TriangleMesh: {
        Vector3 min = Vector3::Zero(), max = Vector3::Zero();
        if (child.shape.mesh && !child.shape.mesh->vertices.empty()) {
          min = max = Vector3::Scale(child.shape.mesh->vertices.front(), scale);
          for (const Vector3& v : child.shape.mesh->vertices) {
            min = Vector3::Min(min, Vector3::Scale(v, scale));
            max = Vector3::Max(max, Vector3::Scale(v, scale));
          }
        }
        size = max - min;
        volume = size.x * size.y * size.z;
        break;
      }
      case ColliderShape::Kind::None:
        volume = 0.0f;
        return;
    }
    inertiaPerKg = {(size.y * size.y + size.z * size.z) / 12.0f, (size.x * size.x + size.z * size.z) / 12.0f,
                    (size.x * size.x + size.y * size.y) / 12.0f};
  }

  /// Shape centre of a child in the body frame (meshes: centre of their box).
  static Vector3 ChildCenter(const CompoundChild& child) {
    if ((child.shape.kind == ColliderShape::Kind::ConvexMesh || child.shape.kind == ColliderShape::Kind::TriangleMesh) &&
        child.shape.mesh && !child.shape.mesh->vertices.empty()) {
      Vector3 min = Vector3::Scale(child.shape.mesh->vertices.front(), Abs(child.scale)), max = min;
      for (const Vector3& v : child.shape.mesh->vertices) {
        min = Vector3::Min(min, Vector3::Scale(v, Abs(child.scale)));
        max = Vector3::Max(max, Vector3::Scale(v, Abs(child.scale)));
      }
      return child.localPosition + child.localRotation * ((min + max) * 0.5f);
    }
    return child.localPosition;
  }

  /// Centre of mass and inertia diagonal (body axes) from the children, their mass shared by volume.
  static void ComputeMassProperties(const std::vector<CompoundChild>& children, float mass, Vector3& center,
                                    Vector3& inertia) {
    // A body has a few children: their figures stay on the stack.
    constexpr size_t kOnStack = 8;
    float volumesOnStack[kOnStack] = {};
    Vector3 perKgOnStack[kOnStack] = {};
    std::vector<float> volumesOnHeap;
    std::vector<Vector3> perKgOnHeap;
    float* volumes = volumesOnStack;
    Vector3* perKg = perKgOnStack;
    if (children.size() > kOnStack) {
      volumesOnHeap.resize(children.size());
      perKgOnHeap.resize(children.size());
      volumes = volumesOnHeap.data();
      perKg = perKgOnHeap.data();
    }
    float total = 0.0f;
    Vector3 weighted;
    for (size_t i = 0; i < children.size(); ++i) {
      ChildMassProperties(children[i], volumes[i], perKg[i]);
      total += volumes[i];
      weighted += ChildCenter(children[i]) * volumes[i];
    }
    if (total <= 0.0f) {
      center = Vector3::Zero();
      inertia = Vector3::One() * (0.4f * mass);  // a solid ball of 1 m radius
      return;
    }
    center = weighted / total;
    inertia = Vector3::Zero();
    for (size_t i = 0; i < children.size(); ++i) {
      const float m = mass * volumes[i] / total;
      // Diagonal of R·D·Rᵀ: products of inertia are left out.
      for (int k = 0; k < 3; ++k) {
        Vector3 axis;
        axis[k] = 1.0f;
        const Vector3 column = children[i].localRotation * axis;
        inertia += Vector3{column.x * column.x, column.y * column.y, column.z * column.z} * (perKg[i][k] * m);
      }
      const Vector3 d = ChildCenter(children[i]) - center;
      const float d2 = d.SqrMagnitude();
      inertia += Vector3{d2 - d.x * d.x, d2 - d.y * d.y, d2 - d.z * d.z} * m;
    }
  }

  // ---- 5. the step ----

  static void PoseOf(const Collider& collider, const ColliderShape& shape, Vector3& position, Quaternion& rotation) {
    const Transform& t = collider.transform();
    position = t.TransformPoint(shape.center);
    rotation = t.rotation();
  }

  Rigidbody* OwnerOf(const Collider& collider) const {
    Rigidbody* body = collider.attachedRigidbody();
    return body && body->record_ ? body : nullptr;
  }

  void RemoveColliderObject(ColliderRecord& record) {
    if (record.object) {
      if (!record.builtAsTrigger) ++staticVersion;
      dynamics->removeCollisionObject(record.object.get());
      record.object.reset();
    }
    record.shape.reset();
    record.triangles.reset();
  }

  /// A trigger on a body moves every step and stays awake; one standing on its own (a lap gate, a pit
  /// box) sleeps like a static collider. A box moved by code is marked stale and refreshed either way.
  static void FollowBodyAwake(ColliderRecord& record) {
    const int wanted = record.owner ? ACTIVE_TAG : ISLAND_SLEEPING;
    if (record.object->getActivationState() != wanted) {
      record.object->forceActivationState(wanted);
      record.tag.boxStale = true;
    }
  }

  /// Static collider or trigger: its own collision object, rebuilt when its shape changed.
  void SyncOwnObject(ColliderRecord& record, const ColliderShape& shape, bool trigger) {
    const Collider& c = *record.collider;
    const Vector3 scale = c.transform().lossyScale();
    if (record.object && (record.builtAsTrigger != trigger || !(record.builtShape == shape) || record.builtScale != scale)) {
      RemoveColliderObject(record);
    }
    Vector3 position;
    Quaternion rotation;
    PoseOf(c, shape, position, rotation);
    if (!record.object) {
      record.shape = MakeShape(shape, scale, true, record.triangles, c.name(), record.warnedTriangles);
      record.builtShape = shape;
      record.builtScale = scale;
      record.builtAsTrigger = trigger;
      if (!record.shape) {
        return;
      }
      record.object = std::make_unique<btCollisionObject>();
      record.object->setCollisionShape(record.shape.get());
      record.object->setWorldTransform(ToBt(position, rotation));
      record.object->setFriction(0.6f);
      // Asleep, as Bullet keeps static bodies, so neither UpdateBoxes nor the step refreshes its
      // unchanged box and the broadphase keeps it in its fixed tree. Triggers that follow a body
      // stay awake (see FollowBodyAwake).
      if (!trigger || !record.owner) {
        record.object->setActivationState(ISLAND_SLEEPING);
      }
      record.tag.kind = trigger ? ObjectTag::Kind::Trigger : ObjectTag::Kind::Static;
      record.tag.single = &record;
      record.tag.layer = c.gameObject().layer();
      record.object->setUserPointer(&record.tag);
      if (trigger) {
        record.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
        dynamics->addCollisionObject(record.object.get(), btBroadphaseProxy::SensorTrigger, 0);
        record.tag.boxStale = true;
      } else {
        record.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        dynamics->addCollisionObject(record.object.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        ++staticVersion;
      }
      if (!trigger) {
        // The box as a step's refresh makes it (with the contact margin).
        dynamics->updateSingleAabb(record.object.get());
      }
      record.lastPosition = position;
      record.lastRotation = rotation;
      return;
    }
    if (position != record.lastPosition || rotation != record.lastRotation) {
      record.object->setWorldTransform(ToBt(position, rotation));
      if (!trigger) {
        dynamics->updateSingleAabb(record.object.get());
        ++staticVersion;
      } else {
        record.tag.boxStale = true;
      }
      record.lastPosition = position;
      record.lastRotation = rotation;
    }
    const int layer = c.gameObject().layer();
    if (layer != record.tag.layer) {
      record.tag.layer = layer;
      RefreshProxy(record.object.get());
      if (!trigger) ++staticVersion;
    }
  }

  /// Picks up new, removed, re-parented and changed colliders; rebuilds compounds that changed.
  void SyncStructure() {
    for (auto& body : bodies) {
      body->wanted.clear();
      body->wheelCount = 0;
    }
    anyTrigger = false;
    const uint64_t now = Transform::ChangeClock();
    for (auto& recordPtr : colliders) {
      ColliderRecord& record = *recordPtr;
      const Collider& c = *record.collider;
      const ColliderShape shape = c.Shape();
      Rigidbody* owner = OwnerOf(c);
      if (shape.kind == ColliderShape::Kind::None) {
        RemoveColliderObject(record);
        record.owner = nullptr;
        continue;
      }
      if (c.isTrigger) {
        anyTrigger = true;
      }
      if (owner && !c.isTrigger) {
        RemoveColliderObject(record);
        record.owner = owner;
        // Gathered from world poses every step, as it always was: reusing an unchanged placement
        // (it only wobbles by rounding) keeps the body's inertia from being set again each step,
        // and races measurably differ then (about twice the contacts in a 3-lap race).
        CompoundChild child;
        child.collider = record.collider;
        child.id = record.id;
        child.shape = shape;
        child.scale = c.transform().lossyScale();
        Vector3 position;
        Quaternion rotation;
        PoseOf(c, shape, position, rotation);
        const Transform& bt = owner->transform();
        const Quaternion inverse = bt.InverseRotation();
        child.localPosition = inverse * (position - bt.position());
        child.localRotation = inverse * rotation;
        owner->record_->wanted.push_back(std::move(child));
        record.synced = false;
        continue;
      }
      record.owner = owner;  // a trigger remembers its body for the sweep and events
      if (record.object && record.builtAsTrigger) {
        FollowBodyAwake(record);
      }
      const bool unchanged = record.synced && record.object && record.builtAsTrigger == c.isTrigger &&
                             record.tag.layer == c.gameObject().layer() && record.builtShape == shape &&
                             c.transform().UnchangedSince(record.syncedAt);
      if (!unchanged) {
        SyncOwnObject(record, shape, c.isTrigger);
      }
      record.synced = true;
      record.syncedAt = now;
    }
    for (WheelCollider* wheel : wheels) {
      if (Rigidbody* owner = OwnerOf(*wheel)) {
        ++owner->record_->wheelCount;
      }
    }
    for (auto& body : bodies) {
      SyncBodyShape(*body);
    }
    if (matrixChanged) {
      matrixChanged = false;
      btCollisionObjectArray& objects = dynamics->getCollisionObjectArray();
      for (int i = 0; i < objects.size(); ++i) {
        RefreshProxy(objects[i]);
      }
    }
  }

  Vector3 WantedCenterOfMass(const PhysicsBodyRecord& record, float mass, Vector3& inertia) const {
    Vector3 center;
    ComputeMassProperties(record.wanted, mass, center, inertia);
    const Rigidbody& body = *record.body;
    if (body.hasCenterOfMass_) {
      // Inertia about a chosen centre: shift the computed one (parallel axes).
      const Vector3 d = body.centerOfMass_ - center;
      const float d2 = d.SqrMagnitude();
      inertia += Vector3{d2 - d.x * d.x, d2 - d.y * d.y, d2 - d.z * d.z} * mass;
      center = body.centerOfMass_;
    }
    return center;
  }

  void SyncBodyShape(PhysicsBodyRecord& record) {
    Rigidbody& body = *record.body;
    const float mass = std::max(body.mass, 1e-6f);
    // Mass properties are a function of the children, the mass and a chosen centre: computed again
    // only when one of them changed.
    if (record.massFor != mass || record.massWithCenter != body.hasCenterOfMass_ ||
        (body.hasCenterOfMass_ && record.massCenterGiven != body.centerOfMass_) || record.massFrom != record.wanted) {
      record.massCenterGiven = body.centerOfMass_;
      record.massCenter = WantedCenterOfMass(record, mass, record.massInertia);
      record.massFor = mass;
      record.massWithCenter = body.hasCenterOfMass_;
      record.massFrom = record.wanted;
    }
    Vector3 inertia = record.massInertia;
    const Vector3 center = record.massCenter;
    if (!body.hasInertiaTensor_) {
      body.inertiaTensor_ = inertia;
    }
    if (!body.hasCenterOfMass_) {
      body.centerOfMass_ = center;
    }
    const bool kinematic = body.isKinematic;
    const bool rebuild = !record.rigid || !SamePlacements(record.requested, record.wanted) ||
                         (record.builtCenterOfMass - center).SqrMagnitude() > 1e-8f ||
                         record.builtKinematic != kinematic;
    const Transform& t = body.transform();
    if (rebuild) {
      if (record.inWorld) {
        dynamics->removeRigidBody(record.rigid.get());
        record.inWorld = false;
      }
      auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(record.wanted.size()));
      std::vector<std::unique_ptr<btCollisionShape>> shapes;
      std::vector<std::unique_ptr<btTriangleMesh>> meshes;
      std::vector<CompoundChild> built;
      float smallestHalf = 1e30f;
      for (const CompoundChild& child : record.wanted) {
        std::unique_ptr<btTriangleMesh> mesh;
        ColliderRecord* cr = colliderLookup.at(child.collider);
        auto shape = MakeShape(child.shape, child.scale, kinematic, mesh, child.collider->name(), cr->warnedTriangles);
        if (!shape) {
          continue;
        }
        compound->addChildShape(ToBt(child.localPosition - center, child.localRotation), shape.get());
        btVector3 min, max;
        shape->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 half = (max - min) * 0.5f;
        smallestHalf = std::min({smallestHalf, half.x(), half.y(), half.z()});
        shapes.push_back(std::move(shape));
        if (mesh) meshes.push_back(std::move(mesh));
        built.push_back(child);
      }
      btVector3 localInertia = ToBt(body.inertiaTensor_);
      if (!record.rigid) {
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, compound.get(),
                                                      kinematic ? btVector3(0, 0, 0) : localInertia);
        info.m_friction = 0.6f;
        record.rigid = std::make_unique<btRigidBody>(info);
        record.tag.kind = ObjectTag::Kind::Body;
        record.tag.body = &record;
        record.rigid->setUserPointer(&record.tag);
        record.rigid->setLinearVelocity(ToBt(body.velocity_));
        record.rigid->setAngularVelocity(ToBt(body.angularVelocity_));
      } else {
        record.rigid->setCollisionShape(compound.get());
      }
      record.compound = std::move(compound);
      record.boundingSphereKnown = false;
      record.childShapes = std::move(shapes);
      record.childMeshes = std::move(meshes);
      record.requested = record.wanted;
      record.children = std::move(built);  // children that built no shape are left out of the indices
      record.builtCenterOfMass = center;
      record.builtKinematic = kinematic;
      record.builtMass = kinematic ? 0.0f : mass;
      record.builtInertia = body.inertiaTensor_;
      const btTransform pose = ToBt(t.position() + t.rotation() * center, t.rotation());
      record.rigid->setCenterOfMassTransform(pose);
      record.rigid->setInterpolationWorldTransform(pose);
      record.lastPosition = t.position();
      record.lastRotation = t.rotation();
      int flags = record.rigid->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
      if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Asleep when it touches nothing (see TouchesNothing); with shapes awake for what it pushes.
        record.rigid->forceActivationState(record.TouchesNothing() ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
      } else {
        record.rigid->forceActivationState(ACTIVE_TAG);
      }
      record.rigid->setCollisionFlags(flags);
      record.rigid->setFlags(record.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      record.rigid->setDamping(0.0f, 0.0f);
      if (!kinematic && smallestHalf < 1e29f) {
        record.rigid->setCcdMotionThreshold(smallestHalf);
        record.rigid->setCcdSweptSphereRadius(smallestHalf * 0.8f);
      }
      record.tag.layer = body.gameObject().layer();
      dynamics->addRigidBody(record.rigid.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      record.tag.boxStale = true;
      record.inWorld = true;
      record.neverSleeps = false;
    }
    const int layer = body.gameObject().layer();
    if (layer != record.tag.layer) {
      record.tag.layer = layer;
      RefreshProxy(record.rigid.get());
    }
  }

  /// Broadphase boxes of everything but the sleeping static colliders, before the wheels and after
  /// the step. A track has hundreds of static colliders; their boxes change only when code moves
  /// them, and then SyncOwnObject refreshes them. Refreshed unchanged boxes kept the static
  /// colliders among the broadphase's moving objects; left alone they settle into its fixed tree,
  /// which changes the order contacts are found and solved in (so races differ in detail from
  /// before, equally deterministic). Bodies fallen asleep during a step still get their final box
  /// here, which the step's own refresh (active objects only) would leave out.
  /// Before the wheels only the objects moved or rebuilt since the last refresh need it (the
  /// others would get the box they have); the order stays the world's either way.
  void UpdateBoxes(bool onlyStale) {
    btCollisionObjectArray& objects = dynamics->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      btCollisionObject* object = objects[i];
      auto* tag = static_cast<ObjectTag*>(object->getUserPointer());
      const bool stale = !tag || tag->boxStale;
      if (stale || (!onlyStale && (object->getActivationState() != ISLAND_SLEEPING || !object->isStaticObject()))) {
        dynamics->updateSingleAabb(object);
        if (tag) tag->boxStale = false;
      }
    }
  }

  /// A new broadphase proxy (layer or collision matrix changed) starts with a box without the
  /// contact margin: refreshed at once for sleeping static colliders, at the next pass for the rest.
  void RefreshProxy(btCollisionObject* object) {
    dynamics->refreshBroadphaseProxy(object);
    if (auto* tag = static_cast<ObjectTag*>(object->getUserPointer())) {
      tag->boxStale = true;
    }
  }

  void BuildBodyGrid() {
    bodyGrid.entries.clear();
    for (size_t i = 0; i < bodies.size(); ++i) {
      const PhysicsBodyRecord& record = *bodies[i];
      if (!record.inWorld || !record.rigid->getBroadphaseHandle()) continue;
      const btBroadphaseProxy* proxy = record.rigid->getBroadphaseHandle();
      for (int x = BodyGrid::CellOf(proxy->m_aabbMin.x()); x <= BodyGrid::CellOf(proxy->m_aabbMax.x()); ++x) {
        for (int z = BodyGrid::CellOf(proxy->m_aabbMin.z()); z <= BodyGrid::CellOf(proxy->m_aabbMax.z()); ++z) {
          bodyGrid.entries.push_back({BodyGrid::Key(x, z), static_cast<int>(i)});
        }
      }
    }
    std::sort(bodyGrid.entries.begin(), bodyGrid.entries.end());
    bodyGrid.valid = true;
  }

  /// Transform moves by code, move targets, mass, constraints, gravity and sleeping into Bullet.
  void SyncBodiesIn() {
    for (auto& recordPtr : bodies) {
      PhysicsBodyRecord& record = *recordPtr;
      Rigidbody& body = *record.body;
      btRigidBody& rigid = *record.rigid;
      const Transform& t = body.transform();
      Vector3 position = t.position();
      Quaternion rotation = t.rotation();
      bool moved = position != record.lastPosition || rotation != record.lastRotation;
      if (body.hasMovePosition_ || body.hasMoveRotation_) {
        if (body.hasMovePosition_) position = body.movePosition_;
        if (body.hasMoveRotation_) rotation = body.moveRotation_;
        body.hasMovePosition_ = body.hasMoveRotation_ = false;
        body.transform().SetPositionAndRotation(position, rotation);
        position = t.position();
        rotation = t.rotation();
        moved = true;
      }
      if (moved) {
        rigid.setCenterOfMassTransform(ToBt(position + rotation * record.builtCenterOfMass, rotation));
        record.lastPosition = position;
        record.lastRotation = rotation;
        if (!record.TouchesNothing()) {
          record.tag.boxStale = true;
          rigid.activate(true);
        }
      }
      if (!record.builtKinematic) {
        const float mass = std::max(body.mass, 1e-6f);
        if (record.builtMass != mass || record.builtInertia != body.inertiaTensor_) {
          rigid.setMassProps(mass, ToBt(body.inertiaTensor_));
          rigid.updateInertiaTensor();
          record.builtMass = mass;
          record.builtInertia = body.inertiaTensor_;
        }
      }
      const auto c = body.constraints;
      using RC = RigidbodyConstraints;
      rigid.setLinearFactor(btVector3(HasConstraint(c, RC::FreezePositionX) ? 0.0f : 1.0f,
                                      HasConstraint(c, RC::FreezePositionY) ? 0.0f : 1.0f,
                                      HasConstraint(c, RC::FreezePositionZ) ? 0.0f : 1.0f));
      rigid.setAngularFactor(btVector3(HasConstraint(c, RC::FreezeRotationX) ? 0.0f : 1.0f,
                                       HasConstraint(c, RC::FreezeRotationY) ? 0.0f : 1.0f,
                                       HasConstraint(c, RC::FreezeRotationZ) ? 0.0f : 1.0f));
      rigid.setGravity(body.useGravity && !record.builtKinematic ? ToBt(gravity) : btVector3(0, 0, 0));

      const bool wheels = record.wheelCount > 0;
      if (!record.builtKinematic && wheels != record.neverSleeps) {
        rigid.forceActivationState(wheels ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        record.neverSleeps = wheels;
      }
      if (body.sleepRequested_ && !wheels && !record.builtKinematic) {
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        rigid.setActivationState(ISLAND_SLEEPING);
      } else if (body.wakeRequested_) {
        rigid.activate(true);
      }
      body.sleepRequested_ = body.wakeRequested_ = false;
    }
  }

  /// Buffered velocities, forces and impulses; drag and air drag.
  void ApplyForces(float dt) {
    for (auto& recordPtr : bodies) {
      PhysicsBodyRecord& record = *recordPtr;
      Rigidbody& body = *record.body;
      btRigidBody& rigid = *record.rigid;
      if (!record.builtKinematic) {
        if (body.velocityChanged_) {
          rigid.setLinearVelocity(ToBt(body.velocity_) * rigid.getLinearFactor());
        }
        if (body.angularVelocityChanged_) {
          rigid.setAngularVelocity(ToBt(body.angularVelocity_) * rigid.getAngularFactor());
        }
        // Drag as a fraction of the velocity lost per step.
        rigid.setLinearVelocity(rigid.getLinearVelocity() * std::clamp(1.0f - body.drag * dt, 0.0f, 1.0f));
        rigid.setAngularVelocity(rigid.getAngularVelocity() * std::clamp(1.0f - body.angularDrag * dt, 0.0f, 1.0f));
        if (body.airDrag > 0.0f) {
          const btVector3 v = rigid.getLinearVelocity();
          rigid.applyCentralForce(-v * (0.5f * kAirDensity * body.airDrag * v.length()));
        }
        rigid.applyCentralForce(ToBt(body.pendingForce_));
        rigid.applyTorque(ToBt(body.pendingTorque_));
        rigid.applyCentralImpulse(ToBt(body.pendingImpulse_));
        rigid.applyTorqueImpulse(ToBt(body.pendingTorqueImpulse_));
      }
      body.velocityChanged_ = body.angularVelocityChanged_ = false;
      body.pendingForce_ = body.pendingTorque_ = body.pendingImpulse_ = body.pendingTorqueImpulse_ = Vector3::Zero();
      record.preStep = rigid.getWorldTransform();
      record.preStepVelocity = FromBt(rigid.getLinearVelocity());
    }
  }

  /// Poses and velocities of the bodies back into the components.
  void WriteBack() {
    for (auto& recordPtr : bodies) {
      PhysicsBodyRecord& record = *recordPtr;
      Rigidbody& body = *record.body;
      const btRigidBody& rigid = *record.rigid;
      body.velocity_ = FromBt(rigid.getLinearVelocity());
      body.angularVelocity_ = FromBt(rigid.getAngularVelocity());
      body.sleeping_ = !rigid.isActive();
      if (record.builtKinematic) {
        continue;
      }
      const btTransform& pose = rigid.getWorldTransform();
      Quaternion rotation = FromBt(pose.getRotation()).Normalized();
      using RC = RigidbodyConstraints;
      if (HasConstraint(body.constraints, RC::FreezeRotation)) {
        rotation = record.lastRotation;
      }
      Vector3 position = FromBt(pose.getOrigin()) - rotation * record.builtCenterOfMass;
      // Frozen axes keep their exact value: no rounding creeps in through the centre of mass.
      if (HasConstraint(body.constraints, RC::FreezePositionX)) position.x = record.lastPosition.x;
      if (HasConstraint(body.constraints, RC::FreezePositionY)) position.y = record.lastPosition.y;
      if (HasConstraint(body.constraints, RC::FreezePositionZ)) position.z = record.lastPosition.z;
      Transform& t = body.transform();
      t.SetPositionAndRotation(position, rotation);
      record.lastPosition = t.position();
      record.lastRotation = t.rotation();
    }
  }

  // ---- 6. events ----

  /// Whether a broadphase box test of `bounds` would hand over the object: the tree walk visits
  /// exactly the leaves whose (grown) volume meets the box.
  static bool LeafMeets(const btCollisionObject& object, const btDbvtVolume& bounds) {
    const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
    return proxy && proxy->leaf && Intersect(proxy->leaf->volume, bounds);
  }

  /// Whether a contact test of a trigger that only reports bodies could find anything: it starts
  /// with a broadphase box test of the trigger's box, and only bodies pass its filter. With no
  /// body's leaf in that box (the usual case: no car at the gate) the test would find nothing.
  bool AnyBodyMeets(const btCollisionObject& trigger, const PhysicsBodyRecord* ignored) {
    if (!bodyLeavesTaken) {
      // The bodies' leaves, gathered once for all the triggers of this step.
      bodyLeaves.resize(0);  // keeps the storage, unlike clear()
      bodyLeafOwners.clear();
      for (const auto& body : bodies) {
        const auto* proxy = body->inWorld ? static_cast<const btDbvtProxy*>(body->rigid->getBroadphaseHandle()) : nullptr;
        if (proxy && proxy->leaf) {
          bodyLeaves.push_back(proxy->leaf->volume);
          bodyLeafOwners.push_back(body.get());
        }
      }
      bodyLeavesTaken = true;
    }
    btVector3 min, max;
    trigger.getCollisionShape()->getAabb(trigger.getWorldTransform(), min, max);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);
    for (int i = 0; i < bodyLeaves.size(); ++i) {
      if (Intersect(bodyLeaves[i], bounds) && bodyLeafOwners[static_cast<size_t>(i)] != ignored) {
        return true;
      }
    }
    return false;
  }

  /// Trigger pairs overlapping now: exact shape tests, plus a sweep of each moving body.
  void CollectTriggers(std::vector<std::pair<Collider*, Collider*>>& pairs) {
    triggerRecords.clear();
    bodyLeavesTaken = false;
    if (!anyTrigger) {
      return;
    }
    for (auto& recordPtr : colliders) {
      ColliderRecord& record = *recordPtr;
      if (!record.object || !record.builtAsTrigger) {
        continue;
      }
      // Triggers on bodies follow the pose just written back. One that, with its parents, has not
      // changed since the structure pass synced it still has the pose and box it was given there.
      const Collider& c = *record.collider;
      if (!record.synced || !c.transform().UnchangedSince(record.syncedAt) || record.tag.layer != c.gameObject().layer()) {
        SyncOwnObject(record, record.builtShape, true);
        if (!record.object) continue;
      }
      triggerRecords.push_back(&record);
      const PhysicsBodyRecord* ownBody = record.owner ? record.owner->record_ : nullptr;
      // A trigger without a body only reports bodies: testing it against the static road meshes
      // would cost a triangle-mesh test per step and find pairs that never raise events.
      const bool onlyBodies = !record.owner;
      if (onlyBodies && !AnyBodyMeets(*record.object, ownBody)) {
        continue;
      }
      OverlapCollector collector;
      collector.self = record.object.get();
      collector.filter.layerMask = static_cast<int>(collisionMasks[record.tag.layer]);
      collector.filter.ignoredBody = ownBody;
      collector.filter.onlyBodies = onlyBodies;
      dynamics->contactTest(record.object.get(), collector);
      for (Collider* other : collector.found) {
        if (record.owner || OwnerOf(*other)) {  // two static colliders never raise events
          pairs.emplace_back(record.collider, other);
        }
      }
    }
    if (triggerRecords.empty()) {
      return;
    }
    for (auto& recordPtr : bodies) {
      PhysicsBodyRecord& record = *recordPtr;
      const btTransform& to = record.rigid->getWorldTransform();
      if ((to.getOrigin() - record.preStep.getOrigin()).length2() < 1e-8f) {
        continue;
      }
      // Every point of the body stays within its bounding sphere about the moving origin, so a
      // box around the origin's path grown by that reach holds the whole sweep. With no trigger
      // in that box (the usual case) the sweep of each part is left out.
      if (!record.boundingSphereKnown) {
        record.compound->getBoundingSphere(record.boundingSphereCenter, record.boundingSphereRadius);
        record.boundingSphereKnown = true;
      }
      const btScalar reach = record.boundingSphereCenter.length() + record.boundingSphereRadius + 0.1f;
      btVector3 low = record.preStep.getOrigin(), high = low;
      low.setMin(to.getOrigin());
      high.setMax(to.getOrigin());
      QueryFilter nearby;
      nearby.hitTriggers = true;
      nearby.onlyTriggers = true;
      nearby.ignoredBody = &record;
      nearby.layerMask = static_cast<int>(collisionMasks[record.tag.layer]);
      // The triggers a broadphase box test of that region would hand over, its own left out.
      const btDbvtVolume region =
          btDbvtVolume::FromMM(low - btVector3(reach, reach, reach), high + btVector3(reach, reach, reach));
      bool any = false;
      for (const ColliderRecord* trigger : triggerRecords) {
        if (trigger->owner != record.body && LeafMeets(*trigger->object, region) &&
            nearby.AcceptObject(trigger->object.get())) {
          any = true;
          break;
        }
      }
      if (!any) {
        continue;
      }
      for (int i = 0; i < record.compound->getNumChildShapes(); ++i) {
        const btCollisionShape* shape = record.compound->getChildShape(i);
        if (!shape->isConvex() || i >= static_cast<int>(record.children.size())) {
          continue;
        }
        Collider* mover = ResolveCollider(record.rigid.get(), i);
        if (!mover) continue;
        const btTransform& local = record.compound->getChildTransform(i);
        SweepCollector collector;
        collector.filter.hitTriggers = true;
        collector.filter.onlyTriggers = true;
        collector.filter.ignoredBody = &record;
        collector.filter.layerMask = static_cast<int>(collisionMasks[record.tag.layer]);
        dynamics->convexSweepTest(static_cast<const btConvexShape*>(shape), record.preStep * local, to * local,
                                  collector);
        for (Collider* trigger : collector.found) {
          ColliderRecord* tr = colliderLookup.count(trigger) ? colliderLookup.at(trigger) : nullptr;
          if (tr && tr->owner == record.body) continue;
          pairs.emplace_back(trigger, mover);
        }
      }
    }
  }

  static bool Contains(const std::vector<PairKey>& sorted, const PairKey& key) {
    return std::binary_search(sorted.begin(), sorted.end(), key);
  }

  void CollectEvents() {
    // Trigger overlaps.
    std::vector<std::pair<Collider*, Collider*>>& found = foundTriggerPairs;
    found.clear();
    CollectTriggers(found);
    nowPairs.clear();
    nowPairList.clear();
    for (const auto& [trigger, other] : found) {
      const PairKey key{Pack(trigger->Id()), Pack(other->Id())};
      const auto at = std::lower_bound(nowPairs.begin(), nowPairs.end(), key);
      if (at != nowPairs.end() && *at == key) continue;
      nowPairs.insert(at, key);
      nowPairList.emplace_back(trigger, other);
      if (!Contains(triggerPairs, key)) {
        PendingEvent e{PendingEvent::Type::TriggerEnter, trigger, other, {}, {}, {}, {}};
        pending.push_back(std::move(e));
      }
    }
    for (const auto& [trigger, other] : triggerPairList) {
      if (!trigger || !other) continue;  // destroyed: no exit
      const PairKey key{Pack(trigger.Id()), Pack(other.Id())};
      if (Contains(nowPairs, key)) continue;
      if (!colliderLookup.count(trigger.Get()) || !colliderLookup.count(other.Get())) continue;  // disabled
      PendingEvent e{PendingEvent::Type::TriggerExit, trigger, other, {}, {}, {}, {}};
      pending.push_back(std::move(e));
    }
    triggerPairs.swap(nowPairs);
    triggerPairList.swap(nowPairList);

    // New contacts between solid colliders.
    nowPairs.clear();
    freshContacts.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
      const btCollisionObject* objA = manifold->getBody0();
      const btCollisionObject* objB = manifold->getBody1();
      for (int p = 0; p < manifold->getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold->getContactPoint(p);
        if (point.getDistance() > kTouchDistance) continue;
        const ObjectTag* ta = TagOf(objA);
        const ObjectTag* tb = TagOf(objB);
        Collider* a = ResolveCollider(objA, ta && ta->kind == ObjectTag::Kind::Body ? point.m_index0 : -1);
        Collider* b = ResolveCollider(objB, tb && tb->kind == ObjectTag::Kind::Body ? point.m_index1 : -1);
        if (!a || !b) continue;
        bool swap = Pack(a->Id()) > Pack(b->Id());
        const PairKey key = swap ? PairKey{Pack(b->Id()), Pack(a->Id())} : PairKey{Pack(a->Id()), Pack(b->Id())};
        nowPairs.push_back(key);
        if (Contains(contactPairs, key)) continue;
        auto it = std::find_if(freshContacts.begin(), freshContacts.end(),
                               [&](const auto& entry) { return entry.first == key; });
        if (it == freshContacts.end()) {
          PendingEvent e{PendingEvent::Type::CollisionEnter, a, b, {}, VelocityOf(objA), VelocityOf(objB), {}};
          pending.push_back(std::move(e));
          freshContacts.emplace_back(key, pending.size() - 1);
          it = freshContacts.end() - 1;
        }
        PendingEvent& e = pending[it->second];
        const bool sameOrder = e.a.Get() == a;
        // normalWorldOnB points from B towards A.
        const Vector3 normal = FromBt(point.m_normalWorldOnB) * (sameOrder ? 1.0f : -1.0f);
        e.impulseOnA += normal * point.getAppliedImpulse();
        if (static_cast<int>(e.contacts.size()) < kMaxContactsPerEvent) {
          e.contacts.push_back({FromBt(point.getPositionWorldOnB()), normal, point.getDistance()});
        }
      }
    }
    std::sort(nowPairs.begin(), nowPairs.end());
    nowPairs.erase(std::unique(nowPairs.begin(), nowPairs.end()), nowPairs.end());
    contactPairs.swap(nowPairs);
  }

  static Vector3 VelocityOf(const btCollisionObject* object) {
    const ObjectTag* tag = TagOf(object);
    return tag && tag->kind == ObjectTag::Kind::Body ? tag->body->preStepVelocity : Vector3::Zero();
  }
};

// ===== 4. registration =====

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>()) {
  for (int i = 0; i < PhysicsSettings::kLayerCount; ++i) {
    impl_->collisionMasks[i] = settings.CollisionMask(i);
  }
  impl_->gravity = settings.gravity;
  impl_->dynamics->setGravity(ToBt(settings.gravity));
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& record : impl_->colliders) {
    record->collider->physics_ = nullptr;
  }
  for (auto& body : impl_->bodies) {
    body->body->physics_ = nullptr;
  }
  for (WheelCollider* wheel : impl_->wheels) {
    wheel->physics_ = nullptr;
  }
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(Vector3 gravity) { impl_->gravity = gravity; }

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= PhysicsSettings::kLayerCount || layerB < 0 || layerB >= PhysicsSettings::kLayerCount) {
    Log::Error("IgnoreLayerCollision: layers must be 0..31 (got " + std::to_string(layerA) + " and " +
               std::to_string(layerB) + ").");
    return;
  }
  auto& masks = impl_->collisionMasks;
  if (ignore) {
    masks[layerA] &= ~(1u << layerB);
    masks[layerB] &= ~(1u << layerA);
  } else {
    masks[layerA] |= 1u << layerB;
    masks[layerB] |= 1u << layerA;
  }
  impl_->matrixChanged = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= PhysicsSettings::kLayerCount || layerB < 0 || layerB >= PhysicsSettings::kLayerCount) {
    return false;
  }
  return ((impl_->collisionMasks[layerA] >> layerB) & 1u) == 0;
}

void PhysicsWorld::AddBody(Rigidbody& body) {
  if (body.record_) {
    return;
  }
  auto record = std::make_unique<PhysicsBodyRecord>();
  record->body = &body;
  body.record_ = record.get();
  impl_->bodies.push_back(std::move(record));
  impl_->bodyGrid.valid = false;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  auto& bodies = impl_->bodies;
  auto it = std::find_if(bodies.begin(), bodies.end(), [&](const auto& r) { return r->body == &body; });
  if (it == bodies.end()) {
    return;
  }
  if ((*it)->inWorld) {
    impl_->dynamics->removeRigidBody((*it)->rigid.get());
  }
  body.record_ = nullptr;
  bodies.erase(it);
  impl_->groundCaches.erase(&body);
  impl_->bodyGrid.valid = false;
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (auto* wheel = dynamic_cast<WheelCollider*>(&collider)) {
    if (std::find(impl_->wheels.begin(), impl_->wheels.end(), wheel) == impl_->wheels.end()) {
      impl_->wheels.push_back(wheel);
    }
    return;
  }
  if (impl_->colliderLookup.count(&collider)) {
    return;
  }
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  record->id = collider.Id();
  impl_->colliderLookup[&collider] = record.get();
  impl_->colliders.push_back(std::move(record));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  if (auto* wheel = dynamic_cast<WheelCollider*>(&collider)) {
    auto& wheels = impl_->wheels;
    wheels.erase(std::remove(wheels.begin(), wheels.end(), wheel), wheels.end());
    impl_->groundCaches.erase(wheel);
    return;
  }
  auto found = impl_->colliderLookup.find(&collider);
  if (found == impl_->colliderLookup.end()) {
    return;
  }
  impl_->RemoveColliderObject(*found->second);
  impl_->colliderLookup.erase(found);
  auto& colliders = impl_->colliders;
  colliders.erase(std::remove_if(colliders.begin(), colliders.end(), [&](const auto& r) { return r->collider == &collider; }),
                  colliders.end());
}

// ===== 5. the step =====

void PhysicsWorld::OnPhysicsStep(World& /*world*/, float dt) {
  ++stepCount_;
  Impl& impl = *impl_;
  impl.SyncStructure();
  impl.SyncBodiesIn();
  impl.UpdateBoxes(true);
  impl.bodyGrid.valid = false;
  impl.wheelsRunning = true;
  const float g = impl.gravity.Magnitude();
  // The wheels only add forces: each body's centre stays where it is until they are done.
  for (auto& record : impl.bodies) {
    if (record->wheelCount > 0) {
      record->wheelCenter = record->body->worldCenterOfMass();
    }
  }
  for (WheelCollider* wheel : impl.wheels) {
    if (Rigidbody* body = impl.OwnerOf(*wheel)) {
      wheel->Simulate(*this, *body, body->record_->wheelCenter, body->record_->wheelCount, g, dt);
    } else {
      if (!wheel->warnedNoBody_) {
        Log::Warning("WheelCollider on \"" + wheel->name() + "\" has no Rigidbody above it; the wheel does nothing.");
        wheel->warnedNoBody_ = true;
      }
      wheel->SimulateAirborne(dt);
    }
  }
  impl.wheelsRunning = false;
  impl.ApplyForces(dt);
  impl.dynamics->stepSimulation(dt, 0, dt);
  impl.WriteBack();
  impl.UpdateBoxes(false);
  impl.CollectEvents();
}

// ===== 6. delivery =====

namespace {

/// The collider's object, and its body's object when that is another one.
std::vector<GameObject*> ReceiversOf(Collider& collider) {
  std::vector<GameObject*> receivers{&collider.gameObject()};
  if (Rigidbody* body = collider.attachedRigidbody(); body && &body->gameObject() != &collider.gameObject()) {
    receivers.push_back(&body->gameObject());
  }
  return receivers;
}

Collision Describe(Collider& other, Vector3 relativeVelocity, Vector3 impulse) {
  Collision collision;
  collision.collider = &other;
  collision.rigidbody = other.attachedRigidbody();
  collision.gameObject = collision.rigidbody ? &collision.rigidbody->gameObject() : &other.gameObject();
  collision.transform = &collision.gameObject->transform();
  collision.relativeVelocity = relativeVelocity;
  collision.impulse = impulse;
  return collision;
}

}  // namespace

void PhysicsWorld::OnPhysicsEvents(World& world) {
  std::vector<PendingEvent> events = std::move(impl_->pending);
  impl_->pending.clear();
  for (const PendingEvent& e : events) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? e.a.Get() : e.b.Get();
      Collider* other = side == 0 ? e.b.Get() : e.a.Get();
      if (!self || !other) {
        break;  // one of them was destroyed by an earlier handler
      }
      for (GameObject* receiver : ReceiversOf(*self)) {
        if (!receiver->IsAlive() || !other->IsAlive()) {
          continue;
        }
        switch (e.type) {
          case PendingEvent::Type::TriggerEnter:
            world.SendTriggerEnter(*receiver, *other);
            break;
          case PendingEvent::Type::TriggerExit:
            world.SendTriggerExit(*receiver, *other);
            break;
          case PendingEvent::Type::CollisionEnter: {
            const Vector3 selfVelocity = side == 0 ? e.velocityA : e.velocityB;
            const Vector3 otherVelocity = side == 0 ? e.velocityB : e.velocityA;
            const float sign = side == 0 ? 1.0f : -1.0f;
            Collision collision = Describe(*other, otherVelocity - selfVelocity, e.impulseOnA * sign);
            for (const auto& contact : e.contacts) {
              collision.contacts.push_back({contact.point, contact.normalTowardsA * sign, contact.separation, self, other});
            }
            world.SendCollisionEnter(*receiver, collision);
            break;
          }
        }
      }
    }
  }
}

// ===== 7. queries =====

namespace {

RaycastHit MakeHit(Collider* collider, const btVector3& normal, float fraction, Vector3 origin, Vector3 direction,
                   float length) {
  RaycastHit hit;
  hit.collider = collider;
  hit.distance = fraction * length;
  hit.point = origin + direction * hit.distance;
  hit.normal = FromBt(normal).Normalized();
  hit.rigidbody = collider->attachedRigidbody();
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &collider->transform();
  return hit;
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) const {
  const Vector3 unit = direction.Normalized();
  const float length = std::min(maxDistance, kMaxQueryDistance);
  if (unit == Vector3::Zero() || !(length > 0.0f)) {
    return false;
  }
  RayCollector collector;
  collector.filter.layerMask = layerMask;
  collector.filter.hitTriggers = triggers == QueryTriggerInteraction::Collide;
  impl_->dynamics->rayTest(ToBt(origin), ToBt(origin + unit * length), collector);
  if (collector.hits.empty()) {
    return false;
  }
  const auto& h = collector.hits.front();
  hit = MakeHit(h.collider, h.normal, h.fraction, origin, unit, length);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) const {
  std::vector<RaycastHit> result;
  const Vector3 unit = direction.Normalized();
  const float length = std::min(maxDistance, kMaxQueryDistance);
  if (unit == Vector3::Zero() || !(length > 0.0f)) {
    return result;
  }
  RayCollector collector;
  collector.collectAll = true;
  collector.filter.layerMask = layerMask;
  collector.filter.hitTriggers = triggers == QueryTriggerInteraction::Collide;
  impl_->dynamics->rayTest(ToBt(origin), ToBt(origin + unit * length), collector);
  std::stable_sort(collector.hits.begin(), collector.hits.end(),
                   [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  for (const auto& h : collector.hits) {
    result.push_back(MakeHit(h.collider, h.normal, h.fraction, origin, unit, length));
  }
  return result;
}

bool PhysicsWorld::RaycastIgnoringBody(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                       const Rigidbody* ignored, RaycastHit& hit) const {
  const Vector3 unit = direction.Normalized();
  if (unit == Vector3::Zero() || !(maxDistance > 0.0f)) {
    return false;
  }
  RayCollector collector;
  collector.filter.layerMask = layerMask;
  collector.filter.ignoredBody = ignored ? ignored->record_ : nullptr;
  impl_->dynamics->rayTest(ToBt(origin), ToBt(origin + unit * maxDistance), collector);
  if (collector.hits.empty()) {
    return false;
  }
  const auto& h = collector.hits.front();
  hit = MakeHit(h.collider, h.normal, h.fraction, origin, unit, maxDistance);
  return true;
}

namespace {

constexpr float kGroundCacheReach = 4.0f;    // m the cache box reaches beyond the ray, sideways and along
constexpr float kGroundCacheHeight = 1.5f;   // m it reaches above and below the ray
constexpr float kGroundCacheLookAhead = 0.3f;  // s of the body's motion the box also covers
constexpr float kGroundCacheMaxAhead = 20.0f;  // m; a body flung faster gets no longer box
constexpr float kGroundCacheMargin = 0.25f;  // m the ray keeps from the box's faces (edge tolerance of the triangle test)

bool Inside(const btVector3& p, const btVector3 box[2]) {
  return p.x() >= box[0].x() && p.y() >= box[0].y() && p.z() >= box[0].z() && p.x() <= box[1].x() &&
         p.y() <= box[1].y() && p.z() <= box[1].z();
}

}  // namespace

bool PhysicsWorld::WheelGroundRaycast(const WheelCollider& wheel, Vector3 origin, Vector3 direction, float maxDistance,
                                      int layerMask, const Rigidbody* ignored, RaycastHit& hit) {
  const Vector3 unit = direction.Normalized();
  if (unit == Vector3::Zero() || !(maxDistance > 0.0f)) {
    return false;
  }
  Impl& impl = *impl_;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * maxDistance);
  PhysicsBodyRecord* bodyRecord = ignored ? ignored->record_ : nullptr;
  if (bodyRecord && !bodyRecord->groundCache) {
    bodyRecord->groundCache = &impl.groundCaches[ignored];  // map nodes stay put
  }
  WheelGroundCache& cache =
      bodyRecord ? *bodyRecord->groundCache : impl.groundCaches[ignored ? static_cast<const void*>(ignored) : &wheel];
  if (cache.staticVersion != impl.staticVersion || cache.layerMask != layerMask || !Inside(from, cache.inner) ||
      !Inside(to, cache.inner)) {
    // Gather the static geometry of a box around the ray and where the body is heading, reaching
    // out far enough for the body's other wheels.
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    if (ignored) {
      btVector3 ahead = ToBt(ignored->velocity_ * kGroundCacheLookAhead);
      if (ahead.length2() > kGroundCacheMaxAhead * kGroundCacheMaxAhead) {
        ahead *= kGroundCacheMaxAhead / ahead.length();
      }
      low.setMin(low + ahead);
      high.setMax(high + ahead);
    }
    const btVector3 reach(kGroundCacheReach, kGroundCacheHeight, kGroundCacheReach);
    const btVector3 margin(kGroundCacheMargin, kGroundCacheMargin, kGroundCacheMargin);
    const btVector3 outer[2] = {low - reach - margin, high + reach + margin};
    cache.inner[0] = low - reach;
    cache.inner[1] = high + reach;
    cache.staticVersion = impl.staticVersion;
    cache.layerMask = layerMask;
    cache.meshCount = 0;
    cache.others.clear();
    cache.bodiesForStep = -1;
    StaticGatherer& statics = impl.staticGatherer;
    statics.found.clear();
    statics.filter.layerMask = layerMask;
    impl.dynamics->getBroadphase()->aabbTest(outer[0], outer[1], statics);
    for (btCollisionObject* object : statics.found) {
      const btCollisionShape* shape = object->getCollisionShape();
      if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        cache.others.push_back(object);
        continue;
      }
      btVector3 localMin, localMax;
      btTransformAabb(outer[0], outer[1], 0.0f, object->getWorldTransform().inverse(), localMin, localMax);
      if (cache.meshCount == cache.meshes.size()) {
        cache.meshes.emplace_back();
      }
      WheelGroundCache::Mesh& mesh = cache.meshes[cache.meshCount];
      mesh.object = object;
      mesh.toLocal = object->getWorldTransform().inverse();
      mesh.vertices.clear();
      mesh.parts.clear();
      mesh.indices.clear();
      TriangleGatherer gather;
      gather.vertices = &mesh.vertices;
      gather.parts = &mesh.parts;
      gather.indices = &mesh.indices;
      static_cast<const btBvhTriangleMeshShape*>(shape)->processAllTriangles(&gather, localMin, localMax);
      if (!mesh.parts.empty()) {
        mesh.boxes.resize(2 * mesh.parts.size());
        for (size_t i = 0; i < mesh.parts.size(); ++i) {
          btVector3 min = mesh.vertices[3 * i], max = min;
          min.setMin(mesh.vertices[3 * i + 1]);
          min.setMin(mesh.vertices[3 * i + 2]);
          max.setMax(mesh.vertices[3 * i + 1]);
          max.setMax(mesh.vertices[3 * i + 2]);
          const btScalar pad = 1e-3f * (max - min).length() + 1e-3f;
          mesh.boxes[2 * i] = min - btVector3(pad, pad, pad);
          mesh.boxes[2 * i + 1] = max + btVector3(pad, pad, pad);
        }
        mesh.BuildGrid(localMin, localMax);
        ++cache.meshCount;
      }
    }
  }
  RayCollector& collector = impl.groundRay;  // kept, so a hit allocates nothing
  collector.hits.clear();
  collector.m_closestHitFraction = 1.0f;
  collector.m_collisionObject = nullptr;
  collector.filter = QueryFilter{};
  collector.filter.layerMask = layerMask;
  collector.filter.ignoredBody = ignored ? ignored->record_ : nullptr;
  btTransform fromTransform;
  fromTransform.setIdentity();
  fromTransform.setOrigin(from);
  btTransform toTransform;
  toTransform.setIdentity();
  toTransform.setOrigin(to);
  // Static geometry from the cache, tested the way the full ray test tests it.
  for (size_t m = 0; m < cache.meshCount; ++m) {
    WheelGroundCache::Mesh& mesh = cache.meshes[m];
    const btVector3 localFrom = mesh.toLocal * from;
    const btVector3 localTo = mesh.toLocal * to;
    btVector3 rayMin = localFrom, rayMax = localFrom;
    rayMin.setMin(localTo);
    rayMax.setMax(localTo);
    // Only the triangles of the cells the ray's box covers can meet that box; they are tested in
    // gathering order, as a walk over all of them would, so ties between triangles go the same way.
    const int x0 = mesh.CellX(rayMin.x()), x1 = mesh.CellX(rayMax.x());
    const int z0 = mesh.CellZ(rayMin.z()), z1 = mesh.CellZ(rayMax.z());
    const int* first;
    const int* last;
    if (x0 == x1 && z0 == z1) {
      const size_t cell = static_cast<size_t>(x0 * mesh.cellsZ + z0);
      first = mesh.cellTriangles.data() + mesh.cellStart[cell];
      last = mesh.cellTriangles.data() + mesh.cellStart[cell + 1];
    } else {
      mesh.scratch.clear();
      for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) {
          const size_t cell = static_cast<size_t>(x * mesh.cellsZ + z);
          mesh.scratch.insert(mesh.scratch.end(), mesh.cellTriangles.begin() + mesh.cellStart[cell],
                              mesh.cellTriangles.begin() + mesh.cellStart[cell + 1]);
        }
      }
      std::sort(mesh.scratch.begin(), mesh.scratch.end());
      mesh.scratch.erase(std::unique(mesh.scratch.begin(), mesh.scratch.end()), mesh.scratch.end());
      first = mesh.scratch.data();
      last = first + mesh.scratch.size();
    }
    if (first == last) {
      continue;
    }
    CachedTriangleRay ray(localFrom, localTo, &collector, mesh.object);
    ray.m_hitFraction = collector.m_closestHitFraction;
    for (const int* at = first; at != last; ++at) {
      const size_t i = static_cast<size_t>(*at);
      // A triangle whose box the ray's box misses cannot be hit: skip the exact test.
      if (TestAabbAgainstAabb2(rayMin, rayMax, mesh.boxes[2 * i], mesh.boxes[2 * i + 1])) {
        ray.processTriangle(&mesh.vertices[3 * i], mesh.parts[i], mesh.indices[i]);
      }
    }
  }
  for (btCollisionObject* object : cache.others) {
    btCollisionWorld::rayTestSingle(fromTransform, toTransform, object, object->getCollisionShape(),
                                    object->getWorldTransform(), collector);
  }
  // Bodies near the ray, tested as the broadphase's ray walk would hand them over.
  const std::vector<int>* nearBodies;
  btVector3 low = from, high = from;
  low.setMin(to);
  high.setMax(to);
  if (impl.wheelsRunning) {
    if (cache.bodiesForStep != stepCount_) {
      cache.bodies.clear();
      for (size_t i = 0; i < impl.bodies.size(); ++i) {
        const PhysicsBodyRecord& record = *impl.bodies[i];
        const btBroadphaseProxy* proxy = record.inWorld ? record.rigid->getBroadphaseHandle() : nullptr;
        if (proxy && TestAabbAgainstAabb2(cache.inner[0], cache.inner[1], proxy->m_aabbMin, proxy->m_aabbMax)) {
          cache.bodies.push_back(static_cast<int>(i));
        }
      }
      cache.bodiesForStep = stepCount_;
    }
    nearBodies = &cache.bodies;
  } else {
    if (!impl.bodyGrid.valid) {
      impl.BuildBodyGrid();  // a ray outside the step: the boxes are those of the last refresh
    }
    nearBodies = &impl.bodyGrid.Near(low, high);
  }
  for (const int index : *nearBodies) {
    btRigidBody* rigid = impl.bodies[static_cast<size_t>(index)]->rigid.get();
    const btBroadphaseProxy* proxy = rigid->getBroadphaseHandle();
    if (collector.m_closestHitFraction == 0.0f) break;
    if (!TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax) ||
        !collector.needsCollision(rigid->getBroadphaseHandle())) {
      continue;
    }
    btCollisionWorld::rayTestSingle(fromTransform, toTransform, rigid, rigid->getCollisionShape(),
                                    rigid->getWorldTransform(), collector);
  }
  if (collector.hits.empty()) {
    return false;
  }
  const auto& h = collector.hits.front();
  hit = MakeHit(h.collider, h.normal, h.fraction, origin, unit, maxDistance);
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) const {
  if (!(radius > 0.0f)) {
    return {};
  }
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCollector collector;
  collector.self = &probe;
  collector.filter.layerMask = layerMask;
  collector.filter.hitTriggers = triggers == QueryTriggerInteraction::Collide;
  impl_->dynamics->contactTest(&probe, collector);
  // Report in the order the colliders were registered, so results never depend on the broadphase.
  std::vector<Collider*> ordered;
  for (const auto& record : impl_->colliders) {
    if (std::find(collector.found.begin(), collector.found.end(), record->collider) != collector.found.end()) {
      ordered.push_back(record->collider);
    }
  }
  return ordered;
}

}  // namespace engine
