#pragma once
// One point of the traffic network: traffic and police cars drive from waypoint
// to waypoint and count one as reached inside its capture radius.

#include <string_view>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {

class ComponentRegistry;

class TrafficWaypoint final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  /// The waypoint that follows this one (empty at the end of an open chain).
  Handle<TrafficWaypoint> nextWaypoint;
  /// Capture radius (m): a car closer than this has reached the waypoint.
  float radius = 5.0f;

  /// World position of the waypoint (its transform's).
  Vector3 position() const;
};

}  // namespace engine
