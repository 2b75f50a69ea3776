#pragma once
// Touch pedals, gear paddles and tilt steering on the player's car. Four 100 x 100 pixel zones
// are drawn with their icons each UI pass: the accelerator and the brake pedal at the bottom
// right, the shift-up and shift-down paddles at the bottom left. Every frame with a finger on the
// screen the zones it covers become throttle, brake and gear requests on the car's input adapter
// and drivetrain; the device's tilt (acceleration x) always steers.
//
// With an automatic gearbox the pedals also choose the direction at a standstill: holding the
// brake selects reverse, the accelerator selects first gear, and in reverse the two pedals swap
// (the accelerator brakes, the brake drives backwards). Before the race the gearbox is held in
// neutral. The paddles act at most once per 0.3 s window.
//
// A fifth zone above the accelerator is the nitro button.
//
// One input path per car: while this component is enabled the car's VornPlayerControls are set
// to the external control type (they write nothing), and they get their own type back when this
// component is disabled.

#include "platform/math/Rect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/TextureRef.h"
#include "race/common/RaceSetupEnums.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCarControllInput;
class VornDrivetrain;

class AndroidPlayerControl : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Seconds between two paddle actions.
  static constexpr float kShiftWindow = 0.3f;
  /// Side of every touch zone (pixels).
  static constexpr float kZoneSize = 100.0f;

  // Read back: the values written to the car in the last frame with a touch (0..1, steer -1..1).
  float Brake = 0.0f;
  float Throttle = 0.0f;
  float ThrottleInput = 0.0f;
  float ThrottleInput1 = 0.0f;
  float BrakeInput = 0.0f;
  float Steering = 0.0f;
  float Handbrake = 0.0f;
  // Smoothing settings carried with the control; the touch logic does not read them (seconds).
  float throttleTime = 1.0f;
  float throttleTimeTraction = 10.0f;
  float throttleReleaseTime = 0.5f;
  float throttleReleaseTimeTraction = 0.1f;
  bool tractionControl = true;
  float steerTime = 1.2f;
  float veloSteerTime = 0.1f;
  float steerReleaseTime = 0.6f;
  float veloSteerReleaseTime = 0.0f;
  float steerCorrectionFactor = 4.0f;

  engine::Handle<VornCarControllInput> carInputs;
  engine::Handle<VornDrivetrain> drivetrain;
  engine::TextureRef accelIcon, brakeIcon, pedalUpIcon, pedalDwnIcon;
  /// Game time (s) the shift window was last reset.
  float nextActionTime = 0.0f;
  /// Not read.
  int cornerSize = 0;
  /// The zones (pixels, origin top left): accelerator, brake, shift up, shift down. Empty until
  /// the first UI pass.
  engine::Rect r, rforward, up, down;
  /// The nitro button above the accelerator (drawn after the four zones); a finger on it presses
  /// the car's nitro, which fires one boost per press.
  engine::Rect nitro;
  engine::TextureRef nitroIcon;

  /// The four zones for a screen of this size (pixels).
  static void ZonesFor(float width, float height, engine::Rect& accel, engine::Rect& brake, engine::Rect& shiftUp,
                       engine::Rect& shiftDown);

  void OnStart() override;
  void OnFrame() override;
  void OnGui() override;
  void OnDisable() override;

 private:
  void TakeOverFromPlayerControls();

  bool tookOver_ = false;
  ControlType previousControlType_ = ControlType::Keyboard;
};

}  // namespace vorn
