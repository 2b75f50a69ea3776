#pragma once
// Turns a gauge's needle: the angle runs from stopAngle at 0 to topAngle at `total` (clamped),
// in degrees about the object's local z (the class-wide form) or a chosen axis.

#include "platform/scene/GameObject.h"

namespace vorn {

class VornUIUtility {
 public:
  enum class Axis { yAxis = 0, xAxis = 1, zAxis = 2 };

  /// The needle angle for `current` of `total` (degrees).
  static float NeedleAngle(float current, float total, float stopAngle, float topAngle);
  /// Sets the local z rotation, keeping local x and y; nothing without an object.
  static void UpdateRotation(engine::GameObject* object, float current, float total, float stopAngle, float topAngle);
  /// Sets the rotation about `axis`, keeping the other two; any other axis value does nothing.
  void UpdateRotation(engine::GameObject* object, float current, float total, float stopAngle, float topAngle, Axis axis) const;
};

}  // namespace vorn
