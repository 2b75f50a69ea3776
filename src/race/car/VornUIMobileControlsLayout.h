#pragma once
// One on-screen control layout of the mobile controls: where each touch button sits and whether
// the car steers by tilting the device or by two buttons.

#include <string>

#include "platform/math/Rect.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

struct VornUIMobileControlsLayout {
  /// Shown in menus that offer the layouts.
  std::string name;
  /// Steer by tilting the device (its acceleration x), else by the left and right buttons.
  bool tiltSteering = true;
  /// Steering per g of sideways tilt (steer = acceleration x times this, clamped to -1..1).
  float tiltSensitivity = 1.0f;
  // Buttons as shares of the screen (x, y, width, height in 0..1, origin top left). A button of zero
  // size is not part of the layout.
  engine::Rect throttleButton;
  engine::Rect brakeButton;
  engine::Rect leftButton;
  engine::Rect rightButton;
  engine::Rect handbrakeButton;
  engine::Rect nitroButton;
  engine::Rect shiftUpButton;
  engine::Rect shiftDownButton;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace vorn
