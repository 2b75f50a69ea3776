/*
 * Carries out gear changes and turns the drive, brake and steering shares from OnFixedStep into
 * values on the wheel colliders. SetGear starts a shift, UpdateShifting completes it, and
 * UpdateAutomatic requests new ones from road speed. DriveWheels couples engine speed to the
 * driven wheels through the ratio of gear_, or lets the engine rev freely while a shift runs. The
 * wheel functions use the links unchecked, so they need the body and all four wheels to be
 * present.
 */
#include "platform/physics/vehicle/VehicleController.h"

// The gearbox, the engine and the wheel torques of VehicleController (its inputs and links are in
// VehicleController.cpp).

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/vehicle/VehicleControllerTuning.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace engine {

using namespace vehicle_tuning;

// ---- gears ----

void VehicleController::SetGear(VehicleGear gearNumber, bool immediate) {
  gearNumber = std::clamp(gearNumber, VehicleGearbox::kReverse, gearbox.TopGear());
  // Comparing with the target of a running shift keeps a repeated request from restarting its
  // timer. Shifting past either end also stops here, because the clamp turns it into the current
  // gear.
  if (gearNumber == (shifting_ ? targetGear_ : gear_)) {
    return;
  }
  const float now = world().time().time();
  targetGear_ = gearNumber;
  lastShiftTime_ = now;
  if (immediate || gearbox.shiftTime <= 0.0f) {
    gear_ = gearNumber;
    shifting_ = false;
    return;
  }
  // gear_ keeps the old gear until UpdateShifting sees the end time; until then shifting_ holds
  // the clutch open.
  shifting_ = true;
  shiftEndTime_ = now + gearbox.shiftTime;
}

// Counts from the pending target, so two quick calls in second gear aim for fourth.
void VehicleController::ShiftUp() { SetGear((shifting_ ? targetGear_ : gear_).Next()); }

void VehicleController::ShiftDown() { SetGear((shifting_ ? targetGear_ : gear_).Previous()); }

void VehicleController::UpdateShifting(float now) {
  if (shifting_ && now >= shiftEndTime_) {
    gear_ = targetGear_;
    shifting_ = false;
  }
}

void VehicleController::UpdateAutomatic(float now) {
  // lastShiftTime_ marks the start of a shift, so shiftTime is added to the hold: with 0.3 s, the
  // next automatic shift comes no sooner than 0.7 s after the last began. Reverse and neutral are
  // left to ResolveDirection.
  if (shifting_ || gear_ < VehicleGearbox::kFirst || now - lastShiftTime_ < gearbox.shiftTime + kShiftHold) {
    return;
  }
  // The road sets the shift points: the engine runs ahead of it while the tyres slip.
  const float wheelSpin = std::fabs(forwardSpeed()) / DrivenWheelRadius();  // rad/s
  auto roadRpm = [&](VehicleGear g) { return wheelSpin * std::fabs(gearbox.OverallRatio(g)) * kRadPerSecToRpm; };
  const bool atLimiter = rpm_ >= engine.maxRpm - engine.limiterBand;
  // Wheelspin can pin the engine at its limiter while the road speed lags behind. In that case 85
  // percent of the shift point is enough, for example 5100 instead of 6000 rpm.
  if (gear_ < gearbox.TopGear() &&
      (roadRpm(gear_) >= gearbox.shiftUpRpm || (atLimiter && roadRpm(gear_) >= 0.85f * gearbox.shiftUpRpm))) {
    SetGear(gear_.Next());
    return;
  }
  // The lower gear must land below 95 percent of the upshift point, otherwise the car would shift
  // straight back up.
  if (gear_ > VehicleGearbox::kFirst && roadRpm(gear_) < gearbox.shiftDownRpm &&
      roadRpm(gear_.Previous()) < 0.95f * gearbox.shiftUpRpm) {
    SetGear(gear_.Previous());
  }
}

// ---- engine and wheels ----

float VehicleController::DriveWheels(float drive, float dt) {
  float spinSum = 0.0f;
  int driven = 0;
  for (int i = 0; i < 4; ++i) {
    if (Driven(i)) {
      spinSum += wheel(i)->rpm() / kRadPerSecToRpm;
      ++driven;
    }
  }
  const float wheelSpin = driven > 0 ? spinSum / static_cast<float>(driven) : 0.0f;  // rad/s
  const float ratio = gearbox.OverallRatio(gear_);
  float wheelTorque = 0.0f;  // N·m over all driven wheels
  if (!shifting_ && ratio != 0.0f) {
    // With the clutch closed the engine follows the wheels but does not fall below the launch
    // speed. Idle at 900, clutch speed at 2500 and half throttle give 1700 rpm at a standstill.
    const float coupledRpm = std::fabs(wheelSpin * ratio) * kRadPerSecToRpm;
    // The automatic clutch slips until the wheels carry the engine past the clutch speed.
    const float launchRpm = engine.idleRpm + drive * std::max(engine.clutchRpm - engine.idleRpm, 0.0f);
    rpm_ = std::max(coupledRpm, launchRpm);
    if (drive > 0.0f) {
      engineTorque_ = engine.TorqueAt(rpm_) * drive;
      // The sign of the ratio carries the direction, so a negative reverse ratio yields backward
      // torque.
      wheelTorque = engineTorque_ * ratio * gearbox.efficiency;
    } else {
      const float span = std::max(engine.maxRpm - engine.idleRpm, 1.0f);
      // Engine braking grows from idle to maximum speed: with 1000 and 7000 rpm, wheels turning
      // the engine at 4000 give half of it. The span is kept at 1 or more to avoid dividing by
      // zero.
      const float braking = coupledRpm > launchRpm ? engine.engineBraking * Mathf::Clamp01((rpm_ - engine.idleRpm) / span) : 0.0f;
      engineTorque_ = -braking;
      wheelTorque = -Sign(wheelSpin) * braking * std::fabs(ratio) * gearbox.efficiency;
    }
  } else {
    // Clutch open: the engine revs towards what the throttle asks, or matches the coming gear.
    engineTorque_ = 0.0f;
    const float nextRatio = gearbox.OverallRatio(targetGear_);
    const float target = shifting_ && nextRatio != 0.0f
                             ? std::fabs(wheelSpin * nextRatio) * kRadPerSecToRpm
                             : engine.idleRpm + drive * (engine.maxRpm - engine.idleRpm);
    rpm_ = Mathf::MoveTowards(rpm_, target, engine.freeRevRate * dt);
  }
  // Clamped after the torque was computed, so TorqueAt receives the unclamped speed.
  rpm_ = std::clamp(rpm_, engine.idleRpm, engine.maxRpm);
  for (int i = 0; i < 4; ++i) {
    // Undriven wheels are written as zero each step, so a change of driveType leaves no old torque
    // behind.
    wheel(i)->motorTorque = Driven(i) && driven > 0 ? wheelTorque / static_cast<float>(driven) : 0.0f;
  }
  return wheelTorque;
}

float VehicleController::driftAngle() const {
  const Rigidbody* rigidbody = body_.Get();
  if (!rigidbody) {
    return 0.0f;
  }
  const Vector3 local = rigidbody->transform().InverseTransformDirection(rigidbody->velocity());
  // Taking z without its sign measures a slide in reverse from the tail, keeping the angle within
  // 90 degrees. Moving 1 m/s sideways at 5 m/s ahead gives about 11 degrees.
  return std::fabs(local.z) > 0.5f ? std::atan2(local.x, std::fabs(local.z)) * kRad2Deg : 0.0f;
}

float VehicleController::StabilityShare() const {
  if (!stabilityControl || std::fabs(forwardSpeed()) <= kStabilityMinSpeed) {
    return 0.0f;
  }
  // With a drift angle of 13 degrees and a limit of 8, the excess of 5 on a ramp of 10 gives half
  // the strength.
  const float slide = std::fabs(driftAngle()) - stabilityDriftAngle;
  return slide > 0.0f ? Mathf::Clamp01(slide / kStabilityRampAngle) * Mathf::Clamp01(stabilityStrength) : 0.0f;
}

void VehicleController::BrakeWheels(float brakeShare, float handbrake, float dt) {
  const float v = forwardSpeed();
  // Stability control brakes the front wheel on the side the body slides towards: the outer wheel
  // of the turn the car is spinning into.
  const float drift = driftAngle();
  const int outerFront = drift > 0.0f ? kFrontRight : kFrontLeft;
  absActive_ = false;
  for (int i = 0; i < 4; ++i) {
    WheelCollider* w = wheel(i);
    const bool front = i == kFrontLeft || i == kFrontRight;
    const float axleShare = front ? frontBrakeShare : 1.0f - frontBrakeShare;
    const float demand = Mathf::Clamp01(brakeShare + (i == outerFront ? kStabilityBrake * stabilityShare_ : 0.0f));
    // The half splits an axle's share between its two wheels: 9000 N·m at a front share of 0.6
    // puts 2700 on each front wheel and 1800 on each rear one.
    float torque = demand * brakeTorque * Mathf::Clamp01(axleShare) * 0.5f;
    WheelHit hit;
    // A locking wheel slips against the direction of travel.
    const bool locking = antiLockBrakes && torque > 0.0f && std::fabs(v) > kAbsMinSpeed && w->GetGroundHit(hit) &&
                         hit.forwardSlip * Sign(v) < -absSlipLimit * w->forwardFriction.extremumSlip;
    absShare_[i] = locking ? std::max(absShare_[i] - kAidCutRate * dt, kAidFloor)
                           : std::min(absShare_[i] + kAidRecoverRate * dt, 1.0f);
    absActive_ = absActive_ || locking;
    if (antiLockBrakes) {
      torque *= absShare_[i];
    }
    if (!front) {
      // Added after the anti-lock share, so the handbrake can lock the rear wheels even with
      // anti-lock on.
      torque += handbrake * handbrakeTorque;
    }
    w->brakeTorque = torque;
  }
}

void VehicleController::SteerWheels(float steer) {
  steerAngle_ = steer * steering.LockAt(forwardSpeed());
  frontLeftWheel->steerAngle = steerAngle_;
  frontRightWheel->steerAngle = steerAngle_;
  rearLeftWheel->steerAngle = 0.0f;
  rearRightWheel->steerAngle = 0.0f;
}

}  // namespace engine
