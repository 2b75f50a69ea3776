#pragma once
// Calibration of one analogue input (wheel, pedal) of the player controls:
// the raw range the device reports, mapped onto the control's 0..1 or -1..1.

#include <string>

namespace engine {
class ComponentRegistry;
}

namespace vorn {

struct VornAnalogueRawInputs {
  /// Input axis name the raw value is read from.
  std::string axisName;
  /// Raw value the device reports at rest and at full travel.
  float rawMin = -1.0f;
  float rawMax = 1.0f;
  /// Fraction of the travel around rest that reads as no input.
  float deadZone = 0.0f;
  bool invert = false;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace vorn
