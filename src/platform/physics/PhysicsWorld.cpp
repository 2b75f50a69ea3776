/*
 * Runs the physics of one World. Registration keeps lists of bodies, colliders and wheels; a step
 * carries the scene into Bullet, lets the wheels act, advances the simulation and writes the
 * results back. Events wait in impl_->pending until OnPhysicsEvents sends them, so handlers run
 * outside the step and may destroy objects. Records are owned by the lists and pointed to from the
 * lookup map and from the bodies, so removal has to undo both sides. Queries ask Bullet directly,
 * except the wheels' ground ray, which combines cached static geometry with nearby bodies.
 */
#include "platform/physics/PhysicsWorld.h"

// ---------------------------------------------------------------------------
// The physics service on Bullet. Sections of this file:
//   1. registration (bodies, colliders, wheels; gravity and the collision matrix)
//   2. the step: structure, bodies in, wheels, forces, step, poses out, events collected
//   3. delivery of the collected events, after the step
//   4. queries (rays, the wheels' ground ray, sphere overlaps)
// The passes the step runs live beside it in detail/: BulletRecords.h (what each Bullet object
// stands for), QueryCallbacks.h (filters and query callbacks), ShapeBuilding.cpp (shapes and mass
// properties), SceneSync.cpp (the scene into Bullet and back), EventCollection.cpp (trigger
// overlaps and new contacts) and WheelGroundCache.cpp (static geometry kept near each wheel).
// Bullet objects never leave these files. Triggers are plain collision objects
// without contact response in the SensorTrigger group: the broadphase filter
// keeps them out of every contact pair, and their overlaps are tested shape
// against shape after each step (so no ghost-pair callback is needed).
// ---------------------------------------------------------------------------

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace engine {

// ===== 1. registration =====

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>()) {
  for (int i = 0; i < PhysicsSettings::kLayerCount; ++i) {
    impl_->collisionMasks[i] = settings.CollisionMask(i);
  }
  // This copy stands beside the one given to Bullet. gravity() and the wheel pass read it, so the
  // two have to be changed together.
  impl_->gravity = settings.gravity;
  impl_->dynamics->setGravity(ToBt(settings.gravity));
}

PhysicsWorld::~PhysicsWorld() {
  // Registered components may outlive the service, so their pointers back to it are cleared while
  // the lists still exist.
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

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= PhysicsSettings::kLayerCount || layerB < 0 || layerB >= PhysicsSettings::kLayerCount) {
    Log::Error("IgnoreLayerCollision: layers must be 0..31 (got " + std::to_string(layerA) + " and " +
               std::to_string(layerB) + ").");
    return;
  }
  auto& masks = impl_->collisionMasks;
  if (ignore) {
    // Both masks change, because GetIgnoreLayerCollision reads only the mask of its first
    // argument.
    masks[layerA] &= ~(1u << layerB);
    masks[layerB] &= ~(1u << layerA);
  } else {
    masks[layerA] |= 1u << layerB;
    masks[layerB] |= 1u << layerA;
  }
  // This call touches no Bullet object; the flag records that the masks have changed.
  impl_->matrixChanged = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= PhysicsSettings::kLayerCount || layerB < 0 || layerB >= PhysicsSettings::kLayerCount) {
    // A layer out of range is reported as not ignored.
    return false;
  }
  return ((impl_->collisionMasks[layerA] >> layerB) & 1u) == 0;
}

void PhysicsWorld::AddBody(Rigidbody& body) {
  // record_ doubles as the mark of a registered body, so a repeated call adds nothing.
  if (body.record_) {
    return;
  }
  auto record = std::make_unique<PhysicsBodyRecord>();
  record->body = &body;
  // The raw pointer stays good when the vector grows, since growing moves the unique_ptr and not
  // the record.
  body.record_ = record.get();
  impl_->bodies.push_back(std::move(record));
  // WheelGroundRaycast looks bodies up by their index in this list, so a grid built before the
  // list changed must not be used.
  impl_->bodyGrid.valid = false;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  auto& bodies = impl_->bodies;
  auto it = std::find_if(bodies.begin(), bodies.end(), [&](const auto& r) { return r->body == &body; });
  if (it == bodies.end()) {
    return;
  }
  // Bullet keeps a bare pointer to the rigid body, so it must leave the simulation before its
  // record is erased. A body that never got into the simulation skips this.
  if ((*it)->inWorld) {
    impl_->dynamics->removeRigidBody((*it)->rigid.get());
  }
  body.record_ = nullptr;
  bodies.erase(it);
  // The caches are keyed by address. An entry left behind could be taken for that of a later body
  // allocated at the same place.
  impl_->groundCaches.erase(&body);
  impl_->bodyGrid.valid = false;
}

