/*
 * Connects a car's drivetrain to one wheel collider. OnCreate finds the collider and saves its
 * friction curves, which SetGrip later scales; Apply passes torque, brake and steering on, and
 * RefreshSlip reads the result back each physics step. The visible model is posed per frame
 * instead. Without a collider, the methods do nothing or return defaults.
 */
#include "race/car/VornWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace vorn {

namespace {
// One turn is 2 pi radians and a minute 60 seconds, so 600 rpm is about 62.8 rad/s.
constexpr float kRpmToRadians = 2.0f * 3.14159265f / 60.0f;
constexpr float kDefaultRadius = 0.35f;  // m, used only while a wheel lacks its collider
}  // namespace

void VornWheel::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornWheel>("VornWheel")
      .Field("model", &VornWheel::model)
      .Field("power", &VornWheel::power)
      .Field("steer", &VornWheel::steer)
      .Field("handbrake", &VornWheel::handbrake)
      .Field("maxSteerAngle", &VornWheel::maxSteerAngle)
      .Field("brakeShare", &VornWheel::brakeShare)
      .Field("originalB2", &VornWheel::originalB2);
}

void VornWheel::OnCreate() {
  collider_ = gameObject().GetComponent<engine::WheelCollider>();
  if (!collider_) {
    engine::Log::Warning("VornWheel on \"" + name() + "\" has no WheelCollider; the wheel does nothing.");
    warnedNoCollider_ = true;
    return;
  }
  baseForwardPeak_ = collider_->forwardFriction.extremumValue;
  baseForwardAsymptote_ = collider_->forwardFriction.asymptoteValue;
  baseSidewaysPeak_ = collider_->sidewaysFriction.extremumValue;
  baseSidewaysAsymptote_ = collider_->sidewaysFriction.asymptoteValue;
  // A template value of zero or less means "take the collider's own peak"; SetGrip divides by
  // this.
  if (originalB2 <= 0.0f) {
    originalB2 = baseForwardPeak_;
  }
}

void VornWheel::OnFixedStep() { RefreshSlip(); }

void VornWheel::OnFrame() { UpdateModel(); }

engine::WheelCollider* VornWheel::collider() const { return collider_.Get(); }

bool VornWheel::isGrounded() const { return collider_ && collider_->isGrounded(); }

float VornWheel::radius() const { return collider_ ? collider_->radius : kDefaultRadius; }

float VornWheel::angularVelocity() const { return collider_ ? collider_->rpm() * kRpmToRadians : 0.0f; }

// Scales from the saved curves, not the current ones, so repeated calls do not compound. With
// originalB2 1.0, a peakGrip of 0.8 turns a saved peak of 1.0 and asymptote of 0.5 into 0.8 and
// 0.4. Negative grip counts as 0.
void VornWheel::SetGrip(float peakGrip) {
  if (!collider_ || originalB2 <= 0.0f) {
    return;
  }
  // Wear scales the whole curve: a worn tyre grips less both at the peak and sliding.
  const float factor = std::max(peakGrip, 0.0f) / originalB2;
  collider_->forwardFriction.extremumValue = baseForwardPeak_ * factor;
  collider_->forwardFriction.asymptoteValue = baseForwardAsymptote_ * factor;
  collider_->sidewaysFriction.extremumValue = baseSidewaysPeak_ * factor;
  collider_->sidewaysFriction.asymptoteValue = baseSidewaysAsymptote_ * factor;
}

// Only steering is gated here: the power flag, brakeShare and escBrake are not consulted, so the
// caller must have worked them into the torques.
void VornWheel::Apply(float motorTorque, float brakeTorque, float steerAngle) {
  if (!collider_) {
    return;
  }
  collider_->motorTorque = motorTorque;
  collider_->brakeTorque = std::max(brakeTorque, 0.0f);
  collider_->steerAngle = steer ? steerAngle : 0.0f;
}

void VornWheel::RefreshSlip() {
  engine::WheelHit hit;
  if (!collider_ || !collider_->GetGroundHit(hit)) {
    // In the air everything is zeroed, so no slip from the last contact lingers.
    forwardSlip = sidewaysSlip = load = unitSlip = unitAngle = 0.0f;
    return;
  }
  forwardSlip = hit.forwardSlip;
  sidewaysSlip = hit.sidewaysSlip;
  load = hit.force;
  // The floor keeps a curve with a zero peak slip from dividing by zero. A forward slip of -0.3
  // with the peak at 0.2 gives a unitSlip of 1.5.
  const float peakSlip = std::max(collider_->forwardFriction.extremumSlip, 1e-3f);
  const float peakAngle = std::max(collider_->sidewaysFriction.extremumSlip, 1e-3f);
  unitSlip = std::fabs(forwardSlip) / peakSlip;
  unitAngle = std::fabs(sidewaysSlip) / peakAngle;
}

void VornWheel::UpdateModel() {
  engine::Transform* wheelModel = model.Get();
  if (!wheelModel || !collider_) {
    return;
  }
  collider_->PoseModel(*wheelModel);
}

}  // namespace vorn
