#include "platform/physics/WheelCollider.h"

// The tyre model. Per step and wheel:
//  - suspension: a ray from the wheel's mount point down the suspension travel;
//    load = static share of the body's weight + spring · (compression - rest
//    compression) + damper · compression speed, never pulling;
//  - spin: the wheel's angular velocity is solved implicitly against the tyre's
//    linear grip, so a light wheel on a stiff tyre stays stable at 50 steps per
//    second; the brake then pulls the spin towards zero;
//  - grip: forward slip (spin speed minus ground speed) and sideways slip
//    (sideways speed), each over the rolling speed, read their friction curves;
//    the two are kept inside a friction ellipse and the sideways force never
//    exceeds what stops the wheel's share of the body in one step;
//  - rolling resistance: coefficient · load against the rolling direction.

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace engine {

namespace {
constexpr float kMinRollingSpeed = 1.0f;      // m/s; slip ratios are taken over at least this speed
constexpr float kRollingResistanceSpeed = 0.5f;  // m/s over which rolling resistance fades in
constexpr float kRadiansToRpm = 60.0f / (2.0f * 3.14159265f);
constexpr float kRadiansToDegrees = 180.0f / 3.14159265f;

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
}  // namespace

void WheelCollider::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<WheelCollider>("WheelCollider")
      .Field("mass", &WheelCollider::mass)
      .Field("radius", &WheelCollider::radius)
      .Field("suspensionDistance", &WheelCollider::suspensionDistance)
      .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
      .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
      .Field("rollingResistance", &WheelCollider::rollingResistance)
      .Field("center", &WheelCollider::center)
      .Field("suspensionSpring", &WheelCollider::suspensionSpring)
      .Field("forwardFriction", &WheelCollider::forwardFriction)
      .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
      .Field("motorTorque", &WheelCollider::motorTorque)
      .Field("brakeTorque", &WheelCollider::brakeTorque)
      .Field("steerAngle", &WheelCollider::steerAngle);
}

float WheelCollider::rpm() const { return angularVelocity_ * kRadiansToRpm; }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) {
    return false;
  }
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const Transform& t = transform();
  const Vector3 up = t.up();
  const float extension = suspensionDistance - compression_;
  position = t.TransformPoint(center) - up * extension;
  rotation = t.rotation() * Quaternion::AngleAxis(steerAngle, Vector3::Up()) *
             Quaternion::AngleAxis(spinAngle_, Vector3::Right());
}

void WheelCollider::PoseModel(Transform& model) const {
  const Transform& t = transform();
  if (model.parent() == &t && t.lossyScale() == Vector3::One()) {
    model.SetLocalPosition(center - Vector3::Up() * (suspensionDistance - compression_));
    model.SetLocalRotation(Quaternion::AngleAxis(steerAngle, Vector3::Up()) *
                           Quaternion::AngleAxis(spinAngle_, Vector3::Right()));
    return;
  }
  Vector3 position;
  Quaternion rotation;
  GetWorldPose(position, rotation);
  model.SetPositionAndRotation(position, rotation);
}

void WheelCollider::SimulateAirborne(float dt) {
  grounded_ = false;
  compression_ = 0.0f;
  hit_ = WheelHit{};
  const float inertia = std::max(0.5f * mass * radius * radius, 1e-4f);
  angularVelocity_ += (motorTorque - wheelDampingRate * angularVelocity_) / inertia * dt;
  angularVelocity_ = MoveTowards(angularVelocity_, 0.0f, std::max(brakeTorque, 0.0f) * dt / inertia);
  spinAngle_ = std::fmod(spinAngle_ + angularVelocity_ * kRadiansToDegrees * dt, 360.0f);
  if (spinAngle_ < 0.0f) spinAngle_ += 360.0f;
}

