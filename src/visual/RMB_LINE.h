#pragma once
// Scene-building tool: with left Shift held, a right click on the scenery drops a path point
// ("Waypoint_<n>") under this object where the click hits, and appends it to the list.

#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class RMB_LINE : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnFrame() override;

  std::vector<engine::Handle<engine::Transform>> waypoints;
  /// Colours and radius (m) of the points and joining lines drawn by the scene editor.
  engine::Color waypointColor{1.0f, 0.0f, 0.0f, 1.0f};
  engine::Color lineColor{0.0f, 1.0f, 0.0f, 1.0f};
  float waypointRadius = 1.0f;

  /// Drops a path point at `point` (world), named after the number of points so far.
  engine::Transform& AddWaypoint(const engine::Vector3& point);

  static constexpr int kRightMouseButton = 1;
};

}  // namespace vorn