void PhysicsWorld::AddCollider(Collider& collider) {
  // Wheels build no shape and find the ground by ray, so they go into their own list and get no
  // ColliderRecord.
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
  // The map points at the record that the colliders list owns, so an entry must not outlast its
  // record.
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
  // The order counts: the map entry leads to the record, so the Bullet object goes first, then the
  // entry, and last the record itself.
  impl_->RemoveColliderObject(*found->second);
  impl_->colliderLookup.erase(found);
  auto& colliders = impl_->colliders;
  colliders.erase(std::remove_if(colliders.begin(), colliders.end(), [&](const auto& r) { return r->collider == &collider; }),
                  colliders.end());
}

// ===== 2. the step =====

void PhysicsWorld::OnPhysicsStep(World& /*world*/, float dt) {
  ++stepCount_;
  Impl& impl = *impl_;
  // The order of the passes matters: registrations and poses go into Bullet before the wheels cast
  // rays, the wheels run before ApplyForces, and results are read back only after the simulation
  // has advanced.
  impl.SyncStructure();
  impl.SyncBodiesIn();
  impl.UpdateBoxes(true);
  // Bodies may have moved since the grid was last built, so the wheels must not search the old
  // one.
  impl.bodyGrid.valid = false;
  impl.wheelsRunning = true;
  // The wheels get the strength of gravity without its direction: (0, -9.81, 0) becomes 9.81.
  const float g = impl.gravity.Magnitude();
  // The wheels only add forces: each body's centre stays where it is until they are done.
  for (auto& record : impl.bodies) {
    // Computed once per body and shared by its wheels, so a car with four wheels needs one
    // computation instead of four. Bodies without wheels skip it.
    if (record->wheelCount > 0) {
      record->wheelCenter = record->body->worldCenterOfMass();
    }
  }
  for (WheelCollider* wheel : impl.wheels) {
    if (Rigidbody* body = impl.OwnerOf(*wheel)) {
      wheel->Simulate(*this, *body, body->record_->wheelCenter, body->record_->wheelCount, g, dt);
    } else {
      // The flag limits the warning to one per wheel; without it the log would get a line every
      // step.
      if (!wheel->warnedNoBody_) {
        Log::Warning("WheelCollider on \"" + wheel->name() + "\" has no Rigidbody above it; the wheel does nothing.");
        wheel->warnedNoBody_ = true;
      }
      wheel->SimulateAirborne(dt);
    }
  }
  impl.wheelsRunning = false;
  impl.ApplyForces(dt);
  // With zero substeps Bullet advances once by the whole dt: 0.02 s gives one step of 0.02 s, and
  // no remainder is carried to the next call.
  impl.dynamics->stepSimulation(dt, 0, dt);
  impl.WriteBack();
  // The simulation has moved the bodies, so the boxes are brought up to date before events are
  // collected.
  impl.UpdateBoxes(false);
  impl.CollectEvents();
}

// ===== 3. delivery =====