void WheelCollider::Simulate(PhysicsWorld& physics, Rigidbody& body, Vector3 bodyCenter, int wheelCount, float gravity,
                             float dt) {
  const Transform& t = transform();
  // One walk up the parents for the wheel's world rotation; up and forward are taken from it.
  const Quaternion rotation = t.rotation();
  const Vector3 up = rotation * Vector3::Up();
  const Vector3 mount = t.TransformPoint(center);
  const float travel = std::max(suspensionDistance, 0.0f);
  const float rayLength = travel + std::max(radius, 0.0f);

  RaycastHit ground;
  if (!physics.WheelGroundRaycast(*this, mount, -up, rayLength, LayerMask::kDefaultRaycastLayers, &body, ground)) {
    SimulateAirborne(dt);
    return;
  }
  const float previousCompression = grounded_ ? compression_ : 0.0f;
  grounded_ = true;
  compression_ = std::clamp(rayLength - ground.distance, 0.0f, travel);
  const float compressionSpeed = (compression_ - previousCompression) / dt;

  // ---- suspension ----
  const float sprungMass = body.mass / static_cast<float>(std::max(wheelCount, 1));
  const float restCompression = travel * std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f);
  const float load = std::max(0.0f, sprungMass * gravity + suspensionSpring.spring * (compression_ - restCompression) +
                                        suspensionSpring.damper * compressionSpeed);

  // ---- tyre frame on the ground ----
  const Vector3 n = ground.normal;
  const Vector3 wheelForward = rotation * Vector3::Forward();
  const Vector3 heading = Quaternion::AngleAxis(steerAngle, up) * wheelForward;
  Vector3 forward = (heading - n * Vector3::Dot(heading, n)).Normalized();
  if (forward == Vector3::Zero()) {
    forward = wheelForward;
  }
  const Vector3 sideways = Vector3::Cross(n, forward).Normalized();

  Vector3 contactVelocity = body.PointVelocityAbout(ground.point, bodyCenter);
  if (ground.rigidbody && ground.rigidbody != &body) {
    contactVelocity -= ground.rigidbody->GetPointVelocity(ground.point);
  }
  const float longitudinal = Vector3::Dot(contactVelocity, forward);
  const float lateral = Vector3::Dot(contactVelocity, sideways);
  const float rollingSpeed = std::max(std::fabs(longitudinal), kMinRollingSpeed);

  // ---- spin, solved against the linear part of the forward grip ----
  const float r = std::max(radius, 1e-3f);
  const float inertia = std::max(0.5f * mass * r * r, 1e-4f);
  const float gripPerSlipSpeed = forwardFriction.InitialSlope() * load / rollingSpeed;  // N per m/s of slip
  const float coupledInertia = inertia + dt * gripPerSlipSpeed * r * r;
  float spin = (angularVelocity_ * inertia +
                dt * (motorTorque - wheelDampingRate * angularVelocity_ + gripPerSlipSpeed * r * longitudinal)) /
               coupledInertia;
  spin = MoveTowards(spin, 0.0f, std::max(brakeTorque, 0.0f) * dt / coupledInertia);
  angularVelocity_ = spin;

  // ---- grip ----
  const float forwardSlip = (spin * r - longitudinal) / rollingSpeed;
  const float sidewaysSlip = lateral / rollingSpeed;
  float forwardForce = Sign(forwardSlip) * forwardFriction.Evaluate(std::fabs(forwardSlip)) * load;
  float sideForce = -Sign(sidewaysSlip) * sidewaysFriction.Evaluate(std::fabs(sidewaysSlip)) * load;
  const float forwardLimit = forwardFriction.extremumValue * forwardFriction.stiffness * load;
  const float sideLimit = sidewaysFriction.extremumValue * sidewaysFriction.stiffness * load;
  if (forwardLimit > 0.0f && sideLimit > 0.0f) {
    const float fx = forwardForce / forwardLimit;
    const float fy = sideForce / sideLimit;
    const float combined = std::sqrt(fx * fx + fy * fy);
    if (combined > 1.0f) {
      forwardForce /= combined;
      sideForce /= combined;
    }
  }
  const float stopSideways = sprungMass * std::fabs(lateral) / dt;
  sideForce = std::clamp(sideForce, -stopSideways, stopSideways);

  const float rolling = -rollingResistance * load * std::clamp(longitudinal / kRollingResistanceSpeed, -1.0f, 1.0f);

  // ---- forces on the body (and back on a moving ground) ----
  const Vector3 tyreForce = forward * (forwardForce + rolling) + sideways * sideForce;
  const Vector3 tyrePoint = ground.point + up * forceAppPointDistance;
  body.AddForceAtPositionAbout(up * load, ground.point, bodyCenter);
  body.AddForceAtPositionAbout(tyreForce, tyrePoint, bodyCenter);
  if (ground.rigidbody && ground.rigidbody != &body && !ground.rigidbody->isKinematic) {
    ground.rigidbody->AddForceAtPosition(-(up * load + tyreForce), ground.point);
  }

  spinAngle_ = std::fmod(spinAngle_ + spin * kRadiansToDegrees * dt, 360.0f);
  if (spinAngle_ < 0.0f) spinAngle_ += 360.0f;

  hit_.point = ground.point;
  hit_.normal = n;
  hit_.forwardDir = forward;
  hit_.sidewaysDir = sideways;
  hit_.force = load;
  hit_.forwardSlip = forwardSlip;
  hit_.sidewaysSlip = sidewaysSlip;
  hit_.collider = ground.collider;
}

}  // namespace engine
