/*
 * Turns four inputs into torques and steering angles on four wheel colliders, and keeps the car's
 * links and visible wheels up to date. A physics step clamps the input fields into local values,
 * settles direction and gear, trims the throttle through the aids, and passes the result to
 * DriveWheels, BrakeWheels and SteerWheels. Gear state and aid shares persist between steps, so
 * the order inside OnFixedStep matters: a gear change must land before torque is computed, and the
 * stability share must be set before the brakes read it. Nothing is driven until a body and all
 * four wheels are present.
 */
#include "platform/physics/vehicle/VehicleController.h"

// Sections: registration and links | inputs | visible wheels (gears, engine and wheels: VehicleControllerDrive.cpp)
//
// Every physics step: inputs (from the devices unless externally controlled), then the direction
// the signed throttle asks for, the gearbox, traction control, stability control, engine torque
// onto the driven wheels, brakes with anti-lock, and steering. Slip figures come from the wheels'
// last step, so the aids react one step late, as real systems do.

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/vehicle/VehicleControllerTuning.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace engine {

using namespace vehicle_tuning;

// ---- registration and links ----

void VehicleController::Register(ComponentRegistry& registry) {
  VehicleEngine::Register(registry);
  VehicleGearbox::Register(registry);
  VehicleSteering::Register(registry);
  VehicleMobileInput::Register(registry);
  registry.RegisterComponent<VehicleController>("VehicleController")
      .Field("engine", &VehicleController::engine)
      .Field("gearbox", &VehicleController::gearbox)
      .Field("steering", &VehicleController::steering)
      .Field("driveType", &VehicleController::driveType)
      .Field("brakeTorque", &VehicleController::brakeTorque)
      .Field("frontBrakeShare", &VehicleController::frontBrakeShare)
      .Field("handbrakeTorque", &VehicleController::handbrakeTorque)
      .Field("antiLockBrakes", &VehicleController::antiLockBrakes)
      .Field("absSlipLimit", &VehicleController::absSlipLimit)
      .Field("tractionControl", &VehicleController::tractionControl)
      .Field("tractionSlipLimit", &VehicleController::tractionSlipLimit)
      .Field("stabilityControl", &VehicleController::stabilityControl)
      .Field("stabilityDriftAngle", &VehicleController::stabilityDriftAngle)
      .Field("stabilityStrength", &VehicleController::stabilityStrength)
      .Field("tiltSensitivity", &VehicleController::tiltSensitivity)
      .Field("frontLeftWheel", &VehicleController::frontLeftWheel)
      .Field("frontRightWheel", &VehicleController::frontRightWheel)
      .Field("rearLeftWheel", &VehicleController::rearLeftWheel)
      .Field("rearRightWheel", &VehicleController::rearRightWheel)
      .Field("frontLeftModel", &VehicleController::frontLeftModel)
      .Field("frontRightModel", &VehicleController::frontRightModel)
      .Field("rearLeftModel", &VehicleController::rearLeftModel)
      .Field("rearRightModel", &VehicleController::rearRightModel)
      .Field("centerOfMass", &VehicleController::centerOfMass)
      .Field("externalControl", &VehicleController::externalControl)
      .Field("canControl", &VehicleController::canControl)
      .Field("throttleInput", &VehicleController::throttleInput)
      .Field("brakeInput", &VehicleController::brakeInput)
      .Field("steerInput", &VehicleController::steerInput)
      .Field("handbrakeInput", &VehicleController::handbrakeInput)
      .Field("mobileInput", &VehicleController::mobileInput);
}

// The range check comes before the cast so that mobileSteeringMode_ holds one of the three modes
// that VehicleDeviceInput::Read switches on. The value is static, so a change reaches every car at
// its next device read.
void VehicleController::SetMobileSteeringMode(int mode) {
  if (mode < 0 || mode > 2) {
    Log::Warning(fmt::format("Mobile steering mode {} is not 0, 1 or 2; keeping mode {}.", mode,
                        static_cast<int>(mobileSteeringMode_)));
    return;
  }
  mobileSteeringMode_ = static_cast<MobileSteeringMode>(mode);
}

// FindLinks has to run before the centre of mass is set, because body_ may still be empty at this
// point. The marker's world position is converted into the body's local space, and moving the
// marker afterwards does not update the body from here.
void VehicleController::OnCreate() {
  rpm_ = engine.idleRpm;
  FindLinks();
  if (Rigidbody* rigidbody = body_.Get(); rigidbody && centerOfMass) {
    rigidbody->SetCenterOfMass(rigidbody->transform().InverseTransformPoint(centerOfMass->position()));
  }
}

// Loops elsewhere count 0 to 3 and rely on this mapping, with the front axle first and left before
// right. The result is nullptr both for an index outside that range and for a wheel whose link is
// empty.
WheelCollider* VehicleController::wheel(int index) const {
  switch (index) {
    case kFrontLeft: return frontLeftWheel.Get();
    case kFrontRight: return frontRightWheel.Get();
    case kRearLeft: return rearLeftWheel.Get();
    case kRearRight: return rearRightWheel.Get();
    default: return nullptr;
  }
}

bool VehicleController::hasWheels() const {
  for (int i = 0; i < 4; ++i) {
    if (!wheel(i)) {
      return false;
    }
  }
  return true;
}

// Called on creation and again at every physics step, so a body or wheels added later are still
// picked up; once everything is linked it returns early. The search replaces all four wheel links
// even when just one was missing, which means a partly assigned set does not survive a successful
// search.
void VehicleController::FindLinks() {
  if (!body_) {
    body_ = gameObject().GetComponentInParent<Rigidbody>(true);
  }
  if (hasWheels()) {
    return;
  }
  // Unassigned wheels: the two foremost wheel colliders below the body are the front axle, and on
  // each axle the one further left is the left wheel.
  const Transform& frame = body_ ? body_->transform() : transform();
  std::vector<WheelCollider*> found = frame.gameObject().GetComponentsInChildren<WheelCollider>(true);
  // The sorting below can tell axles and sides apart only for exactly four colliders. With any
  // other number the links stay as they are and hasWheels() remains false.
  if (found.size() != 4) {
    return;
  }
  // Positions are compared in the frame's own space, where z points ahead and x to the right, so
  // the result does not depend on which way the car faces in the world.
  auto local = [&frame](const WheelCollider* w) { return frame.InverseTransformPoint(w->transform().position()); };
  std::stable_sort(found.begin(), found.end(),
                   [&](const WheelCollider* a, const WheelCollider* b) { return local(a).z > local(b).z; });
  auto leftFirst = [&](WheelCollider*& a, WheelCollider*& b) {
    if (local(b).x < local(a).x) std::swap(a, b);
  };
  // After the sort, entries 0 and 1 are the front pair. With x values of 0.8 and -0.8 they are
  // swapped, so the wheel at -0.8 becomes the left one.
  leftFirst(found[0], found[1]);
  leftFirst(found[2], found[3]);
  frontLeftWheel = found[0];
  frontRightWheel = found[1];
  rearLeftWheel = found[2];
  rearRightWheel = found[3];
}

Rigidbody* VehicleController::body() const { return body_.Get(); }

// Projects the velocity onto the heading, so sideways motion does not count: 10 m/s at 60 degrees
// off the heading gives 5 m/s. Without a body the result is 0.
float VehicleController::forwardSpeed() const {
  const Rigidbody* rigidbody = body_.Get();
  return rigidbody ? Vector3::Dot(rigidbody->velocity(), rigidbody->transform().forward()) : 0.0f;
}

// Uses the whole velocity, including sideways and vertical motion, so it can be well above
// forwardSpeed() in a slide. 10 m/s reads as 36 km/h.
float VehicleController::speedKmh() const {
  const Rigidbody* rigidbody = body_.Get();
  return rigidbody ? rigidbody->velocity().Magnitude() * 3.6f : 0.0f;
}

// A driveType outside the three listed values falls through the switch and drives no wheel.
bool VehicleController::Driven(int index) const {
  const bool front = index == kFrontLeft || index == kFrontRight;
  switch (driveType) {
    case VehicleDriveType::FrontWheels: return front;
    case VehicleDriveType::RearWheels: return !front;
    case VehicleDriveType::AllWheels: return true;
  }
  return false;
}

// Averages the driven wheels that exist, since GearTopSpeed can be called before the links are
// found. The 0.35 m fallback also keeps the result above zero when no radius is usable, which
// UpdateAutomatic needs because it divides by it.
float VehicleController::DrivenWheelRadius() const {
  float sum = 0.0f;
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    if (const WheelCollider* w = wheel(i); w && Driven(i)) {
      sum += w->radius;
      ++count;
    }
  }
  return count > 0 && sum > 0.0f ? sum / static_cast<float>(count) : 0.35f;
}

