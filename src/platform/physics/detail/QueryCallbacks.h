#pragma once
// Filters and callbacks of the physics world's queries: which objects a query may see (layers,
// triggers, an ignored body) and how Bullet's hits become colliders. Private to the physics world's sources.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <array>

#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/detail/BulletRecords.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace engine {

namespace physics_detail {

inline const ObjectTag* TagOf(const btCollisionObject* object) {
  return object ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
}

inline bool InMask(int layerMask, int layer) { return (static_cast<uint32_t>(layerMask) >> layer) & 1u; }

/// The collider a contact or hit on `object` belongs to (childIndex for compounds), or nullptr.
inline Collider* ResolveCollider(const btCollisionObject* object, int childIndex) {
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


}  // namespace physics_detail

using physics_detail::TagOf;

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

}  // namespace engine
