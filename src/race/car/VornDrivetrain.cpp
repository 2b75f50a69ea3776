#include "race/car/VornDrivetrain.h"

// Sections: registration | set-up | the physics step | gears | engine and wheels | nitro, fuel, tyres
//
// The engine model: while a gear is engaged the engine turns with the driven wheels (overall ratio
// times their mean spin). Below the pull-away speed the clutch slips and holds the engine at the
// launch speed (idle plus the throttle's share up to clutchEngageRPM), passing the engine's torque
// at that speed, so a car pulls away smoothly from a standstill in any gear. With the throttle shut
// the engine brakes in proportion to its speed. In neutral and during a shift the clutch is open
// and the engine revs freely against its inertia.

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornWheel.h"

namespace vorn {

namespace {
constexpr float kRadiansToRpm = 60.0f / (2.0f * 3.14159265f);
constexpr float kLimiterBand = 200.0f;        // rpm below maxRPM over which the limiter cuts in
constexpr float kStandstillSpeed = 0.5f;      // m/s below which a car counts as standing
constexpr float kPullAwayThrottle = 0.05f;     // throttle (0..1) from which an automatic leaves neutral
constexpr float kIdleFuelPower = 4000.0f;     // W the engine burns fuel for at idle
constexpr float kMaxFuelAcceleration = 30.0f; // m/s²; crashes are not passed on to the fuel's inertia
constexpr float kMinTankMass = 0.001f;        // kg; an empty tank still has a valid body mass
constexpr float kRollingWearShare = 0.2f;     // rolling wears this share of sliding at the peak
constexpr float kMinRoadShareToShiftUp = 0.7f; // of shiftUpRPM the road speed must give before an up-shift

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// ---- registration ----

void VornDrivetrain::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornDrivetrain>("VornDrivetrain")
      .Field("maxTorque", &VornDrivetrain::maxTorque)
      .Field("maxTorqueRPM", &VornDrivetrain::maxTorqueRPM)
      .Field("maxRPM", &VornDrivetrain::maxRPM)
      .Field("minRPM", &VornDrivetrain::minRPM)
      .Field("torqueAtMaxRPM", &VornDrivetrain::torqueAtMaxRPM)
      .Field("engineBraking", &VornDrivetrain::engineBraking)
      .Field("engineInertia", &VornDrivetrain::engineInertia)
      .Field("gearRatios", &VornDrivetrain::gearRatios)
      .Field("finalDriveRatio", &VornDrivetrain::finalDriveRatio)
      .Field("efficiency", &VornDrivetrain::efficiency)
      .Field("automatic", &VornDrivetrain::automatic)
      .Field("automaticClucth", &VornDrivetrain::automaticClucth)
      .Field("gear", &VornDrivetrain::gear)
      .Field("gearWanted", &VornDrivetrain::gearWanted)
      .Field("ShiftSpeed", &VornDrivetrain::ShiftSpeed)
      .Field("shiftUpRPM", &VornDrivetrain::shiftUpRPM)
      .Field("shiftDownRPM", &VornDrivetrain::shiftDownRPM)
      .Field("maxThrottleToShiftDown", &VornDrivetrain::maxThrottleToShiftDown)
      .Field("autoHeel_ToeBrakeTech", &VornDrivetrain::autoHeel_ToeBrakeTech)
      .Field("clutchEngageRPM", &VornDrivetrain::clutchEngageRPM)
      .Field("autoReverse", &VornDrivetrain::autoReverse)
      .Field("reverseSelectTime", &VornDrivetrain::reverseSelectTime)
      .Field("maxBrakeTorque", &VornDrivetrain::maxBrakeTorque)
      .Field("handbrakeTorque", &VornDrivetrain::handbrakeTorque)
      .Field("nitroFuel", &VornDrivetrain::nitroFuel)
      .Field("nitroForce", &VornDrivetrain::nitroForce)
      .Field("fuelTankCapacity", &VornDrivetrain::fuelTankCapacity)
      .Field("fuel", &VornDrivetrain::fuel)
      .Field("fuelConsumptionMultiplier", &VornDrivetrain::fuelConsumptionMultiplier)
      .Field("specificFuelConsumption", &VornDrivetrain::specificFuelConsumption)
      .Field("fuelTank", &VornDrivetrain::fuelTank)
      .Field("tyreWear", &VornDrivetrain::tyreWear)
      .Field("tyreWearRate", &VornDrivetrain::tyreWearRate)
      .Field("body", &VornDrivetrain::body)
      .Field("centerOfMass", &VornDrivetrain::centerOfMass)
      .Field("wheels", &VornDrivetrain::wheels);
}

// ---- set-up ----

void VornDrivetrain::OnCreate() {
  FindLinks();
  if (fuel < 0.0f || fuel > fuelTankCapacity) {
    fuel = fuelTankCapacity;
  }
  EnsureFuelTank();
  if (body && centerOfMass) {
    body->SetCenterOfMass(body->transform().InverseTransformPoint(centerOfMass->position()));
  }
  gear = std::clamp(gear, kReverse, lastGear());
  gearWanted = std::clamp(gearWanted, kReverse, lastGear());
  pendingGear_ = gear;
  rpm = minRPM;
}

void VornDrivetrain::OnStart() {
  // The wheels have read their fresh grip by now (they are created with the car).
  FindLinks();
  RecomputeGearSpeeds();
  if (tyreWear < 0.0f) {
    ChangeTyres();
  }
  GetFriction();
}

void VornDrivetrain::FindLinks() {
  if (!body) {
    body = gameObject().GetComponentInParent<engine::Rigidbody>(true);
  }
  if (wheels.empty()) {
    const engine::GameObject& root = body ? body->gameObject() : gameObject();
    for (VornWheel* wheel : root.GetComponentsInChildren<VornWheel>(true)) {
      wheels.emplace_back(wheel);
    }
  }
  if (!body && !warnedNoBody_) {
    engine::Log::Warning("VornDrivetrain on \"" + name() + "\" has no Rigidbody; the car cannot drive.");
    warnedNoBody_ = true;
  }
}

const VornCarControllInput* VornDrivetrain::InputAdapter() {
  // Looked for again only after the world's tree changed, not every step.
  if (const uint64_t version = world().HierarchyVersion(); version != inputSearchedAt_) {
    input_ = gameObject().GetComponent<VornCarControllInput>();
    inputSearchedAt_ = version;
  }
  return input_.Get();
}

void VornDrivetrain::EnsureFuelTank() {
  if (!fuelTank) {
    engine::GameObject& tank = world().CreateGameObject("FuelTank", gameObject().sceneHandle());
    tank.transform().SetParent(&transform(), false);
    fuelTank = tank.AddComponent<engine::Rigidbody>();
  }
  // The tank rides with the car: kinematic and shapeless, its weight and inertia are applied to the
  // car's body at the tank's position every step (CarryFuel).
  fuelTank->isKinematic = true;
  fuelTank->useGravity = false;
  fuelTank->mass = std::max(fuel, kMinTankMass);
}

DrivetrainGear VornDrivetrain::lastGear() const {
  return std::max(GearAtIndex(static_cast<int>(gearRatios.size()) - 1), kNeutral);
}

float VornDrivetrain::OverallRatio(DrivetrainGear gear) const {
  if (gear < kReverse || GearSlot(gear) >= gearRatios.size() || gear == kNeutral) {
    return 0.0f;
  }
  return gearRatios[GearSlot(gear)] * finalDriveRatio;
}

float VornDrivetrain::DrivenWheelRadius() const {
  float sum = 0.0f;
  int count = 0;
  for (const auto& handle : wheels) {
    if (const VornWheel* wheel = handle.Get(); wheel && wheel->power) {
      sum += wheel->radius();
      ++count;
    }
  }
  return count > 0 ? sum / static_cast<float>(count) : 0.35f;
}

void VornDrivetrain::RecomputeGearSpeeds() {
  const float radius = DrivenWheelRadius();
  gearSpeed.assign(gearRatios.size(), 0.0f);
  for (int g = 0; g < static_cast<int>(gearRatios.size()); ++g) {
    const float ratio = OverallRatio(GearAtIndex(g));
    gearSpeed[static_cast<size_t>(g)] = ratio != 0.0f ? maxRPM / kRadiansToRpm / ratio * radius : 0.0f;
  }
}

float VornDrivetrain::EngineTorqueAt(float engineRpm) const {
  if (engineRpm > maxRPM || maxRPM <= minRPM) {
    return 0.0f;
  }
  const float low = std::max(minRPM, 1.0f);
  const float peak = std::clamp(maxTorqueRPM, low + 1.0f, maxRPM);
  // Rises from 60 % at idle to the peak, then falls to torqueAtMaxRPM at the rev limit, both as
  // parabolas that are flat at the peak.
  if (engineRpm <= peak) {
    const float x = std::clamp((peak - engineRpm) / (peak - low), 0.0f, 1.0f);
    return maxTorque * (1.0f - 0.4f * x * x);
  }
  const float x = (engineRpm - peak) / std::max(maxRPM - peak, 1.0f);
  return maxTorque * (1.0f - (1.0f - torqueAtMaxRPM) * x * x);
}

float VornDrivetrain::forwardSpeed() const {
  const engine::Rigidbody* b = body.Get();
  return b ? engine::Vector3::Dot(b->velocity(), b->transform().forward()) : 0.0f;
}

float VornDrivetrain::totalMass() const {
  const engine::Rigidbody* b = body.Get();
  return (b ? b->mass : 0.0f) + std::max(fuel, 0.0f);
}

void VornDrivetrain::Refuel(float kilograms) {
  fuel = std::clamp(fuel + std::max(kilograms, 0.0f), 0.0f, fuelTankCapacity);
  if (fuelTank) {
    fuelTank->mass = std::max(fuel, kMinTankMass);
  }
}

void VornDrivetrain::ChangeTyres() {
  const VornWheel* first = wheels.empty() ? nullptr : wheels.front().Get();
  tyreWear = first ? first->originalB2 : 1.0f;
  appliedGrip_ = -1.0f;  // hand the fresh grip to every wheel at the next step
}

void VornDrivetrain::GetFriction() {
  float side = 0.0f;
  float forward = 0.0f;
  float radius = 0.0f;
  int count = 0;
  for (const auto& handle : wheels) {
    const VornWheel* wheel = handle.Get();
    const engine::WheelCollider* collider = wheel ? wheel->collider() : nullptr;
    if (!collider) {
      continue;
    }
    side += collider->sidewaysFriction.extremumValue * collider->sidewaysFriction.stiffness;
    forward += collider->forwardFriction.extremumValue * collider->forwardFriction.stiffness;
    radius += collider->radius;
    ++count;
  }
  if (kFriction.size() < 2) {
    kFriction.resize(2, 1.0f);
  }
  if (count == 0) {
    return;
  }
  kFriction[0] = side / static_cast<float>(count);
  kFriction[1] = forward / static_cast<float>(count);
  const float mass = std::max(totalMass(), 1.0f);
  tireBrakeForce = maxBrakeTorque / std::max(radius / static_cast<float>(count), 0.05f) / mass;
}

// ---- the physics step ----

void VornDrivetrain::OnFixedStep() {
  FindLinks();
  if (!body) {
    return;
  }
  const float dt = world().time().fixedDeltaTime();
  const float now = world().time().time();
  throttle = Clamp01(throttle);
  brake = Clamp01(brake);
  handbrake = Clamp01(handbrake);
  steer = std::clamp(steer, -1.0f, 1.0f);

  UpdateShifting(now);
  UpdateAutomatic(now, forwardSpeed(), dt);
  const float power = DriveWheels(dt);
  PushNitro(dt);
  CarryFuel(dt);
  BurnFuel(power, dt);
  WearTyres(dt);
  GetFriction();
}

// ---- gears ----

void VornDrivetrain::changeGearToTarget(DrivetrainGear target, float shiftTime) {
  target = std::clamp(target, kReverse, lastGear());
  gearWanted = target;
  const float now = world().time().time();
  lastShiftTime = now;
  if (shiftTime <= 0.0f) {
    gear = pendingGear_ = target;
    shifting = false;
    return;
  }
  pendingGear_ = target;
  shifting = true;
  shiftEndTime_ = now + shiftTime;
}

// From the latest wish, so two quick presses go two gears.
void VornDrivetrain::shiftUp() { gearWanted = std::min(std::clamp(gearWanted, kReverse, lastGear()) + 1, lastGear()); }

void VornDrivetrain::shiftDown() { gearWanted = std::max(std::clamp(gearWanted, kReverse, lastGear()) - 1, kReverse); }

void VornDrivetrain::UpdateShifting(float now) {
  gearWanted = std::clamp(gearWanted, kReverse, lastGear());
  if (shifting && now >= shiftEndTime_) {
    // The latest wish wins: a gear asked for during the shift is the one engaged.
    gear = gearWanted;
    pendingGear_ = gear;
    shifting = false;
  }
  if (!shifting && gearWanted != gear) {
    changeGearToTarget(gearWanted, ShiftSpeed);
  }
}

void VornDrivetrain::UpdateAutomatic(float now, float speed, float dt) {
  if (!automatic || shifting) {
    standstillBrakeTime_ = 0.0f;
    return;
  }
  // Direction changes at a standstill are for human drivers; AI drivers choose reverse themselves.
  const VornCarControllInput* input = InputAdapter();
  const bool human = input && input->carPilot;
  if (brake <= 0.1f) {
    directionChanged_ = false;
  }
  if (autoReverse && human && !directionChanged_ && std::fabs(speed) < kStandstillSpeed && brake > 0.1f &&
      throttle < 0.05f && (gear == kFirst || gear == kReverse)) {
    standstillBrakeTime_ += dt;
    if (standstillBrakeTime_ >= reverseSelectTime) {
      standstillBrakeTime_ = 0.0f;
      directionChanged_ = true;
      gearWanted = gear == kFirst ? kReverse : kFirst;
      return;
    }
  } else {
    standstillBrakeTime_ = 0.0f;
  }

  // A human pressing the accelerator in neutral (on the grid once the brake is let go) pulls away in
  // first gear: an automatic gearbox never leaves the driver sitting in neutral.
  if (human && gear == kNeutral && gearWanted == kNeutral && throttle > kPullAwayThrottle && brake <= 0.1f) {
    gearWanted = kFirst;
    return;
  }
  if (gear < kFirst || now - lastShiftTime < ShiftSpeed) {
    return;
  }
  // Up-shifts follow the engine, which runs a little ahead of the road while the tyres pull, but not
  // a wheel that spins at a standstill; down-shifts follow the road speed.
  const float radius = DrivenWheelRadius();
  const float speedRpm = std::fabs(speed) / radius * std::fabs(OverallRatio(gear)) * kRadiansToRpm;
  if (std::max(rpm, speedRpm) >= shiftUpRPM && speedRpm >= kMinRoadShareToShiftUp * shiftUpRPM && gear < lastGear()) {
    gearWanted = gear + 1;
    return;
  }
  if (gear > kFirst && speedRpm < shiftDownRPM) {
    const float lowerRpm = speedRpm * std::fabs(OverallRatio(gear - 1) / OverallRatio(gear));
    const bool eased = throttle < maxThrottleToShiftDown;
    const bool lugging = speedRpm < 0.4f * maxRPM;
    if ((eased || lugging) && lowerRpm < shiftUpRPM * 0.95f) {
      gearWanted = gear - 1;
    }
  }
}

// ---- engine and wheels ----

float VornDrivetrain::DriveWheels(float dt) {
  float spinSum = 0.0f;
  int driven = 0;
  for (const auto& handle : wheels) {
    if (const VornWheel* wheel = handle.Get(); wheel && wheel->power) {
      spinSum += wheel->angularVelocity();
      ++driven;
    }
  }
  const float wheelSpin = driven > 0 ? spinSum / static_cast<float>(driven) : 0.0f;  // rad/s
  const float ratio = OverallRatio(gear);
  const bool hasFuel = fuel > 0.0f;
  const bool engaged = !shifting && ratio != 0.0f && driven > 0;
  const float drive = hasFuel ? throttle : 0.0f;

  float wheelTorque = 0.0f;
  if (engaged) {
    const float coupledRpm = std::fabs(wheelSpin * ratio) * kRadiansToRpm;
    const float launchRpm = automaticClucth ? minRPM + drive * std::max(clutchEngageRPM - minRPM, 0.0f) : minRPM;
    rpm = std::max(coupledRpm, launchRpm);
    const float limiter = std::clamp((maxRPM - rpm) / kLimiterBand, 0.0f, 1.0f);
    if (drive > 0.0f) {
      engineTorque = EngineTorqueAt(std::min(rpm, maxRPM)) * drive * limiter;
      wheelTorque = engineTorque * ratio * efficiency;
    } else {
      const float braking = coupledRpm > launchRpm
                                ? engineBraking * Clamp01((rpm - minRPM) / std::max(maxRPM - minRPM, 1.0f))
                                : 0.0f;
      engineTorque = -braking;
      // Engine braking acts against the wheels' spin, whichever way they turn.
      const float spinSign = wheelSpin > 0.0f ? 1.0f : (wheelSpin < 0.0f ? -1.0f : 0.0f);
      wheelTorque = -spinSign * braking * std::fabs(ratio) * efficiency;
    }
  } else {
    // Clutch open: the engine revs freely towards what the throttle asks, against its inertia.
    engineTorque = 0.0f;
    const float target = shifting && OverallRatio(pendingGear_) != 0.0f
                             ? std::max(std::fabs(wheelSpin * OverallRatio(pendingGear_)) * kRadiansToRpm, minRPM)
                             : minRPM + drive * (maxRPM - minRPM);
    const float rate = EngineTorqueAt(std::min(rpm, maxRPM)) / std::max(engineInertia, 0.01f) * kRadiansToRpm * dt;
    rpm += std::clamp(target - rpm, -rate, rate);
    rpm = std::clamp(rpm, minRPM, maxRPM);
  }

  for (const auto& handle : wheels) {
    VornWheel* wheel = handle.Get();
    if (!wheel) {
      continue;
    }
    const float motor = wheel->power && driven > 0 ? wheelTorque / static_cast<float>(driven) : 0.0f;
    const float brakeDemand = Clamp01(brake + wheel->escBrake);
    float brakeTorque = brakeDemand * maxBrakeTorque * wheel->brakeShare;
    if (wheel->handbrake) {
      brakeTorque += handbrake * handbrakeTorque;
    }
    wheel->Apply(motor, brakeTorque, steer * wheel->maxSteerAngle);
  }
  const float engineSpeed = rpm / kRadiansToRpm;  // rad/s
  return std::max(engineTorque * engineSpeed, 0.0f);
}

// ---- nitro, fuel, tyres ----

void VornDrivetrain::PushNitro(float dt) {
  nitroActive = nitro && nitroFuel > 0.0f && gear >= kFirst;
  if (!nitroActive) {
    return;
  }
  body->AddForce(body->transform().forward() * nitroForce);
  nitroFuel = std::max(nitroFuel - dt, 0.0f);
}

void VornDrivetrain::CarryFuel(float dt) {
  const engine::Vector3 velocity = body->velocity();
  engine::Vector3 acceleration;
  if (hasLastVelocity_ && dt > 0.0f) {
    acceleration = (velocity - lastVelocity_) / dt;
    if (acceleration.Magnitude() > kMaxFuelAcceleration) {
      acceleration = acceleration.Normalized() * kMaxFuelAcceleration;
    }
  }
  lastVelocity_ = velocity;
  hasLastVelocity_ = true;
  const engine::PhysicsWorld* physics = world().GetService<engine::PhysicsWorld>();
  if (!physics || fuel <= 0.0f || !fuelTank) {
    return;
  }
  // The fuel is a point mass fixed in the car: its weight, and the force it takes to move it along
  // with the car, act on the body at the tank.
  const engine::Vector3 force = (physics->gravity() - acceleration) * fuel;
  body->AddForceAtPosition(force, fuelTank->transform().position());
}

void VornDrivetrain::BurnFuel(float power, float dt) {
  if (fuel <= 0.0f) {
    return;
  }
  const float kilowattHours = (power + kIdleFuelPower) * dt / 3.6e6f;
  fuel = std::max(fuel - kilowattHours * specificFuelConsumption * std::max(fuelConsumptionMultiplier, 0.0f), 0.0f);
  if (fuelTank) {
    fuelTank->mass = std::max(fuel, kMinTankMass);
  }
}

void VornDrivetrain::WearTyres(float dt) {
  if (tyreWearRate > 0.0f && body) {
    float wear = 0.0f;
    int count = 0;
    for (const auto& handle : wheels) {
      const VornWheel* wheel = handle.Get();
      if (!wheel || !wheel->isGrounded()) {
        continue;
      }
      const engine::Vector3 point = wheel->transform().position();
      const float groundSpeed = body->GetPointVelocity(point).Magnitude();
      const float slide = std::min(std::max(wheel->unitSlip, wheel->unitAngle), 3.0f);
      wear += tyreWearRate * groundSpeed * dt * (kRollingWearShare + slide);
      ++count;
    }
    if (count > 0) {
      const VornWheel* first = wheels.front().Get();
      const float fresh = first ? first->originalB2 : 1.0f;
      tyreWear = std::max(tyreWear - wear / static_cast<float>(count), 0.3f * fresh);
    }
  }
  if (tyreWear != appliedGrip_) {
    const VornWheel* first = wheels.empty() ? nullptr : wheels.front().Get();
    const float fresh = first && first->originalB2 > 0.0f ? first->originalB2 : 1.0f;
    for (const auto& handle : wheels) {
      if (VornWheel* wheel = handle.Get()) {
        wheel->SetGrip(tyreWear / fresh * wheel->originalB2);
      }
    }
    appliedGrip_ = tyreWear;
  }
}

}  // namespace vorn
