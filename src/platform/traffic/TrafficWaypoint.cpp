/*
 * Registers the waypoint component with its link and radius fields, and reads its position from
 * the transform on each call, so no copy can go stale.
 */
#include "platform/traffic/TrafficWaypoint.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace engine {

void TrafficWaypoint::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<TrafficWaypoint>("TrafficWaypoint")
      .Field("nextWaypoint", &TrafficWaypoint::nextWaypoint)
      .Field("radius", &TrafficWaypoint::radius);
}

Vector3 TrafficWaypoint::position() const { return transform().position(); }

}  // namespace engine
