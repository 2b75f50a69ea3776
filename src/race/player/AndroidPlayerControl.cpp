/*
 * Turns touches and tilt into input for the player's car. OnStart finds the car's parts and takes
 * control from the keyboard controls, which OnDisable hands back. OnGui lays out and draws the
 * touch zones, and OnFrame tests the fingers against those stored rectangles, so drawing and hit
 * testing always agree. Pedals go to the input adapter, while direction changes go straight to the
 * drivetrain as gear requests.
 */
#include "race/common/RaceState.h"
#include "race/player/AndroidPlayerControl.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Gui.h"
#include "platform/window/Screen.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornPlayerControls.h"
#include "race/control/VornStatistics.h"
#include "race/car/VornUIMobileControls.h"

namespace vorn {

namespace {
constexpr float kStandstillKmh = 1.0f;  // carSpeed below this counts as standing (km/h)
}  // namespace

void AndroidPlayerControl::Register(engine::ComponentRegistry& registry) {
  using A = AndroidPlayerControl;
  registry.RegisterComponent<A>("AndroidPlayerControl")
      .Field("throttleTime", &A::throttleTime)
      .Field("throttleTimeTraction", &A::throttleTimeTraction)
      .Field("throttleReleaseTime", &A::throttleReleaseTime)
      .Field("throttleReleaseTimeTraction", &A::throttleReleaseTimeTraction)
      .Field("tractionControl", &A::tractionControl)
      .Field("steerTime", &A::steerTime)
      .Field("veloSteerTime", &A::veloSteerTime)
      .Field("steerReleaseTime", &A::steerReleaseTime)
      .Field("veloSteerReleaseTime", &A::veloSteerReleaseTime)
      .Field("steerCorrectionFactor", &A::steerCorrectionFactor)
      .Field("carInputs", &A::carInputs)
      .Field("drivetrain", &A::drivetrain)
      .Field("cornerSize", &A::cornerSize);
}

void AndroidPlayerControl::ZonesFor(float width, float height, engine::Rect& accel, engine::Rect& brake,
                                    engine::Rect& shiftUp, engine::Rect& shiftDown) {
  // Offsets run from the right and bottom edges. On a 1280 x 720 screen the accelerator starts at
  // (1160, 610), the brake at (1030, 610), and the paddles at (25, 500) and (25, 620).
  accel = {width - 120.0f, height - 110.0f, kZoneSize, kZoneSize};
  brake = {width - 250.0f, height - 110.0f, kZoneSize, kZoneSize};
  shiftUp = {25.0f, height - 220.0f, kZoneSize, kZoneSize};
  shiftDown = {25.0f, height - 100.0f, kZoneSize, kZoneSize};
}

void AndroidPlayerControl::OnStart() {
  // A handle already assigned is kept; the lookup covers only this object.
  if (!carInputs) {
    carInputs = gameObject().GetComponent<VornCarControllInput>();
  }
  if (!drivetrain) {
    drivetrain = gameObject().GetComponent<VornDrivetrain>();
  }
  accelIcon = {"Textures/AccelPedal"};
  brakeIcon = {"Textures/BrakePedal"};
  pedalUpIcon = {"Textures/ShiftPaddleUp"};
  pedalDwnIcon = {"Textures/ShiftPaddleDwn"};
  nitroIcon = {"Textures/NitroButton"};
  engine::Input::Of(world()).SetMultiTouchEnabled(true);
  // Starts the first shift window now, so paddles act only once more than 0.3 s have passed.
  nextActionTime = world().time().time();
  TakeOverFromPlayerControls();
}

void AndroidPlayerControl::TakeOverFromPlayerControls() {
  VornCarControllInput* input = carInputs.Get();
  VornPlayerControls* controls = input ? input->PlayerControls().Get() : nullptr;
  if (!controls) {
    controls = gameObject().GetComponent<VornPlayerControls>();
  }
  // A second takeover would save External as the previous type and lose the real one.
  if (!controls || tookOver_) {
    return;
  }
  // The on-screen layout of the keyboard controls would read the same fingers: hide it.
  controls->ClearCurrentMobileInput();
  if (auto* layouts = VornUIMobileControls::Instance(world())) {
    layouts->HideControls();
  }
  previousControlType_ = controls->controlType;
  controls->controlType = ControlType::External;
  tookOver_ = true;
}

void AndroidPlayerControl::OnDisable() {
  if (!tookOver_) {
    return;
  }
  tookOver_ = false;
  VornCarControllInput* input = carInputs.Get();
  VornPlayerControls* controls = input ? input->PlayerControls().Get() : gameObject().GetComponent<VornPlayerControls>();
  // If something else has changed the type in the meantime, that choice stands. The old type goes
  // back before the inputs are initialised again.
  if (controls && controls->controlType == ControlType::External) {
    controls->controlType = previousControlType_;
    controls->InitializeInputs();
  }
}

void AndroidPlayerControl::OnGui() {
  if (!engine::Gui::InPass()) {
    return;
  }
  const auto width = static_cast<float>(engine::Screen::Of(world()).width());
  const auto height = static_cast<float>(engine::Screen::Of(world()).height());
  ZonesFor(width, height, r, rforward, up, down);
  engine::Gui::DrawTexture(r, accelIcon);
  engine::Gui::DrawTexture(rforward, brakeIcon);
  engine::Gui::DrawTexture(up, pedalUpIcon);
  engine::Gui::DrawTexture(down, pedalDwnIcon);
  // Derived from the accelerator zone, so it must follow ZonesFor. With r.y at 610 it spans 490 to
  // 590, leaving 20 pixels between the two.
  nitro = {r.x, r.y - 120.0f, kZoneSize, kZoneSize};
  engine::Gui::DrawTexture(nitro, nitroIcon);
}

void AndroidPlayerControl::OnFrame() {
  VornCarControllInput* input = carInputs.Get();
  if (!input) {
    return;
  }
  const engine::Input& devices = engine::Input::Of(world());
  const float now = world().time().time();
  const std::vector<engine::Touch> touches = devices.touches();
  VornDrivetrain* train = drivetrain.Get();
  if (!touches.empty()) {
    const auto height = static_cast<float>(engine::Screen::Of(world()).height());
    bool accel = false, brake = false, shiftUp = false, shiftDown = false, boost = false;
    for (const engine::Touch& touch : touches) {
      // The zones count from the top left, so the touch is converted with the screen height before
      // the tests.
      const engine::Vector2 point = engine::ScreenToGuiPoint(touch.position, height);
      // Results are combined over all the fingers, so several zones can be held at once.
      accel = accel || r.Contains(point);
      brake = brake || rforward.Contains(point);
      shiftUp = shiftUp || up.Contains(point);
      shiftDown = shiftDown || down.Contains(point);
      boost = boost || nitro.Contains(point);
    }
    const float a = accel ? 1.0f : 0.0f;
    const float b = brake ? 1.0f : 0.0f;
    // Also false without a drivetrain, which is why the code under this flag uses train without a
    // null check.
    const bool automatic = train && train->automatic;
    if (automatic && train->gear == VornDrivetrain::kReverse) {
      input->inputTorque = b;  // in reverse the pedals swap
      input->brake = a;
    } else {
      input->inputTorque = a;
      input->brake = b;
    }
    // Only gearWanted is set here. Braking at rest in first asks for reverse; the pedals swap in a
    // later frame, once gear itself reads reverse.
    if (automatic && input->carSpeed < kStandstillKmh) {
      if ((train->gear == VornDrivetrain::kNeutral || train->gear == VornDrivetrain::kFirst) && brake) {
        train->gearWanted = VornDrivetrain::kReverse;
      } else if (train->gear == VornDrivetrain::kReverse && accel) {
        train->gearWanted = VornDrivetrain::kFirst;
      }
    }
    // Comes after the pedal choice so that it wins: until the start the gear is forced to neutral,
    // and while raceStartTime is below 1 it is otherwise forced to first, whatever the pedals ask.
    if (automatic) {
      if (!RaceState::Of(world()).canRace && RaceState::Of(world()).raceStartTime == 0.0f) {
        train->gearWanted = train->gear = VornDrivetrain::kNeutral;
      } else if (RaceState::Of(world()).raceStartTime < 1.0f) {
        train->gearWanted = train->gear = VornDrivetrain::kFirst;
      }
    }
    // The window restarts whether or not a paddle is touched, so a held paddle repeats about every
    // 0.3 s. After a reset at 10.0, one pressed at 10.1 acts on the first frame past 10.3 if still
    // held.
    if (now - nextActionTime > kShiftWindow) {
      if (shiftUp) {
        input->shiftUp();
      }
      nextActionTime = now;
      if (shiftDown) {
        input->shiftDown();
      }
    }
    input->nitroInput = boost;
    Throttle = ThrottleInput = input->inputTorque;
    Brake = BrakeInput = input->brake;
  }
  // Outside the touch block, so tilt steers with no finger down. Readings beyond the range are
  // cut: 1.4 steers as 1.
  input->inputSteer = std::clamp(devices.acceleration().x, -1.0f, 1.0f);
  input->handbrake = 0.0f;
  Steering = input->inputSteer;
  Handbrake = 0.0f;
}

}  // namespace vorn
