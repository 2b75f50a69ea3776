#pragma once
// A human player's control assignment: response times, device inputs by name,
// keys by code and the on-screen layout. Copied field by field into the car's
// player controls when the car is placed.

#include <string>
#include <vector>

#include "race/common/RaceSetupEnums.h"
#include "race/common/VornAnalogueRawInputs.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

/// A key by the engine input's key code; 0 is no key.
using KeyCodeValue = int;

struct VornControlAsigment {
  // Seconds for an input to rise to full and fall back, with and without traction help.
  float throttleTime = 0.1f;
  float throttleTimeTraction = 10.0f;
  float throttleReleaseTime = 0.1f;
  float throttleReleaseTimeTraction = 0.1f;
  float steerTime = 0.2f;
  float veloSteerTime = 0.1f;
  float steerReleaseTime = 0.6f;
  float veloSteerReleaseTime = 0.0f;
  float steerCorrectionFactor = 4.0f;
  ControlType controlType = ControlType::Keyboard;
  // Device inputs by name.
  std::string steeringAxis = "Horizontal";
  std::string steeringButtonLeft;
  std::string steeringButtonRight;
  std::string throttleAxis = "Vertical";
  bool overrideThrottleAxis = false;
  std::string throttleButton;
  std::string brakeAxis;
  bool overrideBrakeAxis = false;
  std::string brakeButton;
  std::string shiftUpButton;
  std::string shiftDownButton;
  std::string handbrakeButton;
  std::string clutchAxis;
  std::string clutchButton;
  // Keys.
  KeyCodeValue throttleKey = 0;
  KeyCodeValue altThrottleKey = 0;
  KeyCodeValue brakesKey = 0;
  KeyCodeValue leftKey = 0;
  KeyCodeValue rightKey = 0;
  KeyCodeValue handbrakeKey = 0;
  KeyCodeValue shiftUpKey = 0;
  KeyCodeValue shiftDownKey = 0;
  KeyCodeValue clutchKey = 0;
  float clutchTime = 0.1f;
  float clutchReleaseTime = 0.1f;
  float handbrakeTime = 0.1f;
  float handbrakeReleaseTime = 0.1f;
  KeyCodeValue startEngineKey = 0;
  std::string startEngineButton;
  KeyCodeValue nitroKey = 0;
  std::string nitroButton;
  KeyCodeValue activateSirenKey = 0;
  std::string activateSirenButton;
  VornAnalogueRawInputs steerRawInput;
  VornAnalogueRawInputs throttleRawInput;
  VornAnalogueRawInputs brakeRawInput;
  VornAnalogueRawInputs clutchRawInput;
  /// Index of the on-screen layout.
  int mobileControlSelected = 0;
  std::vector<std::string> gearShifterButtons;
  bool useGearShifter = false;
  /// The car keeps its own controls; the assignment is not copied.
  bool useCarInputControls = false;
  bool combinedAxisPedals = false;
  // A game controller, read beside the keys whenever one is connected (plugged in at any time):
  // axes by the engine input's names, buttons as key names. Empty names read nothing.
  std::string controllerSteerAxis = "LeftStickX";
  std::string controllerThrottleAxis = "RightTrigger";
  std::string controllerBrakeAxis = "LeftTrigger";
  std::string controllerNitroButton = "JoystickButton0";
  std::string controllerHandbrakeButton = "JoystickButton2";
  std::string controllerShiftUpButton = "JoystickButton10";
  std::string controllerShiftDownButton = "JoystickButton9";
  /// The race camera's next view (read by the camera keys).
  std::string cameraViewButton = "JoystickButton3";

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace vorn
