#pragma once
// Race helpers on engine values: the time text of lap and race clocks, rotating a point
// about a pivot, the box around a set of objects, and a debug display of a swept volume.

#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace vorn {

class Extensions {
 public:
  Extensions() = delete;

  /// Time text of a clock in seconds: "mm:ss:cc" (minutes, seconds, hundredths), or
  /// "00:hh:mm:ss:cc" from one hour on. Every field has at least two digits; the fraction
  /// is cut, not rounded (65.25 -> "01:05:25", 3725.5 -> "00:01:02:05:50").
  static std::string TimeFormat(float ellapsedTime);

  /// point turned by angle about pivot.
  static engine::Vector3 RotateAroundPoint(engine::Vector3 point, engine::Vector3 pivot, engine::Quaternion angle);

  /// World box around every renderer (enabled or not) of the active objects among the entries
  /// and their descendants, grown from a zero-size box at the first entry's position. An empty
  /// list gives the default box; missing entries are skipped with a warning.
  static engine::Bounds GetTransformsRenderersBound(const std::vector<engine::Transform*>& transforms);

  /// Shows a box around the volume a sphere of `radius` (m) sweeps from p1 to p2 and on along
  /// dir for `distance` (m), turned to look along dir with p2 - p1 as up. When shape is
  /// missing, a cube without collider is created in world and stored in shape.
  static void RenderVolume(engine::World& world, engine::Handle<engine::GameObject>& shape, engine::Vector3 p1,
                           engine::Vector3 p2, float radius, engine::Vector3 dir, float distance);
  /// Hides the shape drawn by RenderVolume (nothing when shape is missing).
  static void HideVolume(const engine::Handle<engine::GameObject>& shape);
};

}  // namespace vorn
