/*
 * Carries colliders and rigid bodies into Bullet before a step and brings the simulated poses back
 * after it. A solid collider with an owning body becomes a child of that body's compound; other
 * colliders that have a shape get a collision object of their own. lastPosition and lastRotation
 * hold the pose last exchanged with Bullet, so a transform that differs from them was moved by
 * code. boxStale puts off broadphase work until UpdateBoxes, and staticVersion rises when static
 * objects change. SyncStructure has to come before the body passes, because they dereference the
 * rigid body it creates.
 */
#include "platform/physics/detail/PhysicsWorldImpl.h"

// The scene into Bullet and back, in the order a step uses it:
//   1. structure: static colliders and triggers (their own objects), bodies' compounds built and rebuilt
//      (RemoveColliderObject, FollowBodyAwake, SyncOwnObject, SyncStructure, SyncBodyShape)
//   2. broadphase boxes (UpdateBoxes, RefreshProxy)
//   3. bodies in: moves by code, mass, constraints, gravity, sleep (SyncBodiesIn)
//   4. buffered forces, drag and air drag (ApplyForces)
//   5. poses and velocities written back (WriteBack)

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace engine {

// Leaves the record with no object, shape or triangles. A record that has none passes through
// unchanged, so SyncStructure can call this on each pass for colliders that belong to a body.
void PhysicsWorld::Impl::RemoveColliderObject(ColliderRecord& record) {
  if (record.object) {
    // Triggers are not part of the static set, so removing one leaves the version alone.
    if (!record.builtAsTrigger) ++staticVersion;
    // Bullet's world keeps a raw pointer, so the object must leave the world before it is
    // destroyed.
    dynamics->removeCollisionObject(record.object.get());
    record.object.reset();
  }
  // The shape goes before the triangles because a triangle-mesh shape reads that storage without
  // owning it.
  record.shape.reset();
  record.triangles.reset();
}

// Keeps an already built trigger awake while it has an owning body and asleep otherwise; the owner
// can change while the object lives. Being awake is what makes a full UpdateBoxes pass refresh its
// box, since the object is flagged static. Needs record.object to exist.
void PhysicsWorld::Impl::FollowBodyAwake(ColliderRecord& record) {
  const int wanted = record.owner ? ACTIVE_TAG : ISLAND_SLEEPING;
  if (record.object->getActivationState() != wanted) {
    record.object->forceActivationState(wanted);
    record.tag.boxStale = true;
  }
}

// Takes one of two paths: with no usable object it builds one and returns, as pose and layer are
// then already current; otherwise it carries over a changed pose and a changed layer.
void PhysicsWorld::Impl::SyncOwnObject(ColliderRecord& record, const ColliderShape& shape, bool trigger) {
  const Collider& c = *record.collider;
  const Vector3 scale = c.transform().lossyScale();
  // The scale is part of the built shape, so a new scale needs a new object just as a new shape or
  // a switch between trigger and solid does.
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
    // Nothing could be built, for example from a mesh without triangles. The record stays without
    // an object, so SyncStructure calls this again on its next pass.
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
    // Queries and the pair filter reach the collider through this pointer into the record, so the
    // record must keep its address while the object lives.
    record.object->setUserPointer(&record.tag);
    if (trigger) {
      record.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
      // With a mask of 0 the trigger forms no contact pairs; overlaps are found by queries
      // instead.
      dynamics->addCollisionObject(record.object.get(), btBroadphaseProxy::SensorTrigger, 0);
      record.tag.boxStale = true;
    } else {
      record.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      // Static objects collide with everything except other static objects, which saves pairs that
      // could never move.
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
  // The comparison is exact. A static object gets its new box at once, since it sleeps and a full
  // UpdateBoxes pass would skip it; a trigger is marked stale and waits for that pass.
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
  // The pair filter reads the layer from the tag, and pairs that already exist are not filtered
  // again by themselves. The tag therefore changes first and the proxy is renewed after it.
  if (layer != record.tag.layer) {
    record.tag.layer = layer;
    RefreshProxy(record.object.get());
    if (!trigger) ++staticVersion;
  }
}

// Rebuilds each body's wanted list from scratch, then lets SyncBodyShape compare it with what was
// built. A collider that vanished, lost its shape or changed owner thus drops out of its old body
// without being tracked.
void PhysicsWorld::Impl::SyncStructure() {
  for (auto& body : bodies) {
    body->wanted.clear();
    body->wheelCount = 0;
  }
  anyTrigger = false;
  // Read once before the poses, so syncedAt is not later than the transforms it vouches for.
  const uint64_t now = Transform::ChangeClock();
  for (auto& recordPtr : colliders) {
    ColliderRecord& record = *recordPtr;
    const Collider& c = *record.collider;
    const ColliderShape shape = c.Shape();
    Rigidbody* owner = OwnerOf(c);
    // A collider without a shape loses its object and owner. The missing object also defeats the
    // unchanged test below, so it is built again once a shape returns.
    if (shape.kind == ColliderShape::Kind::None) {
      RemoveColliderObject(record);
      record.owner = nullptr;
      continue;
    }
    if (c.isTrigger) {
      anyTrigger = true;
    }
    // A solid collider on a body has no object of its own; one left from before it joined the body
    // is removed, or it would be hit twice.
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
      // The world pose is expressed in the body's frame, without the body's scale. With the body
      // at x = 10 and the collider at x = 12 this gives 2, or -2 if the body is turned 180 degrees
      // about Y.
      child.localPosition = inverse * (position - bt.position());
      child.localRotation = inverse * rotation;
      owner->record_->wanted.push_back(std::move(child));
      // Forces a full SyncOwnObject should the collider later leave the body.
      record.synced = false;
      continue;
    }
    record.owner = owner;  // a trigger remembers its body for the sweep and events
    // A trigger not built yet is skipped here, as SyncOwnObject chooses its activation state when
    // it creates the object.
    if (record.object && record.builtAsTrigger) {
      FollowBodyAwake(record);
    }
    // Spares resting colliders the pose calculation. Each part is needed: the kind, layer and
    // shape can change without the transform changing.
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
  // Runs after the loops above, when the wanted lists and wheel counts are complete.
  for (auto& body : bodies) {
    SyncBodyShape(*body);
  }
  // Existing pairs were filtered by the old matrix, so each proxy is renewed once. Doing it after
  // the bodies are synced covers objects created in this pass too.
  if (matrixChanged) {
    matrixChanged = false;
    btCollisionObjectArray& objects = dynamics->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      RefreshProxy(objects[i]);
    }
  }
}

// Works in three stages: mass properties, the compound, the layer. A rebuild replaces the compound
// but keeps an existing btRigidBody, so its velocities survive a change of children.
void PhysicsWorld::Impl::SyncBodyShape(PhysicsBodyRecord& record) {
  Rigidbody& body = *record.body;
  // Bullet takes a mass of 0 to mean a static body, so the mass is kept slightly above it.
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
  // Values not chosen by the user are published on the body. SyncBodiesIn later compares
  // inertiaTensor_ with builtInertia, so a new mass reaches Bullet even without a rebuild.
  if (!body.hasInertiaTensor_) {
    body.inertiaTensor_ = inertia;
  }
  if (!body.hasCenterOfMass_) {
    body.centerOfMass_ = center;
  }
  const bool kinematic = body.isKinematic;
  // Children are placed relative to the centre of mass, so a shifted centre means placing them
  // again. The limit is a squared distance: a shift of 0.00005 gives 2.5e-9 and is ignored, 0.001
  // gives 1e-6 and rebuilds. The kinematic flag counts because it decides whether triangle meshes
  // are allowed.
  const bool rebuild = !record.rigid || !SamePlacements(record.requested, record.wanted) ||
                       (record.builtCenterOfMass - center).SqrMagnitude() > 1e-8f ||
                       record.builtKinematic != kinematic;
  const Transform& t = body.transform();
  if (rebuild) {
    // The body leaves the world before its shape changes, so no pair or contact built on the old
    // compound remains. It is added again below.
    if (record.inWorld) {
      dynamics->removeRigidBody(record.rigid.get());
      record.inWorld = false;
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(record.wanted.size()));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::vector<CompoundChild> built;
    // Keeps this huge value if no child yields a shape, and the test against 1e29 below then
    // leaves continuous collision unset.
    float smallestHalf = 1e30f;
    for (const CompoundChild& child : record.wanted) {
      std::unique_ptr<btTriangleMesh> mesh;
      // at() throws for an unknown collider, so the children's colliders must still be registered
      // here.
      ColliderRecord* cr = colliderLookup.at(child.collider);
      auto shape = MakeShape(child.shape, child.scale, kinematic, mesh, child.collider->name(), cr->warnedTriangles);
      if (!shape) {
        continue;
      }
      // Bullet takes the compound's origin as the centre of mass, hence the shift. With the centre
      // at y = 0.5, a child at y = 1 sits at 0.5 in the compound.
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
      // Hands over a velocity assigned before the Bullet body existed. Later changes go through
      // ApplyForces.
      record.rigid->setLinearVelocity(ToBt(body.velocity_));
      record.rigid->setAngularVelocity(ToBt(body.angularVelocity_));
    } else {
      record.rigid->setCollisionShape(compound.get());
    }
    // The rigid body already points to the new compound, so the old one can go. The assignments
    // then free the old parts from the outside in: the compound, the shapes it points to, the
    // meshes those read.
    record.compound = std::move(compound);
    record.boundingSphereKnown = false;
    record.childShapes = std::move(shapes);
    record.childMeshes = std::move(meshes);
    // Keeps the full list, including children that built no shape. Comparing against the built
    // children instead would start a rebuild on each pass.
    record.requested = record.wanted;
    record.children = std::move(built);  // children that built no shape are left out of the indices
    record.builtCenterOfMass = center;
    record.builtKinematic = kinematic;
    record.builtMass = kinematic ? 0.0f : mass;
    record.builtInertia = body.inertiaTensor_;
    // Bullet's pose is that of the centre of mass, not of the transform's origin; WriteBack undoes
    // this offset. The interpolation pose is set as well so that no motion is derived from the old
    // one.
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
      // Forced, because setActivationState has no effect on a body left in DISABLE_DEACTIVATION.
      record.rigid->forceActivationState(ACTIVE_TAG);
    }
    record.rigid->setCollisionFlags(flags);
    // Without this flag addRigidBody would overwrite the body's gravity with the world's;
    // SyncBodiesIn sets it per body. It must be set before the body is added.
    record.rigid->setFlags(record.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet's own damping stays off because ApplyForces applies the drag.
    record.rigid->setDamping(0.0f, 0.0f);
    if (!kinematic && smallestHalf < 1e29f) {
      // A body moving further than its thinnest half extent in one step is swept with a slightly
      // smaller sphere, so it does not tunnel. A box of 1 x 0.2 x 2 gets a threshold of 0.1 and a
      // radius of 0.08.
      record.rigid->setCcdMotionThreshold(smallestHalf);
      record.rigid->setCcdSweptSphereRadius(smallestHalf * 0.8f);
    }
    // Set before the body is added, as the pair filter reads the layer from the tag.
    record.tag.layer = body.gameObject().layer();
    dynamics->addRigidBody(record.rigid.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    record.tag.boxStale = true;
    record.inWorld = true;
    // The activation state was just forced, so SyncBodiesIn must apply the one for wheels again.
    record.neverSleeps = false;
  }
  const int layer = body.gameObject().layer();
  if (layer != record.tag.layer) {
    record.tag.layer = layer;
    RefreshProxy(record.rigid.get());
  }
}

// With onlyStale set, refreshes just the marked boxes; otherwise also those of objects that are
// awake or not static. Sleeping static objects are skipped unless marked.
void PhysicsWorld::Impl::UpdateBoxes(bool onlyStale) {
  btCollisionObjectArray& objects = dynamics->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* object = objects[i];
    auto* tag = static_cast<ObjectTag*>(object->getUserPointer());
    // An object without a tag cannot carry the mark, so it is refreshed on each call.
    const bool stale = !tag || tag->boxStale;
    if (stale || (!onlyStale && (object->getActivationState() != ISLAND_SLEEPING || !object->isStaticObject()))) {
      dynamics->updateSingleAabb(object);
      if (tag) tag->boxStale = false;
    }
  }
}

// Bullet drops the proxy with its pairs and creates it anew, so the pair filter is asked again.
// Callers must update the layer or matrix beforehand.
void PhysicsWorld::Impl::RefreshProxy(btCollisionObject* object) {
  dynamics->refreshBroadphaseProxy(object);
  if (auto* tag = static_cast<ObjectTag*>(object->getUserPointer())) {
    tag->boxStale = true;
  }
}

void PhysicsWorld::Impl::SyncBodiesIn() {
  for (auto& recordPtr : bodies) {
    PhysicsBodyRecord& record = *recordPtr;
    Rigidbody& body = *record.body;
    btRigidBody& rigid = *record.rigid;
    const Transform& t = body.transform();
    Vector3 position = t.position();
    Quaternion rotation = t.rotation();
    bool moved = position != record.lastPosition || rotation != record.lastRotation;
    // A requested half replaces the current value and the other half stays. Clearing the flags
    // makes each request count once.
    if (body.hasMovePosition_ || body.hasMoveRotation_) {
      if (body.hasMovePosition_) position = body.movePosition_;
      if (body.hasMoveRotation_) rotation = body.moveRotation_;
      body.hasMovePosition_ = body.hasMoveRotation_ = false;
      body.transform().SetPositionAndRotation(position, rotation);
      // Read back because the transform may not return exactly what was set; lastPosition must
      // match what the next pass reads, or the body would seem moved again.
      position = t.position();
      rotation = t.rotation();
      moved = true;
    }
    if (moved) {
      // Uses the centre the compound was built around, which may differ slightly from the wanted
      // one.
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
      // Compared with the values last passed to Bullet. The world-space tensor has to be
      // recomputed after the local one changes.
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
    // Acts on a change only: forcing ACTIVE_TAG on each pass would keep bodies without wheels from
    // falling asleep.
    if (!record.builtKinematic && wheels != record.neverSleeps) {
      rigid.forceActivationState(wheels ? DISABLE_DEACTIVATION : ACTIVE_TAG);
      record.neverSleeps = wheels;
    }
    // Sleep wins when both were requested. A body with wheels ignores the sleep request, and both
    // requests are dropped afterwards either way.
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

// The order matters: velocities set by code replace Bullet's, drag then reduces them, and forces
// and impulses come last, so this step's impulses are not reduced by this step's drag. Buffers are
// emptied, so each force acts in one step.
void PhysicsWorld::Impl::ApplyForces(float dt) {
  for (auto& recordPtr : bodies) {
    PhysicsBodyRecord& record = *recordPtr;
    Rigidbody& body = *record.body;
    btRigidBody& rigid = *record.rigid;
    if (!record.builtKinematic) {
      if (body.velocityChanged_) {
        // The factor drops the part along frozen axes, which Bullet would otherwise keep as
        // motion.
        rigid.setLinearVelocity(ToBt(body.velocity_) * rigid.getLinearFactor());
      }
      if (body.angularVelocityChanged_) {
        rigid.setAngularVelocity(ToBt(body.angularVelocity_) * rigid.getAngularFactor());
      }
      // Drag as a fraction of the velocity lost per step.
      rigid.setLinearVelocity(rigid.getLinearVelocity() * std::clamp(1.0f - body.drag * dt, 0.0f, 1.0f));
      // With angularDrag 5 and dt 0.02 the body keeps 0.9 of its spin; from 50 upwards the clamp
      // stops it instead of reversing it.
      rigid.setAngularVelocity(rigid.getAngularVelocity() * std::clamp(1.0f - body.angularDrag * dt, 0.0f, 1.0f));
      if (body.airDrag > 0.0f) {
        const btVector3 v = rigid.getLinearVelocity();
        // Grows with the square of the speed, so doubling the speed gives four times the force,
        // against the motion.
        rigid.applyCentralForce(-v * (0.5f * kAirDensity * body.airDrag * v.length()));
      }
      rigid.applyCentralForce(ToBt(body.pendingForce_));
      rigid.applyTorque(ToBt(body.pendingTorque_));
      rigid.applyCentralImpulse(ToBt(body.pendingImpulse_));
      rigid.applyTorqueImpulse(ToBt(body.pendingTorqueImpulse_));
    }
    // Cleared for kinematic bodies too, or their unused forces would pile up and act at once when
    // they become dynamic.
    body.velocityChanged_ = body.angularVelocityChanged_ = false;
    body.pendingForce_ = body.pendingTorque_ = body.pendingImpulse_ = body.pendingTorqueImpulse_ = Vector3::Zero();
    // Taken after the impulses, which have already changed the velocity; plain forces are not in
    // it yet, as Bullet integrates them during the step.
    record.preStep = rigid.getWorldTransform();
    record.preStepVelocity = FromBt(rigid.getLinearVelocity());
  }
}

// Velocity and sleep state are copied for each body, the pose only for dynamic ones, since a
// kinematic body's transform is the source of its pose.
void PhysicsWorld::Impl::WriteBack() {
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
    // Done before the position, which is derived from this rotation.
    if (HasConstraint(body.constraints, RC::FreezeRotation)) {
      rotation = record.lastRotation;
    }
    // Reverses the offset of SyncBodiesIn: with the centre at y = 0.5 and no rotation, a Bullet
    // pose at y = 2.5 puts the transform at y = 2.
    Vector3 position = FromBt(pose.getOrigin()) - rotation * record.builtCenterOfMass;
    // Frozen axes keep their exact value: no rounding creeps in through the centre of mass.
    if (HasConstraint(body.constraints, RC::FreezePositionX)) position.x = record.lastPosition.x;
    if (HasConstraint(body.constraints, RC::FreezePositionY)) position.y = record.lastPosition.y;
    if (HasConstraint(body.constraints, RC::FreezePositionZ)) position.z = record.lastPosition.z;
    Transform& t = body.transform();
    t.SetPositionAndRotation(position, rotation);
    // Stored as read back, so the next SyncBodiesIn does not take the simulated motion for a move
    // by code.
    record.lastPosition = t.position();
    record.lastRotation = t.rotation();
  }
}

}  // namespace engine
