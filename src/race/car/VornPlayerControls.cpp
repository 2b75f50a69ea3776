/*
 * Turns the player's keyboard, axis, controller or on-screen input into throttle, brake, steering,
 * clutch, gear and switch commands for one car. Each frame OnFrame reads the selected device into
 * a Targets value, merges a connected controller into it, lets Smooth move the stored inputs
 * towards it and passes them on through ApplyToCar. The stored inputs carry over between frames,
 * which is what makes a key press ramp up like a pedal. Button names are turned into key codes
 * ahead of time by InitializeInputs, so that has to run again after such a name or the control
 * type changes.
 */
#include "race/car/VornPlayerControls.h"

#include <algorithm>
#include <optional>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornRaceStandings.h"
#include "race/car/VornUIMobileControls.h"
#include "race/common/RaceState.h"

namespace vorn {

namespace {

using engine::KeyCode;

/// The assignment's members as members of the controls, for the registry.
template <typename M>
constexpr M VornPlayerControls::*Own(M VornControlAsigment::*member) {
  // The address of an inherited member has the base class in its type, while the registry is given
  // members of VornPlayerControls. Converting from base to derived is valid because every
  // VornPlayerControls contains the base's members.
  return static_cast<M VornPlayerControls::*>(member);
}

/// Car speed (km/h) at which the speed-dependent steering times have grown by their full amount.
constexpr float kSteerTimeReferenceSpeed = 100.0f;

// An unassigned key is KeyCode::None and must read as not pressed, so it is filtered out before
// the device is asked.
bool Held(const engine::Input& input, KeyCode key) { return key != KeyCode::None && input.GetKey(key); }
bool Down(const engine::Input& input, KeyCode key) { return key != KeyCode::None && input.GetKeyDown(key); }
// The key fields hold plain numbers; these overloads convert them and keep the same check for
// None.
bool Held(const engine::Input& input, int code) { return Held(input, static_cast<KeyCode>(code)); }
bool Down(const engine::Input& input, int code) { return Down(input, static_cast<KeyCode>(code)); }

/// Moves a 0..1 value towards its target: a full rise takes riseTime seconds, a full fall fallTime.
float Approach(float current, float target, float riseTime, float fallTime, float dt) {
  // The times are for the full range, so a smaller change takes proportionally less: with a
  // riseTime of 0.4 s, a rise from 0 to 0.5 takes 0.2 s, and a 0.02 s frame moves the value by
  // 0.05.
  const float time = target > current ? riseTime : fallTime;
  // A time of zero or less means no smoothing, and returning here also avoids dividing by it.
  if (time <= 0.0f) {
    return target;
  }
  return engine::Mathf::MoveTowards(current, target, dt / time);
}

/// A calibrated raw axis: rawMin..rawMax onto 0..1 (pedal) or -1..1 (centred), dead zone, inversion.
float Calibrated(const engine::Input& input, const VornAnalogueRawInputs& raw, bool centred) {
  // With a range of -1 to 1, a raw reading of 0.5 becomes 0.75 for a pedal and 0.5 for a centred
  // axis. A dead zone of 0.2 then turns the centred 0.5 into (0.5 - 0.2) / 0.8 = 0.375.
  const float value = engine::Mathf::InverseLerp(raw.rawMin, raw.rawMax, input.GetAxisRaw(raw.axisName));
  float out = centred ? value * 2.0f - 1.0f : value;
  const float magnitude = std::fabs(out);
  if (magnitude < raw.deadZone) {
    out = 0.0f;
  } else if (raw.deadZone > 0.0f && raw.deadZone < 1.0f) {
    // Stretches what lies beyond the dead zone back over the full range, so the output starts from
    // 0 at its edge instead of jumping and still reaches 1. The condition above keeps the divisor
    // positive.
    out = std::copysign((magnitude - raw.deadZone) / (1.0f - raw.deadZone), out);
  }
  if (raw.invert) {
    // A centred axis changes sign, while a pedal has to stay within 0 to 1 and is mirrored: 0.25
    // becomes 0.75.
    out = centred ? -out : 1.0f - out;
  }
  return out;
}

/// A button name as a key; warns once per InitializeInputs for a name that is no key.
KeyCode ResolveButton(const std::string& name, const char* field) {
  // An empty name means the button is not assigned, which is normal and gives no warning.
  if (name.empty()) {
    return KeyCode::None;
  }
  if (const std::optional<KeyCode> key = engine::KeyCodeFromName(name)) {
    return *key;
  }
  engine::Log::Warning(std::string("VornPlayerControls: ") + field + " \"" + name +
                       "\" names no key or controller button; it does nothing.");
  return KeyCode::None;
}

}  // namespace

VornPlayerControls::VornPlayerControls() {
  // The key fields store numbers rather than KeyCode values, so each default is converted here and
  // converted back by the int versions of Held and Down.
  const auto code = [](KeyCode key) { return static_cast<KeyCodeValue>(key); };
  controlType = ControlType::Keyboard;
  throttleKey = code(KeyCode::UpArrow);
  altThrottleKey = code(KeyCode::W);
  brakesKey = code(KeyCode::DownArrow);
  leftKey = code(KeyCode::LeftArrow);
  rightKey = code(KeyCode::RightArrow);
  handbrakeKey = code(KeyCode::Space);
  shiftUpKey = code(KeyCode::LeftShift);
  shiftDownKey = code(KeyCode::LeftControl);
  clutchKey = code(KeyCode::Z);
  startEngineKey = code(KeyCode::I);
  nitroKey = code(KeyCode::M);
  activateSirenKey = code(KeyCode::K);
}

void VornPlayerControls::Register(engine::ComponentRegistry& registry) {
  using A = VornControlAsigment;
  // Fields inherited from the assignment go through Own; sirenActive belongs to this class and
  // needs no conversion.
  registry.RegisterComponent<VornPlayerControls>("VornPlayerControls")
      .Field("throttleTime", Own(&A::throttleTime))
      .Field("throttleTimeTraction", Own(&A::throttleTimeTraction))
      .Field("throttleReleaseTime", Own(&A::throttleReleaseTime))
      .Field("throttleReleaseTimeTraction", Own(&A::throttleReleaseTimeTraction))
      .Field("steerTime", Own(&A::steerTime))
      .Field("veloSteerTime", Own(&A::veloSteerTime))
      .Field("steerReleaseTime", Own(&A::steerReleaseTime))
      .Field("veloSteerReleaseTime", Own(&A::veloSteerReleaseTime))
      .Field("steerCorrectionFactor", Own(&A::steerCorrectionFactor))
      .Field("controlType", Own(&A::controlType))
      .Field("steeringAxis", Own(&A::steeringAxis))
      .Field("steeringButtonLeft", Own(&A::steeringButtonLeft))
      .Field("steeringButtonRight", Own(&A::steeringButtonRight))
      .Field("throttleAxis", Own(&A::throttleAxis))
      .Field("overrideThrottleAxis", Own(&A::overrideThrottleAxis))
      .Field("throttleButton", Own(&A::throttleButton))
      .Field("brakeAxis", Own(&A::brakeAxis))
      .Field("overrideBrakeAxis", Own(&A::overrideBrakeAxis))
      .Field("brakeButton", Own(&A::brakeButton))
      .Field("shiftUpButton", Own(&A::shiftUpButton))
      .Field("shiftDownButton", Own(&A::shiftDownButton))
      .Field("handbrakeButton", Own(&A::handbrakeButton))
      .Field("clutchAxis", Own(&A::clutchAxis))
      .Field("clutchButton", Own(&A::clutchButton))
      .Field("throttleKey", Own(&A::throttleKey))
      .Field("altThrottleKey", Own(&A::altThrottleKey))
      .Field("brakesKey", Own(&A::brakesKey))
      .Field("leftKey", Own(&A::leftKey))
      .Field("rightKey", Own(&A::rightKey))
      .Field("handbrakeKey", Own(&A::handbrakeKey))
      .Field("shiftUpKey", Own(&A::shiftUpKey))
      .Field("shiftDownKey", Own(&A::shiftDownKey))
      .Field("clutchKey", Own(&A::clutchKey))
      .Field("clutchTime", Own(&A::clutchTime))
      .Field("clutchReleaseTime", Own(&A::clutchReleaseTime))
      .Field("handbrakeTime", Own(&A::handbrakeTime))
      .Field("handbrakeReleaseTime", Own(&A::handbrakeReleaseTime))
      .Field("startEngineKey", Own(&A::startEngineKey))
      .Field("startEngineButton", Own(&A::startEngineButton))
      .Field("nitroKey", Own(&A::nitroKey))
      .Field("nitroButton", Own(&A::nitroButton))
      .Field("activateSirenKey", Own(&A::activateSirenKey))
      .Field("activateSirenButton", Own(&A::activateSirenButton))
      .Field("steerRawInput", Own(&A::steerRawInput))
      .Field("throttleRawInput", Own(&A::throttleRawInput))
      .Field("brakeRawInput", Own(&A::brakeRawInput))
      .Field("clutchRawInput", Own(&A::clutchRawInput))
      .Field("mobileControlSelected", Own(&A::mobileControlSelected))
      .Field("gearShifterButtons", Own(&A::gearShifterButtons))
      .Field("useGearShifter", Own(&A::useGearShifter))
      .Field("useCarInputControls", Own(&A::useCarInputControls))
      .Field("combinedAxisPedals", Own(&A::combinedAxisPedals))
      .Field("controllerSteerAxis", Own(&A::controllerSteerAxis))
      .Field("controllerThrottleAxis", Own(&A::controllerThrottleAxis))
      .Field("controllerBrakeAxis", Own(&A::controllerBrakeAxis))
      .Field("controllerNitroButton", Own(&A::controllerNitroButton))
      .Field("controllerHandbrakeButton", Own(&A::controllerHandbrakeButton))
      .Field("controllerShiftUpButton", Own(&A::controllerShiftUpButton))
      .Field("controllerShiftDownButton", Own(&A::controllerShiftDownButton))
      .Field("cameraViewButton", Own(&A::cameraViewButton))
      .Field("sirenActive", &VornPlayerControls::sirenActive);
}

void VornPlayerControls::OnCreate() {
  FindCar();
  InitializeInputs();
}

// Looks on this object first, then up through the parents, then down through the children, and
// stops at the first match. Once linked it returns at once, so OnFrame can call it every frame to
// pick up a car that was not there at creation.
void VornPlayerControls::FindCar() {
  if (carInputs) {
    return;
  }
  VornCarControllInput* input = gameObject().GetComponent<VornCarControllInput>();
  if (!input) input = gameObject().GetComponentInParent<VornCarControllInput>(true);
  if (!input) input = gameObject().GetComponentInChildren<VornCarControllInput>(true);
  if (!input) {
    engine::Log::Warning("VornPlayerControls on \"" + gameObject().name() +
                         "\": the car has no VornCarControllInput; the controls drive nothing.");
    return;
  }
  carInputs = input;
  // The link goes both ways, so the car's input component can also reach these controls.
  input->playerControls = this;
}

void VornPlayerControls::InitializeInputs() {
  // Starting from an empty set matters most for the gear list: it is filled by appending, so a
  // second run would otherwise leave the old gates in front and shift the gear numbers.
  keys_ = NamedKeys{};
  keys_.steeringLeft = ResolveButton(steeringButtonLeft, "steeringButtonLeft");
  keys_.steeringRight = ResolveButton(steeringButtonRight, "steeringButtonRight");
  keys_.throttle = ResolveButton(throttleButton, "throttleButton");
  keys_.brake = ResolveButton(brakeButton, "brakeButton");
  keys_.shiftUp = ResolveButton(shiftUpButton, "shiftUpButton");
  keys_.shiftDown = ResolveButton(shiftDownButton, "shiftDownButton");
  keys_.handbrake = ResolveButton(handbrakeButton, "handbrakeButton");
  keys_.clutch = ResolveButton(clutchButton, "clutchButton");
  keys_.startEngine = ResolveButton(startEngineButton, "startEngineButton");
  keys_.nitro = ResolveButton(nitroButton, "nitroButton");
  keys_.siren = ResolveButton(activateSirenButton, "activateSirenButton");
  for (const std::string& name : gearShifterButtons) {
    // A name that resolves to no key still takes its place, because the position in this list
    // decides the gear.
    keys_.gears.push_back(ResolveButton(name, "gearShifterButtons"));
  }
  // Clears what the previous control type left behind, so a pedal held during the change does not
  // stay pressed.
  throttleInput = brakeInput = steerInput = handbrakeInput = clutchInput = 0.0f;
  nitroInput = false;

  VornUIMobileControls* mobile = VornUIMobileControls::Instance(world());
  if (controlType == ControlType::Mobile) {
    if (mobile) {
      mobile->ShowLayout(mobileControlSelected);
    } else {
      engine::Log::Warning("VornPlayerControls: the mobile control type needs a VornUIMobileControls in the scene.");
    }
  } else if (mobile && initialized_ && mobile->showControls) {
    // This car used the on-screen controls until now.
    mobile->HideControls();
  }
  initialized_ = true;
}

// Resets the shared on-screen buttons in any case, but this car's own values only if it is driven
// by them, so a keyboard or controller driver keeps the current inputs.
void VornPlayerControls::ClearCurrentMobileInput() {
  if (VornUIMobileControls* mobile = VornUIMobileControls::Instance(world())) {
    mobile->ClearInput();
  }
  if (controlType == ControlType::Mobile) {
    throttleInput = brakeInput = steerInput = handbrakeInput = 0.0f;
    nitroInput = false;
  }
}

// ---------------------------------------------------------------- reading the devices

void VornPlayerControls::ReadButtons(const engine::Input& input, Targets& targets) const {
  // This method only adds to targets that are already filled and never releases anything, so a
  // named button works alongside the key or axis for the same action. It must therefore run after
  // the device's own values are set.
  if (Held(input, keys_.throttle)) targets.throttle = 1.0f;
  if (Held(input, keys_.brake)) targets.brake = 1.0f;
  if (Held(input, keys_.steeringLeft)) targets.steer -= 1.0f;
  if (Held(input, keys_.steeringRight)) targets.steer += 1.0f;
  if (Held(input, keys_.handbrake)) targets.handbrake = 1.0f;
  if (Held(input, keys_.clutch)) targets.clutch = 1.0f;
  if (Held(input, keys_.nitro)) targets.nitro = true;
  // Shifts, engine start and siren react to the press itself, not to holding, so one press gives
  // one action.
  targets.shiftUp = targets.shiftUp || Down(input, keys_.shiftUp);
  targets.shiftDown = targets.shiftDown || Down(input, keys_.shiftDown);
  targets.startEngine = targets.startEngine || Down(input, keys_.startEngine);
  targets.siren = targets.siren || Down(input, keys_.siren);
  // A key and a button for the same side add up to 2 or -2 and are brought back into range here;
  // opposite sides cancel to 0.
  targets.steer = std::clamp(targets.steer, -1.0f, 1.0f);
}

VornPlayerControls::Targets VornPlayerControls::ReadOldVersion(const engine::Input& input) const {
  Targets targets;
  // Axis values are passed on as read, so Smooth must copy them and not apply the key ramp.
  targets.digital = false;
  targets.steer = input.GetAxis("Horizontal");
  const float vertical = input.GetAxis("Vertical");
  // One axis serves both pedals: -0.4 gives no throttle and a brake of 0.4, so the two are never
  // pressed together.
  targets.throttle = std::max(0.0f, vertical);
  targets.brake = std::max(0.0f, -vertical);
  targets.handbrake = input.GetKey(KeyCode::Space) ? 1.0f : 0.0f;
  targets.shiftUp = Down(input, shiftUpKey);
  targets.shiftDown = Down(input, shiftDownKey);
  return targets;
}

// For steering, throttle, brake and clutch, a calibrated raw axis takes precedence over the plain
// named axis. Named buttons are added at the end and can raise a pedal to full whatever its axis
// reads.
VornPlayerControls::Targets VornPlayerControls::ReadAnalogue(const engine::Input& input) const {
  Targets targets;
  targets.digital = false;
  if (!steerRawInput.axisName.empty()) {
    targets.steer = Calibrated(input, steerRawInput, true);
  } else if (!steeringAxis.empty()) {
    targets.steer = input.GetAxis(steeringAxis);
  }
  // One axis for both pedals when asked, or when no brake axis is named: up drives, down brakes.
  const bool combined = combinedAxisPedals || (brakeAxis.empty() && brakeRawInput.axisName.empty());
  float throttleAxisValue = 0.0f;
  if (!throttleRawInput.axisName.empty()) {
    // A combined axis is calibrated around its centre, because its negative half is needed for the
    // brake below.
    throttleAxisValue = Calibrated(input, throttleRawInput, combined);
  } else if (!throttleAxis.empty()) {
    throttleAxisValue = input.GetAxis(throttleAxis);
  }
  // With the override set, the axis no longer drives the throttle and only the button does. The
  // axis is still read, since a combined axis also supplies the brake.
  if (!overrideThrottleAxis) {
    targets.throttle = std::max(0.0f, throttleAxisValue);
  }
  if (!overrideBrakeAxis) {
    if (combined) {
      targets.brake = std::max(0.0f, -throttleAxisValue);
    } else if (!brakeRawInput.axisName.empty()) {
      targets.brake = Calibrated(input, brakeRawInput, false);
    } else {
      // brakeAxis cannot be empty here: with neither a raw nor a plain brake axis named, combined
      // is true and the first case applies.
      targets.brake = std::max(0.0f, input.GetAxis(brakeAxis));
    }
  }
  if (!clutchRawInput.axisName.empty()) {
    targets.clutch = Calibrated(input, clutchRawInput, false);
  } else if (!clutchAxis.empty()) {
    targets.clutch = std::max(0.0f, input.GetAxis(clutchAxis));
  }
  ReadButtons(input, targets);
  // Plain axes have only been limited from below so far. Steering needs no limit here because
  // ReadButtons has already clamped it.
  targets.throttle = engine::Mathf::Clamp01(targets.throttle);
  targets.brake = engine::Mathf::Clamp01(targets.brake);
  return targets;
}

// Merges the controller into what the selected device gave, so both can be used at once. For the
// pedals the stronger value wins: a trigger at 0.4 with the throttle key held gives 1.
void VornPlayerControls::ReadController(const engine::Input& input, Targets& targets) const {
  const auto axis = [&](const std::string& name) { return name.empty() ? 0.0f : input.GetAxis(name); };
  const float steer = axis(controllerSteerAxis);
  const float throttle = std::clamp(axis(controllerThrottleAxis), 0.0f, 1.0f);
  const float brake = std::clamp(axis(controllerBrakeAxis), 0.0f, 1.0f);
  // A controller at rest must not change anything. Otherwise, merely having one connected would
  // turn off the smoothing of the keyboard.
  if (steer != 0.0f || throttle > 0.0f || brake > 0.0f) {
    // A moved stick or pressed trigger drives: its value is already analogue, so no key smoothing.
    if (steer != 0.0f) targets.steer = std::clamp(steer, -1.0f, 1.0f);
    targets.throttle = std::max(targets.throttle, throttle);
    targets.brake = std::max(targets.brake, brake);
    // The flag covers the whole set, so while a stick or trigger is in use the keys held with it
    // also act without a ramp.
    targets.digital = false;
  }
  // These names are looked up on every call instead of being kept in keys_, so a changed name
  // works at once, and an unknown one simply reads as not pressed.
  const auto held = [&](const std::string& name) {
    const std::optional<KeyCode> key = name.empty() ? std::nullopt : engine::KeyCodeFromName(name);
    return key && input.GetKey(*key);
  };
  const auto down = [&](const std::string& name) {
    const std::optional<KeyCode> key = name.empty() ? std::nullopt : engine::KeyCodeFromName(name);
    return key && input.GetKeyDown(*key);
  };
  if (held(controllerHandbrakeButton)) targets.handbrake = 1.0f;
  targets.nitro = targets.nitro || held(controllerNitroButton);
  targets.shiftUp = targets.shiftUp || down(controllerShiftUpButton);
  targets.shiftDown = targets.shiftDown || down(controllerShiftDownButton);
}

VornPlayerControls::Targets VornPlayerControls::ReadKeyboard(const engine::Input& input) const {
  Targets targets;
  targets.throttle = Held(input, throttleKey) || Held(input, altThrottleKey) ? 1.0f : 0.0f;
  targets.brake = Held(input, brakesKey) ? 1.0f : 0.0f;
  // Left and right held together cancel out to 0, which Smooth treats as letting go of the wheel.
  targets.steer = (Held(input, rightKey) ? 1.0f : 0.0f) - (Held(input, leftKey) ? 1.0f : 0.0f);
  targets.handbrake = Held(input, handbrakeKey) ? 1.0f : 0.0f;
  targets.clutch = Held(input, clutchKey) ? 1.0f : 0.0f;
  targets.nitro = Held(input, nitroKey);
  targets.shiftUp = Down(input, shiftUpKey);
  targets.shiftDown = Down(input, shiftDownKey);
  targets.startEngine = Down(input, startEngineKey);
  targets.siren = Down(input, activateSirenKey);
  // Comes last because it adds the named buttons to the key values and clamps the summed steering.
  ReadButtons(input, targets);
  return targets;
}

VornPlayerControls::Targets VornPlayerControls::ReadMobile() {
  Targets targets;
  VornUIMobileControls* mobile = VornUIMobileControls::Instance(world());
  const VornUIMobileControlsLayout* layout = mobile ? mobile->CurrentLayout() : nullptr;
  // Without a visible layout nothing is pressed, and the default targets are returned.
  if (!layout) {
    return targets;
  }
  using Button = VornUIMobileControls::Button;
  targets.throttle = mobile->IsHeld(Button::Throttle) ? 1.0f : 0.0f;
  targets.brake = mobile->IsHeld(Button::Brake) ? 1.0f : 0.0f;
  targets.handbrake = mobile->IsHeld(Button::Handbrake) ? 1.0f : 0.0f;
  targets.nitro = mobile->IsHeld(Button::Nitro);
  targets.shiftUp = mobile->WentDown(Button::ShiftUp);
  targets.shiftDown = mobile->WentDown(Button::ShiftDown);
  // A tilt layout takes its steering from the device's tilt alone and ignores the left and right
  // buttons.
  if (layout->tiltSteering) {
    targets.steer = mobile->TiltSteer();
  } else {
    targets.steer = (mobile->IsHeld(Button::Right) ? 1.0f : 0.0f) - (mobile->IsHeld(Button::Left) ? 1.0f : 0.0f);
  }
  return targets;
}

// ---------------------------------------------------------------- smoothing and output

void VornPlayerControls::Smooth(const Targets& targets, float carSpeed, bool tractionActing, bool instant, float dt) {
  // Analogue values are already gradual, and the car can also ask for instant input; both are
  // copied without a ramp. The stored inputs are still updated, so when keys take over again the
  // ramp continues from the present position.
  if (instant || !targets.digital) {
    throttleInput = targets.throttle;
    brakeInput = targets.brake;
    steerInput = targets.steer;
    handbrakeInput = targets.handbrake;
    clutchInput = targets.clutch;
    return;
  }
  // While the traction control acts, the throttle comes in with its own (slower) times.
  const float rise = tractionActing ? throttleTimeTraction : throttleTime;
  const float release = tractionActing ? throttleReleaseTimeTraction : throttleReleaseTime;
  throttleInput = Approach(throttleInput, targets.throttle, rise, release, dt);
  // The brake shares the throttle's normal times but not the traction ones, so traction control
  // never delays braking.
  brakeInput = Approach(brakeInput, targets.brake, throttleTime, throttleReleaseTime, dt);
  handbrakeInput = Approach(handbrakeInput, targets.handbrake, handbrakeTime, handbrakeReleaseTime, dt);
  clutchInput = Approach(clutchInput, targets.clutch, clutchTime, clutchReleaseTime, dt);

  // Steering grows slower with speed; a turn the other way comes in steerCorrectionFactor times faster.
  const float speedShare = std::max(0.0f, carSpeed) / kSteerTimeReferenceSpeed;
  // At 50 km/h the share is 0.5, so a steerTime of 0.1 and a veloSteerTime of 0.2 give 0.2 s from
  // centre to full lock. A negative speed counts as 0 and leaves the base time.
  const float turnTime = steerTime + veloSteerTime * speedShare;
  const float returnTime = steerReleaseTime + veloSteerReleaseTime * speedShare;
  float rate = 0.0f;
  if (targets.steer == 0.0f) {
    // A return time of zero or less becomes an unlimited rate, so the wheel snaps to the centre
    // without a division by zero.
    rate = returnTime > 0.0f ? 1.0f / returnTime : engine::kInfinity;
  } else {
    rate = turnTime > 0.0f ? 1.0f / turnTime : engine::kInfinity;
    // Applies only while the wheel is still on the other side. With a factor of 3, a rate of 5 per
    // second becomes 15 until the centre is crossed and then falls back to 5. The lower bound of 1
    // keeps a small factor from slowing the correction.
    if (steerInput != 0.0f && (steerInput > 0.0f) != (targets.steer > 0.0f)) {
      rate *= std::max(1.0f, steerCorrectionFactor);
    }
  }
  steerInput = engine::Mathf::MoveTowards(steerInput, targets.steer, rate * dt);
}

void VornPlayerControls::ApplyGearShifter(const engine::Input& input, VornCarControllInput& car) const {
  VornDrivetrain* drivetrain = car.Drivetrain();
  // Without configured gates the method must stop here. Otherwise no gate would ever be held and
  // the car would be put in neutral every frame.
  if (!drivetrain || keys_.gears.empty()) {
    return;
  }
  // An H-shifter: the held gate's index is the gear; out of every gate is neutral.
  DrivetrainGear wanted = VornDrivetrain::kNeutral;
  for (size_t i = 0; i < keys_.gears.size(); ++i) {
    if (Held(input, keys_.gears[i])) {
      wanted = GearAtIndex(static_cast<int>(i));
      // If several gates read as held, the one listed first decides.
      break;
    }
  }
  // Compared with the gear already asked for, so holding a gate does not request the same change
  // again every frame.
  if (drivetrain->gearWanted != wanted) {
    drivetrain->changeGearToTarget(wanted, 0.0f);
  }
}

void VornPlayerControls::ApplyToCar(VornCarControllInput& car, const Targets& targets) {
  // Before the start the car stands on the brake; the throttle still revs the engine.
  const VornCarControllerAI* ai = car.gameObject().GetComponentInParent<VornCarControllerAI>(true);
  // A rolling start is exempt, since that car has to move before the race is released.
  const bool held = !RaceState::Of(world()).canRace && !(ai && ai->rollingStart);
  // Each auto flag blocks one input: auto3 the throttle, auto1 the brake and auto2 the steering.
  // The car's own value is then left as it is, and with auto1 set this includes the brake hold
  // before the start.
  if (!car.auto3) car.setThrottleInput(throttleInput);
  if (!car.auto1) car.setBrakeInput(held ? 1.0f : brakeInput);
  if (!car.auto2) car.inputSteer = std::clamp(steerInput, -1.0f, 1.0f);
  car.setHandBrakeInput(handbrakeInput);
  nitroInput = targets.nitro;
  car.nitroInput = targets.nitro;
  // Engine and siren are switches that flip on each request, which works only because the targets
  // are true on the frame of the press and not while the key is held.
  if (targets.startEngine) car.startEngine = !car.startEngine;
  if (targets.siren) sirenActive = !sirenActive;
  if (targets.shiftUp) car.shiftUp();
  if (targets.shiftDown) car.shiftDown();
}

// Runs the whole chain once per frame: read, merge, smooth, apply. The order matters, because
// ApplyToCar takes pedals and steering from the stored inputs that Smooth has just updated, and
// shifts and switches straight from the targets.
void VornPlayerControls::OnFrame() {
  // Covers a frame that arrives before the inputs were initialised, when no button name has been
  // resolved yet.
  if (!initialized_) {
    InitializeInputs();
  }
  FindCar();
  VornCarControllInput* car = carInputs.Get();
  // Without a pilot, or with external control, nothing is written to the car, so values set from
  // elsewhere are not overwritten.
  if (!car || !car->carPilot || controlType == ControlType::External) {
    return;
  }
  const engine::Input& input = engine::Input::Of(world());
  Targets targets;
  switch (controlType) {
    case ControlType::Old_Previus_Version: targets = ReadOldVersion(input); break;
    case ControlType::Analogue: targets = ReadAnalogue(input); break;
    case ControlType::Mobile: targets = ReadMobile(); break;
    case ControlType::Keyboard:
    default: targets = ReadKeyboard(input); break;
  }
  // On-screen control stays separate, so a connected controller does not interfere with it.
  if (controlType != ControlType::Mobile && input.controllerCount() > 0) {
    ReadController(input, targets);
  }
  Smooth(targets, car->carSpeed, car->tclTriggered, car->controllerInputDigital, world().time().deltaTime());
  ApplyToCar(*car, targets);
  // Runs after the shift buttons have been applied, so the position of the lever has the last word
  // on the gear in this frame.
  if (useGearShifter && controlType != ControlType::Mobile) {
    ApplyGearShifter(input, *car);
  }
}

}  // namespace vorn
