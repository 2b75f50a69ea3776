#pragma once
// Marks a pedestrian waypoint: walkers head for the positions of these objects.

#include <string_view>

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class npcWaypointScript : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Size of the marker drawn for the waypoint while building scenes, m.
  float gizmoRadius = 0.3f;
};

}  // namespace vorn