float VehicleController::GearTopSpeed(VehicleGear gearNumber) const {
  const float ratio = gearbox.OverallRatio(gearNumber);
  // Neutral has no ratio to divide by, so it is answered before the division. For other gears,
  // 6000 rpm is about 628 rad/s; an overall ratio of 10 leaves 62.8 rad/s at the wheel, and a
  // radius of 0.35 m makes that 22 m/s.
  if (ratio == 0.0f) {
    return 0.0f;
  }
  return engine.maxRpm / kRadPerSecToRpm / ratio * DrivenWheelRadius();
}

// ---- inputs ----

void VehicleController::OnFixedStep() {
  FindLinks();
  if (!body_ || !hasWheels()) {
    // The flag limits the error to one message per component instead of one per step. It is not
    // cleared when the links turn up later.
    if (!reportedMissing_) {
      reportedMissing_ = true;
      if (!body_) {
        Log::Error(fmt::format("VehicleController on \"{}\" has no Rigidbody on its object or above it; the car does not drive.",
                          name()));
      } else {
        Log::Error(fmt::format("VehicleController on \"{}\" needs four wheel colliders below its body; the car does not drive.",
                          name()));
      }
    }
    return;
  }
  const float dt = world().time().fixedDeltaTime();
  const float now = world().time().time();
  if (!externalControl) {
    ReadDevices(dt);
  }
  // Clamping goes into locals, so the public input fields keep what their writer stored.
  float throttle = std::clamp(throttleInput, -1.0f, 1.0f);
  float brake = Mathf::Clamp01(brakeInput);
  float steer = std::clamp(steerInput, -1.0f, 1.0f);
  float handbrake = Mathf::Clamp01(handbrakeInput);
  // Overrides the locals after the devices were read, so the input fields still show what the
  // player asks for while the car is held at full brake.
  if (!canControl) {
    throttle = 0.0f;
    brake = 1.0f;
    steer = 0.0f;
    handbrake = 0.0f;
  }

  float drive = 0.0f;
  float brakeShare = brake;
  // May change gear at once, so it precedes everything that reads gear_. UpdateShifting then
  // completes a shift that is due, because UpdateAutomatic does nothing while one is running.
  ResolveDirection(throttle, brake, drive, brakeShare);
  UpdateShifting(now);
  if (gearbox.automatic) {
    UpdateAutomatic(now);
  }

  // Traction control: cut the throttle while a driven wheel spins past its grip.
  const float driveDirection = gear_ == VehicleGearbox::kReverse ? -1.0f : 1.0f;
  bool spinning = false;
  for (int i = 0; i < 4; ++i) {
    WheelHit hit;
    const WheelCollider* w = wheel(i);
    // A wheel without ground contact is not counted as spinning. With a limit of 1.5 and a peak
    // slip of 0.4, the cut starts above a slip of 0.6.
    if (Driven(i) && w->GetGroundHit(hit) &&
        hit.forwardSlip * driveDirection > tractionSlipLimit * w->forwardFriction.extremumSlip) {
      spinning = true;
    }
  }
  tractionActive_ = tractionControl && drive > 0.0f && spinning;
  // At a step of 0.02 s the share drops by 0.16 per step, from 1 to the 0.1 floor in six steps,
  // and comes back by 0.06 per step in fifteen. It also recovers while traction control is
  // switched off.
  tractionShare_ = tractionActive_ ? std::max(tractionShare_ - kAidCutRate * dt, kAidFloor)
                                   : std::min(tractionShare_ + kAidRecoverRate * dt, 1.0f);
  if (tractionControl) {
    drive *= tractionShare_;
  }
  // Stored in a member because BrakeWheels uses the same share for the outer front wheel later in
  // this step. A share of 0.4 leaves 80 percent of the throttle.
  stabilityShare_ = StabilityShare();
  drive *= 1.0f - kStabilityThrottleCut * stabilityShare_;
  appliedThrottle_ = drive;
  appliedBrake_ = brakeShare;

  DriveWheels(drive, dt);
  BrakeWheels(brakeShare, handbrake, dt);
  SteerWheels(steer);
}

