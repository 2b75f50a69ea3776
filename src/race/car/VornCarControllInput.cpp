#include "race/car/VornCarControllInput.h"

// Sections: registration | commands | the physics step | driving aids
//
// The aids act on the drivetrain's commands, never on the driver's: inputTorque and brake keep what
// the driver asked, actualInputTorque and actualBrake say what the car got. Each aid keeps a release
// share that falls fast while it acts and recovers slower, so it pulses like a real system instead of
// switching on and off every step.

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/car/VornCarDamage.h"
#include "race/car/VornCarVisuals.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornWheel.h"
#include "race/common/VornPlayerSettings.h"

namespace vorn {

namespace {
constexpr float kMsToKmh = 3.6f;
constexpr float kRadiansToDegrees = 180.0f / 3.14159265f;
constexpr float kAbsMinSpeed = 2.0f;       // m/s; below it a locked wheel stops the car, as it should
constexpr float kEscMinSpeed = 5.0f;       // m/s
constexpr float kSteerHelpMinSpeed = 3.0f; // m/s
constexpr float kLimiterBand = 0.015f;     // share of topSpeed over which the limiter fades the throttle
constexpr float kBrakeLightThreshold = 0.1f;
constexpr float kReleaseFloor = 0.1f;      // an aid never takes away more than 90 %
constexpr float kReleaseDrop = 8.0f;       // per second while acting
constexpr float kReleaseRecover = 3.0f;    // per second once the wheels grip again

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// ---- registration ----

void VornCarControllInput::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornCarControllInput>("VornCarControllInput")
      .Field("carPilot", &VornCarControllInput::carPilot)
      .Field("controllerInputDigital", &VornCarControllInput::controllerInputDigital)
      .Field("startEngine", &VornCarControllInput::startEngine)
      .Field("tclEnable", &VornCarControllInput::tclEnable)
      .Field("escEnable", &VornCarControllInput::escEnable)
      .Field("absEnable", &VornCarControllInput::absEnable)
      .Field("steerHelpEnable", &VornCarControllInput::steerHelpEnable)
      .Field("ABSSlip", &VornCarControllInput::ABSSlip)
      .Field("TCLSlip", &VornCarControllInput::TCLSlip)
      .Field("TCLminSPD", &VornCarControllInput::TCLminSPD)
      .Field("escFactor", &VornCarControllInput::escFactor)
      .Field("steerHelp", &VornCarControllInput::steerHelp)
      .Field("escDriftAngle", &VornCarControllInput::escDriftAngle)
      .Field("inputTorque", &VornCarControllInput::inputTorque)
      .Field("brake", &VornCarControllInput::brake)
      .Field("handbrake", &VornCarControllInput::handbrake)
      .Field("inputSteer", &VornCarControllInput::inputSteer)
      .Field("auto1", &VornCarControllInput::auto1)
      .Field("auto2", &VornCarControllInput::auto2)
      .Field("auto3", &VornCarControllInput::auto3)
      .Field("topSpeed", &VornCarControllInput::topSpeed)
      .Field("wheels", &VornCarControllInput::wheels)
      .Field("isThirdPartyPhysics", &VornCarControllInput::isThirdPartyPhysics)
      .Field("targetGearExtarnelPhysics", &VornCarControllInput::targetGearExtarnelPhysics)
      .Field("maxRpmExternalPhysics", &VornCarControllInput::maxRpmExternalPhysics)
      .Field("gearRatiosLengthExternalPhysics", &VornCarControllInput::gearRatiosLengthExternalPhysics)
      .Field("gearSpeedsExternalCarPhysics", &VornCarControllInput::gearSpeedsExternalCarPhysics);
}

void VornCarControllInput::OnCreate() { FindLinks(); }

namespace {
/// Whether an object of this tree changed its active flag, parent, components or life after `version`.
bool ChangedSince(const engine::GameObject& root, uint64_t version) {
  if (root.treeChangedAt() > version) return true;
  for (const engine::Transform* child : root.transform().children()) {
    if (ChangedSince(child->gameObject(), version)) return true;
  }
  return false;
}
}  // namespace

void VornCarControllInput::FindLinks() {
  // The links are looked for again only after something in the world was added, removed or moved in
  // the tree, or when code changed the wheel list: a car without damage model or wheels of its own
  // (a vehicle-platform car) would otherwise search its whole tree every step.
  const uint64_t version = world().HierarchyVersion();
  if (version == linksSearchedAt_ && wheels.size() == wheelsLinked_) {
    return;
  }
  // A car that lacks a part searches for it again only when its own tree changed: a lamp switched
  // on another car says nothing about this one.
  const bool complete = body_ && (drivetrain_ || isThirdPartyPhysics) && visuals_ && damage_ && !wheels.empty();
  if (!complete && body_ && wheels.size() == wheelsLinked_ && !ChangedSince(body_->gameObject(), linksSearchedAt_)) {
    linksSearchedAt_ = version;
    return;
  }
  linksSearchedAt_ = version;
  if (!body_) {
    body_ = gameObject().GetComponentInParent<engine::Rigidbody>(true);
  }
  const engine::GameObject& root = body_ ? body_->gameObject() : gameObject();
  if (!drivetrain_ && !isThirdPartyPhysics) {
    drivetrain_ = root.GetComponentInChildren<VornDrivetrain>(true);
  }
  if (!visuals_) {
    visuals_ = root.GetComponentInChildren<VornCarVisuals>(true);
  }
  if (!damage_) {
    damage_ = root.GetComponentInChildren<VornCarDamage>(true);
  }
  if (wheels.empty()) {
    for (VornWheel* wheel : root.GetComponentsInChildren<VornWheel>(true)) {
      wheels.emplace_back(wheel);
    }
  }
  wheelsLinked_ = wheels.size();
}

VornDrivetrain* VornCarControllInput::Drivetrain() const { return isThirdPartyPhysics ? nullptr : drivetrain_.Get(); }
VornCarVisuals* VornCarControllInput::CarVisuals() const { return visuals_.Get(); }
VornCarDamage* VornCarControllInput::CarDamage() const { return damage_.Get(); }
engine::Rigidbody* VornCarControllInput::Body() const { return body_.Get(); }

// ---- commands ----

void VornCarControllInput::setThrottleInput(float value) { inputTorque = Clamp01(value); }
void VornCarControllInput::setBrakeInput(float value) { brake = Clamp01(value); }
void VornCarControllInput::setHandBrakeInput(float value) { handbrake = Clamp01(value); }

void VornCarControllInput::shiftUp() {
  if (isThirdPartyPhysics) {
    // Gear indices of the external physics: 0 reverse, 1 neutral, 2 .. 1 + forward gears.
    targetGearExtarnelPhysics =
        std::min(targetGearExtarnelPhysics + 1, DrivetrainGear::Neutral + gearRatiosLengthExternalPhysics);
    return;
  }
  VornDrivetrain* drivetrain = Drivetrain();
  if (!drivetrain) {
    return;
  }
  lastShiftTime_ = world().time().time();
  if (drivetrain->autoHeel_ToeBrakeTech) {
    inputTorque = 0.0f;
  }
  drivetrain->shiftUp();
}

void VornCarControllInput::shiftDown() {
  if (isThirdPartyPhysics) {
    targetGearExtarnelPhysics = std::max(targetGearExtarnelPhysics - 1, DrivetrainGear::Reverse);
    return;
  }
  VornDrivetrain* drivetrain = Drivetrain();
  if (!drivetrain) {
    return;
  }
  lastShiftTime_ = world().time().time();
  drivetrain->shiftDown();
}

void VornCarControllInput::SetPlayerSettings(const VornPlayerSettings& settings) {
  controllerInputDigital = settings.controlDigital;
  startEngine = settings.startEngineOnStart;
  absEnable = settings.enableABS;
  ABSSlip = settings.abs;
  tclEnable = settings.enableTCL;
  TCLSlip = settings.tcl;
  TCLminSPD = settings.tclMinSpd;
  escEnable = settings.enableESC;
  escFactor = settings.esc;
  steerHelpEnable = settings.enableSteerHelp;
  steerHelp = settings.steerHelp;
}

// ---- the physics step ----

void VornCarControllInput::OnFixedStep() {
  FindLinks();
  MeasureMotion();
  const float dt = world().time().fixedDeltaTime();
  RunAids(dt);
  if (VornDrivetrain* drivetrain = Drivetrain()) {
    drivetrain->throttle = actualInputTorque;
    drivetrain->brake = actualBrake;
    drivetrain->handbrake = Clamp01(handbrake);
    drivetrain->steer = actualSteer;
    drivetrain->nitro = nitroInput;
  }
  if (VornCarVisuals* visuals = CarVisuals()) {
    visuals->brakeLight(actualBrake >= kBrakeLightThreshold);
    const VornDrivetrain* drivetrain = Drivetrain();
    visuals->reverseLight(drivetrain && drivetrain->gear == VornDrivetrain::kReverse);
  }
}

void VornCarControllInput::MeasureMotion() {
  const engine::Rigidbody* body = body_.Get();
  if (!body) {
    carSpeed = 0.0f;
    bodyVelocity = engine::Vector3::Zero();
    return;
  }
  bodyVelocity = body->transform().InverseTransformDirection(body->velocity());
  carSpeed = body->velocity().Magnitude() * kMsToKmh;
}

// ---- driving aids ----

void VornCarControllInput::RunAids(float dt) {
  float throttle = Clamp01(inputTorque);
  float brakeCmd = Clamp01(brake);
  float steerCmd = std::clamp(inputSteer, -1.0f, 1.0f);
  if (carPilot && controllerInputDigital) {
    throttle = throttle > 0.0f ? 1.0f : 0.0f;
    brakeCmd = brakeCmd > 0.0f ? 1.0f : 0.0f;
  }
  if (!startEngine) {
    throttle = 0.0f;
  }
  absTriggered = tclTriggered = escTriggered = steerHelpTriggered = false;

  VornDrivetrain* drivetrain = Drivetrain();
  const engine::Rigidbody* body = body_.Get();
  if (!drivetrain || !body) {
    // External physics: the commands pass as they are.
    actualInputTorque = throttle;
    actualBrake = brakeCmd;
    actualSteer = steerCmd;
    return;
  }
  const float speed = std::fabs(bodyVelocity.z);  // m/s along the heading
  float lockSlip = 0.0f;
  float spinSlip = 0.0f;
  for (const auto& handle : wheels) {
    VornWheel* wheel = handle.Get();
    if (!wheel) {
      continue;
    }
    wheel->RefreshSlip();
    wheel->escBrake = 0.0f;
    if (!wheel->isGrounded()) {
      continue;
    }
    // Slip in units of the tyre's peak slip: against the direction of travel the wheel locks, with it
    // the wheel spins (reversing turns both around).
    const bool locking = (bodyVelocity.z < 0.0f ? -wheel->forwardSlip : wheel->forwardSlip) < 0.0f;
    if (locking) {
      lockSlip = std::max(lockSlip, wheel->unitSlip);
    } else if (wheel->power) {
      spinSlip = std::max(spinSlip, wheel->unitSlip);
    }
  }

  // Anti-lock brakes: release the brake while a wheel locks.
  if (absEnable && brakeCmd > 0.0f && speed > kAbsMinSpeed && lockSlip > 1.0f + ABSSlip) {
    absRelease_ = std::max(absRelease_ - kReleaseDrop * dt, kReleaseFloor);
    absTriggered = true;
  } else {
    absRelease_ = std::min(absRelease_ + kReleaseRecover * dt, 1.0f);
  }
  float actualBrakeValue = absEnable ? brakeCmd * absRelease_ : brakeCmd;

  // Traction control: cut the throttle while a driven wheel spins.
  if (tclEnable && throttle > 0.0f && speed >= TCLminSPD && spinSlip > 1.0f + TCLSlip) {
    tclRelease_ = std::max(tclRelease_ - kReleaseDrop * dt, kReleaseFloor);
    tclTriggered = true;
  } else {
    tclRelease_ = std::min(tclRelease_ + kReleaseRecover * dt, 1.0f);
  }
  if (tclEnable) {
    throttle *= tclRelease_;
  }

  // Drift angle: positive while the car slides to the right of where it points.
  const float drift = speed > 0.5f ? std::atan2(bodyVelocity.x, std::fabs(bodyVelocity.z)) * kRadiansToDegrees : 0.0f;

  // Stability control: when the car slides past escDriftAngle, ease the throttle and brake the outer
  // front wheel, which turns the nose back towards the path.
  if (escEnable && escFactor > 0.0f && speed > kEscMinSpeed && std::fabs(drift) > escDriftAngle) {
    const float strength = Clamp01((std::fabs(drift) - escDriftAngle) / 10.0f) * Clamp01(escFactor);
    throttle *= 1.0f - 0.5f * strength;
    for (const auto& handle : wheels) {
      VornWheel* wheel = handle.Get();
      if (!wheel || !wheel->steer) {
        continue;
      }
      const float side = body->transform().InverseTransformPoint(wheel->transform().position()).x;
      if ((drift > 0.0f && side > 0.0f) || (drift < 0.0f && side < 0.0f)) {
        wheel->escBrake = 0.5f * strength;
      }
    }
    escTriggered = strength > 0.0f;
  }

  // Steering help for human drivers: counter-steer into the slide.
  if (steerHelpEnable && carPilot && speed > kSteerHelpMinSpeed) {
    const float help = steerHelp * drift;
    if (std::fabs(help) > 0.01f) {
      steerCmd = std::clamp(steerCmd + help, -1.0f, 1.0f);
      steerHelpTriggered = true;
    }
  }

  // Speed limiter in the forward gears.
  if (drivetrain->gear >= VornDrivetrain::kFirst && topSpeed > 0.0f) {
    throttle *= Clamp01((topSpeed - carSpeed) / (kLimiterBand * topSpeed));
  }

  actualInputTorque = Clamp01(throttle);
  actualBrake = Clamp01(actualBrakeValue);
  actualSteer = steerCmd;
}

}  // namespace vorn
