/*
 * Maps a reading onto a needle angle by linear interpolation and writes that angle into one local
 * Euler axis of an object.
 */
#include "race/hud/VornUIUtility.h"

#include <algorithm>

#include "platform/math/Quaternion.h"
#include "platform/scene/Transform.h"

namespace vorn {

float VornUIUtility::NeedleAngle(float current, float total, float stopAngle, float topAngle) {
  // A zero total would divide by zero, so it rests the needle at stopAngle. With stop 120, top
  // -120 and 50 of 200, the share is 0.25 and the angle 60.
  const float share = total != 0.0f ? std::clamp(current / total, 0.0f, 1.0f) : 0.0f;
  return stopAngle + (topAngle - stopAngle) * share;
}

void VornUIUtility::UpdateRotation(engine::GameObject* object, float current, float total, float stopAngle, float topAngle) {
  // The temporary is needed because the overload with an axis is not static.
  VornUIUtility().UpdateRotation(object, current, total, stopAngle, topAngle, Axis::zAxis);
}

void VornUIUtility::UpdateRotation(engine::GameObject* object, float current, float total, float stopAngle, float topAngle,
                                   Axis axis) const {
  if (!object) return;
  engine::Vector3 euler = object->transform().localEulerAngles();
  const float angle = NeedleAngle(current, total, stopAngle, topAngle);
  switch (axis) {
    case Axis::xAxis: euler.x = angle; break;
    case Axis::yAxis: euler.y = angle; break;
    case Axis::zAxis: euler.z = angle; break;
    default: return;
  }
  object->transform().SetLocalRotation(engine::Quaternion::Euler(euler));
}

}  // namespace vorn