void VehicleController::ReadDevices(float dt) {
  VehicleDeviceInput::Options options;
  options.mobileControls = mobileControls_;
  options.mode = mobileSteeringMode_;
  options.steerSpeed = steering.steerSpeed;
  options.tiltSensitivity = tiltSensitivity;
  const VehiclePedals pedals = devices_.Read(Input::Of(world()), mobileInput, options, dt);

  // With the automatic, the brake pedal at a standstill drives backwards, and the accelerator
  // brakes a reversing car, as players expect from a pedal pair.
  const float v = forwardSpeed();
  if (gearbox.automatic) {
    // Braking from speed first passes through as brakeInput; once v falls below 1 m/s the same
    // held pedal flips to reverse. Pressing both pedals does not trigger the flip, and with
    // neither pressed the last direction is kept.
    if (!reversing_ && pedals.brake > kPedalThreshold && pedals.throttle < kPedalThreshold && v < kDirectionChangeSpeed) {
      reversing_ = true;
    } else if (reversing_ && pedals.throttle > kPedalThreshold && v > -kDirectionChangeSpeed) {
      reversing_ = false;
    }
  } else {
    reversing_ = false;
  }
  // The pedals swap roles while reversing: a brake pedal at 0.6 becomes a throttle of -0.6, and
  // the accelerator fills brakeInput.
  throttleInput = reversing_ ? -pedals.brake : pedals.throttle;
  brakeInput = reversing_ ? pedals.throttle : pedals.brake;
  steerInput = pedals.steer;
  handbrakeInput = pedals.handbrake;
}

