#pragma once
// The scene's list of traffic waypoints. Put one on any object of the scene;
// drivers find it with World::FindObjectOfType<TrafficRegistry>().

#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace engine {

class ComponentRegistry;
class TrafficWaypoint;

class TrafficRegistry final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  /// Every active waypoint of this object's scene in scene order: root objects in
  /// sibling order, each followed by its children depth first. Pointers are for
  /// immediate use.
  std::vector<TrafficWaypoint*> Waypoints() const;
  /// The waypoint nearest to a point (first in scene order on a tie), or nullptr.
  TrafficWaypoint* Nearest(const Vector3& point) const;
};

}  // namespace engine
