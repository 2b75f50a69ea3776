#pragma once
// One human player's choices for a race: car, colours, number, driving aids
// and control assignment.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color32.h"
#include "race/common/VornControlAsigment.h"

namespace vorn {

struct VornPlayerSettings {
  /// Element 0 is the body colour.
  std::vector<engine::Color32> selectedCarColor;
  std::string selectedCar;
  std::string carNumber;
  bool controlDigital = false;
  bool automaticGearShifting = true;
  bool automaticClutch = true;
  bool startEngineOnStart = true;
  bool pitsAutoPilot = false;
  bool autoSteering = false;
  bool autoBrake = false;
  bool autoThrottle = false;
  std::string preferredCameraView;
  /// Fixed grid slot when the grid is not random.
  int gridPosNumber = 0;
  bool imACop = false;
  // Driving aids: traction control, anti-lock brakes, stability control, steering help.
  bool enableTCL = true;
  float tcl = 0.45f;
  float tclMinSpd = 1.0f;
  bool enableABS = true;
  float abs = 0.4f;
  bool enableESC = true;
  float esc = 1.0f;
  bool enableSteerHelp = true;
  float steerHelp = 0.01f;
  VornControlAsigment controlAsigments;

  /// The player's name is the profile's saved name, shared by every player record.
  std::string playerName() const;
  void SetPlayerName(std::string_view name) const;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace vorn