// Leaves drive at 0 and passes the brake through unless the throttle asks for more. With the
// automatic it can also change gear as a side effect; a zero throttle keeps the current gear.
void VehicleController::ResolveDirection(float throttle, float brake, float& drive, float& brakeShare) {
  const float v = forwardSpeed();
  drive = 0.0f;
  brakeShare = brake;
  // A shift still on its way to reverse counts as reverse, so the direction is not requested a
  // second time while it completes.
  const bool inReverse = gear_ == VehicleGearbox::kReverse || (shifting_ && targetGear_ == VehicleGearbox::kReverse);
  if (!gearbox.automatic) {
    // Manual: the throttle drives the engaged gear; a reversed throttle drives only in reverse.
    if (throttle > 0.0f) {
      drive = throttle;
    } else if (throttle < 0.0f) {
      if (inReverse) {
        drive = -throttle;
      } else {
        // The stronger request wins instead of the two adding up: a brake of 0.3 with a throttle
        // of -0.7 brakes at 0.7.
        brakeShare = std::max(brake, -throttle);
      }
    }
    return;
  }
  if (throttle > 0.0f) {
    // At -4 m/s a throttle of 0.8 only brakes, at 0.8. Once the car rolls back slower than 1 m/s,
    // the same throttle engages first and drives.
    if (inReverse && v < -kDirectionChangeSpeed) {
      brakeShare = std::max(brake, throttle);  // stop the backward roll first
      return;
    }
    if (inReverse || gear_ == VehicleGearbox::kNeutral) {
      // The change is immediate because DriveWheels sends no torque while a shift is running.
      SetGear(VehicleGearbox::kFirst, true);
    }
    drive = throttle;
  } else if (throttle < 0.0f) {
    if (!inReverse && v > kDirectionChangeSpeed) {
      brakeShare = std::max(brake, -throttle);  // stop the forward roll first
      return;
    }
    if (!inReverse) {
      SetGear(VehicleGearbox::kReverse, true);
    }
    drive = -throttle;
  }
}

// ---- visible wheels and manual shifting keys ----

void VehicleController::OnFrame() {
  // Must stay in the order of the wheel indices, since model i is posed from wheel(i).
  const Handle<Transform>* models[4] = {&frontLeftModel, &frontRightModel, &rearLeftModel, &rearRightModel};
  for (int i = 0; i < 4; ++i) {
    Transform* model = models[i]->Get();
    const WheelCollider* w = wheel(i);
    if (model && w) {
      w->PoseModel(*model);
    }
  }
  // The shift keys act just for a player driving a manual gearbox. With externalControl on,
  // whoever writes the inputs has to call ShiftUp and ShiftDown too.
  if (!externalControl && canControl && !gearbox.automatic) {
    const Input& input = Input::Of(world());
    if (input.GetKeyDown(KeyCode::LeftShift) || input.GetKeyDown(KeyCode::JoystickButton5)) {
      ShiftUp();
    }
    if (input.GetKeyDown(KeyCode::LeftControl) || input.GetKeyDown(KeyCode::JoystickButton4)) {
      ShiftDown();
    }
  }
}

}  // namespace engine