namespace {

/// The collider's object, and its body's object when that is another one.
std::vector<GameObject*> ReceiversOf(Collider& collider) {
  std::vector<GameObject*> receivers{&collider.gameObject()};
  // A collider on a child object gives two receivers, the child and then the body's object. When
  // both are the same object it is listed once, so its handler does not run twice for one event.
  if (Rigidbody* body = collider.attachedRigidbody(); body && &body->gameObject() != &collider.gameObject()) {
    receivers.push_back(&body->gameObject());
  }
  return receivers;
}

// Fills in everything but the contacts, which the caller adds. For a compound body, gameObject is
// the body's object while collider still tells which part was touched.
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
  // The list is taken out first, so an event queued while handlers run cannot disturb this loop.
  std::vector<PendingEvent> events = std::move(impl_->pending);
  // A moved-from vector has unspecified contents; clearing makes sure it is empty.
  impl_->pending.clear();
  for (const PendingEvent& e : events) {
    for (int side = 0; side < 2; ++side) {
      // Side 0 tells a's objects about b, side 1 the reverse. The handles are resolved again for
      // each side, because a handler called for side 0 may have destroyed either collider.
      Collider* self = side == 0 ? e.a.Get() : e.b.Get();
      Collider* other = side == 0 ? e.b.Get() : e.a.Get();
      if (!self || !other) {
        break;  // one of them was destroyed by an earlier handler
      }
      for (GameObject* receiver : ReceiversOf(*self)) {
        // Tested again for each receiver, since the handler of the first may have destroyed the
        // second or the other collider.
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
            // Events are stored from A's view and mirrored for B. With A at 10 m/s and B at 4 m/s
            // along x, A is told -6 and B +6; the impulse and the contact normals change sign in
            // the same way.
            const float sign = side == 0 ? 1.0f : -1.0f;
            Collision collision = Describe(*other, otherVelocity - selfVelocity, e.impulseOnA * sign);
            for (const auto& contact : e.contacts) {
              // Separation is a distance and keeps its sign for both sides, while self and other
              // trade places.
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

// ===== 4. queries =====

namespace {

// Expects direction at unit length, as distance is measured along it. A fraction of 0.25 on a 40 m
// ray gives 10 m and a point 10 m from the origin.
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
  // Physics passes 1e30 by default, whose square overflows a float, so the reach is capped.
  const float length = std::min(maxDistance, kMaxQueryDistance);
  // Written as a negated comparison so that a NaN distance is rejected along with zero and
  // negative ones.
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
  // Written only on success; after a miss the caller's hit keeps its old contents.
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
  // Bullet does not promise hits in order of distance. The stable sort puts the nearest first and
  // keeps equal fractions in the order they were reported.
  std::stable_sort(collector.hits.begin(), collector.hits.end(),
                   [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  for (const auto& h : collector.hits) {
    result.push_back(MakeHit(h.collider, h.normal, h.fraction, origin, unit, length));
  }
  return result;
}

// Differs from Raycast in using maxDistance uncapped and in leaving one body out, so a ray can
// start inside that body's own colliders.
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

bool PhysicsWorld::WheelGroundRaycast(const WheelCollider& wheel, Vector3 origin, Vector3 direction, float maxDistance,
                                      int layerMask, const Rigidbody* ignored, RaycastHit& hit) {
  const Vector3 unit = direction.Normalized();
  if (unit == Vector3::Zero() || !(maxDistance > 0.0f)) {
    return false;
  }
  Impl& impl = *impl_;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * maxDistance);
  WheelGroundCache& cache = impl.GroundCacheFor(wheel, ignored);
  // The cache is refreshed for this very ray before the cast below reads it.
  impl.RefreshGroundCache(cache, from, to, layerMask, ignored);
  RayCollector& collector = impl.groundRay;  // kept, so a hit allocates nothing
  // The collector still holds the previous ray's state, so hits, fraction and filter are all
  // reset. A leftover fraction of 0.2 would hide whatever lies beyond the first fifth of this ray.
  collector.hits.clear();
  collector.m_closestHitFraction = 1.0f;
  collector.m_collisionObject = nullptr;
  collector.filter = QueryFilter{};
  collector.filter.layerMask = layerMask;
  collector.filter.ignoredBody = ignored ? ignored->record_ : nullptr;
  Impl::CastAgainstCachedStatics(cache, from, to, collector);
  // Bodies near the ray, tested as the broadphase's ray walk would hand them over.
  btVector3 low = from, high = from;
  // setMin and setMax work per component, so the box is right whichever way the ray points: from y
  // 5 to y 3 gives low 3 and high 5.
  low.setMin(to);
  high.setMax(to);
  const btTransform fromTransform = FrameAt(from);
  const btTransform toTransform = FrameAt(to);
  for (const int index : impl.BodiesNearRay(cache, low, high, stepCount_)) {
    btRigidBody* rigid = impl.bodies[static_cast<size_t>(index)]->rigid.get();
    const btBroadphaseProxy* proxy = rigid->getBroadphaseHandle();
    // A fraction of 0 is a hit at the ray's start, and no other body can be nearer.
    if (collector.m_closestHitFraction == 0.0f) break;
    // The box test and the filter are cheap, so they come before the exact test against the shape.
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
  // The sphere is declared before the probe, which keeps a bare pointer to it. The probe is not
  // added to the simulation; contactTest needs only its shape and transform.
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
    // Walking the records also lists a collider once, however many contact points were reported
    // for it.
    if (std::find(collector.found.begin(), collector.found.end(), record->collider) != collector.found.end()) {
      ordered.push_back(record->collider);
    }
  }
  return ordered;
}

}  // namespace engine
