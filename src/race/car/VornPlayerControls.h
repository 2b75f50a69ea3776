#pragma once
// A human player's controls on a car. While the car's input adapter says a human drives it
// (carPilot), every frame the controls read the devices of their control type and write throttle,
// brake, steering, handbrake and nitro into the adapter, and shift gears:
//
//   Old_Previus_Version  the "Horizontal" and "Vertical" axes, Space for the handbrake
//   Analogue             named axes (steeringAxis, throttleAxis, brakeAxis, with the raw-input
//                        calibrations when they name an axis) and named buttons
//   Keyboard             the key codes (throttleKey, leftKey, ...), smoothed by the rise and
//                        release times
//   Mobile               the shown layout of the race's VornUIMobileControls (touch buttons, tilt)
//   External             nothing: another component feeds the car
//
// Whenever a game controller is connected (also one plugged in mid-race), its sticks, triggers
// and buttons are read beside the keys of the first three types, by the controller bindings of
// the assignment (controllerSteerAxis, controllerThrottleAxis, ...).
//
// Named buttons (throttleButton, shiftUpButton, ...) are key names as the input scripts write
// them ("Space", "JoystickButton0"). An assist switch of the adapter (auto1 brake, auto2 steering,
// auto3 throttle) leaves that channel to the racing runtime. Until the race starts the brake is
// held (the engine may still be revved), unless the car has a rolling start.
//
// The assignment fields come from VornControlAsigment, so the race set-up copies a player's
// assignment onto the car by name; InitializeInputs must run after such a change.

#include <string>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "race/common/VornControlAsigment.h"

namespace engine {
class ComponentRegistry;
class Input;
}  // namespace engine

namespace vorn {

class VornCarControllInput;

class VornPlayerControls : public engine::Component, public VornControlAsigment {
 public:
  /// Keyboard driving on the arrows: Up/W throttle, Down brake, Left/Right steer, Space handbrake,
  /// Left Shift / Left Ctrl shift up / down, M nitro, I engine start, K siren, Z clutch.
  VornPlayerControls();

  static void Register(engine::ComponentRegistry& registry);

  // ---- read back: the values written to the car in the last frame ----
  float throttleInput = 0.0f;   ///< 0..1
  float brakeInput = 0.0f;      ///< 0..1
  float steerInput = 0.0f;      ///< -1 (left) .. 1 (right)
  float handbrakeInput = 0.0f;  ///< 0..1
  float clutchInput = 0.0f;     ///< 0 (engaged) .. 1 (pressed)
  bool nitroInput = false;
  /// Toggled by the siren key or button (police cars read it).
  bool sirenActive = false;

  /// The car's input adapter (found on the object, then above and below it).
  engine::Handle<VornCarControllInput> carInputs;

  /// Lets go of every on-screen button now held, so a layout change leaves nothing pressed.
  void ClearCurrentMobileInput();
  /// Takes the current fields into use: resolves the button names, resets the smoothed values and
  /// shows (Mobile) or hides the on-screen layout mobileControlSelected.
  void InitializeInputs();

  void OnCreate() override;
  void OnFrame() override;

 private:
  struct Targets {
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f;
    float clutch = 0.0f;
    bool nitro = false;
    bool shiftUp = false;
    bool shiftDown = false;
    bool startEngine = false;
    bool siren = false;
    /// The values come from digital sources and are smoothed by the rise and release times.
    bool digital = true;
  };

  void FindCar();
  Targets ReadOldVersion(const engine::Input& input) const;
  Targets ReadAnalogue(const engine::Input& input) const;
  Targets ReadKeyboard(const engine::Input& input) const;
  Targets ReadMobile();
  /// A connected game controller's sticks, triggers and buttons (the controller bindings) over
  /// what the keys gave.
  void ReadController(const engine::Input& input, Targets& targets) const;
  /// Buttons by name, shared by the non-touch types.
  void ReadButtons(const engine::Input& input, Targets& targets) const;
  void Smooth(const Targets& targets, float carSpeed, bool tractionActing, bool instant, float dt);
  void ApplyToCar(VornCarControllInput& car, const Targets& targets);
  void ApplyGearShifter(const engine::Input& input, VornCarControllInput& car) const;

  struct NamedKeys {
    engine::KeyCode steeringLeft = engine::KeyCode::None;
    engine::KeyCode steeringRight = engine::KeyCode::None;
    engine::KeyCode throttle = engine::KeyCode::None;
    engine::KeyCode brake = engine::KeyCode::None;
    engine::KeyCode shiftUp = engine::KeyCode::None;
    engine::KeyCode shiftDown = engine::KeyCode::None;
    engine::KeyCode handbrake = engine::KeyCode::None;
    engine::KeyCode clutch = engine::KeyCode::None;
    engine::KeyCode startEngine = engine::KeyCode::None;
    engine::KeyCode nitro = engine::KeyCode::None;
    engine::KeyCode siren = engine::KeyCode::None;
    std::vector<engine::KeyCode> gears;
  };
  NamedKeys keys_;
  bool initialized_ = false;
};

}  // namespace vorn
