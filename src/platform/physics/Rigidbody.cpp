/*
 * Holds a body's state between physics steps: setters and force calls only change members here,
 * and none of them touches the simulation. Forces add up in four sums, split into lasting forces
 * and impulses, linear and angular, with mass or inertia already multiplied in. Flags beside the
 * values mark what code has set, so PhysicsWorld, a friend, can tell it from computed values. The
 * service pointer is held only between OnEnable and OnDisable.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace engine {

Rigidbody::~Rigidbody() = default;

void Rigidbody::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("airDrag", &Rigidbody::airDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints);
}

void Rigidbody::OnEnable() {
  physics_ = world().GetService<PhysicsWorld>();
  if (!physics_) {
    Log::Warning("Rigidbody on \"" + name() + "\": the world has no physics service, so the body will not move.");
    return;
  }
  physics_->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (physics_) {
    physics_->RemoveBody(*this);
  }
  physics_ = nullptr;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  velocity_ = velocity;
  velocityChanged_ = true;
  wakeRequested_ = true;
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
  angularVelocity_ = angularVelocity;
  angularVelocityChanged_ = true;
  wakeRequested_ = true;
}

Vector3 Rigidbody::centerOfMass() const { return centerOfMass_; }

void Rigidbody::SetCenterOfMass(Vector3 localCenter) {
  centerOfMass_ = localCenter;
  hasCenterOfMass_ = true;
}

// Only the pose is applied, not the object's scale: a centre at (0, 1, 0) lies 1 m from the
// position even on an object scaled by 2.
Vector3 Rigidbody::worldCenterOfMass() const { return transform().position() + transform().rotation() * centerOfMass_; }

Vector3 Rigidbody::inertiaTensor() const { return inertiaTensor_; }

void Rigidbody::SetInertiaTensor(Vector3 inertia) {
  // One negative axis rejects the whole tensor, so no partial update happens; zero is accepted.
  if (inertia.x < 0.0f || inertia.y < 0.0f || inertia.z < 0.0f) {
    Log::Error("Rigidbody on \"" + name() + "\": an inertia tensor cannot be negative; it is left unchanged.");
    return;
  }
  inertiaTensor_ = inertia;
  hasInertiaTensor_ = true;
}

Vector3 Rigidbody::position() const { return transform().position(); }

Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::MovePosition(Vector3 worldPosition) {
  movePosition_ = worldPosition;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quaternion worldRotation) {
  moveRotation_ = worldRotation.Normalized();
  hasMoveRotation_ = true;
}

// The tensor is a diagonal in body axes, so the vector is turned into the body's frame, scaled per
// axis and turned back. With inertia (1, 2, 3) and the body turned 90° about z, world (1, 0, 0)
// lies along the body's y axis and comes back as (2, 0, 0).
Vector3 Rigidbody::ApplyWorldInertia(Vector3 v) const {
  const Quaternion r = transform().rotation();
  const Vector3 local = Quaternion::Inverse(r) * v;
  return r * Vector3::Scale(local, inertiaTensor_);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      // Mass is multiplied in at the time of the call, so a later change of mass does not rescale
      // what is already buffered.
      pendingForce_ += force * mass;
      break;
    case ForceMode::Impulse:
      pendingImpulse_ += force;
      break;
    case ForceMode::VelocityChange:
      pendingImpulse_ += force * mass;
      break;
  }
  wakeRequested_ = true;
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pendingTorque_ += torque;
      break;
    case ForceMode::Acceleration:
      pendingTorque_ += ApplyWorldInertia(torque);
      break;
    case ForceMode::Impulse:
      pendingTorqueImpulse_ += torque;
      break;
    case ForceMode::VelocityChange:
      pendingTorqueImpulse_ += ApplyWorldInertia(torque);
      break;
  }
  wakeRequested_ = true;
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  AddForceAtPositionAbout(force, worldPoint, worldCenterOfMass(), mode);
}

// The torque is arm × force, so the mass-independent modes scale it by mass, not by inertia as
// AddTorque does. With mass 10, an acceleration of 2 at a perpendicular arm of 0.5 m buffers 20 N
// and 10 N·m.
void Rigidbody::AddForceAtPositionAbout(Vector3 force, Vector3 worldPoint, Vector3 worldCenter, ForceMode mode) {
  AddForce(force, mode);
  const Vector3 arm = worldPoint - worldCenter;
  const Vector3 torque = Vector3::Cross(arm, force);
  switch (mode) {
    case ForceMode::Force:
      pendingTorque_ += torque;
      break;
    case ForceMode::Acceleration:
      pendingTorque_ += torque * mass;
      break;
    case ForceMode::Impulse:
      pendingTorqueImpulse_ += torque;
      break;
    case ForceMode::VelocityChange:
      pendingTorqueImpulse_ += torque * mass;
      break;
  }
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  return PointVelocityAbout(worldPoint, worldCenterOfMass());
}

// Sleep and WakeUp each clear the other's request, so the later of the two calls decides.
void Rigidbody::Sleep() {
  sleepRequested_ = true;
  wakeRequested_ = false;
  velocity_ = Vector3::Zero();
  angularVelocity_ = Vector3::Zero();
}

void Rigidbody::WakeUp() {
  wakeRequested_ = true;
  sleepRequested_ = false;
}

}  // namespace engine
