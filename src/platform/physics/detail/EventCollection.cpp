#include "platform/physics/detail/PhysicsWorldImpl.h"

// After the step: trigger overlaps (exact shape tests plus a sweep of each moving body) and new
// contacts between solid colliders, compared with the last step's pairs into pending events.

#include "platform/scene/GameObject.h"

namespace engine {

bool PhysicsWorld::Impl::AnyBodyMeets(const btCollisionObject& trigger, const PhysicsBodyRecord* ignored) {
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

void PhysicsWorld::Impl::CollectTriggers(std::vector<std::pair<Collider*, Collider*>>& pairs) {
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

void PhysicsWorld::Impl::CollectEvents() {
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

}  // namespace engine
