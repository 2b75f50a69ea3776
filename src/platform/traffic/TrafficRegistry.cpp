/*
 * Walks the object trees of its own scene to gather the enabled waypoints, anew on each call, and
 * answers nearest-point queries from that list.
 */
#include "platform/traffic/TrafficRegistry.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/traffic/TrafficWaypoint.h"

namespace engine {

void TrafficRegistry::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<TrafficRegistry>("TrafficRegistry");
}

std::vector<TrafficWaypoint*> TrafficRegistry::Waypoints() const {
  std::vector<TrafficWaypoint*> result;
  for (GameObject* root : world().RootObjects(gameObject().sceneHandle())) {
    for (TrafficWaypoint* waypoint : root->GetComponentsInChildren<TrafficWaypoint>()) {
      if (waypoint->enabled()) {
        result.push_back(waypoint);
      }
    }
  }
  return result;
}

TrafficWaypoint* TrafficRegistry::Nearest(const Vector3& point) const {
  TrafficWaypoint* best = nullptr;
  float bestDistance = 0.0f;
  for (TrafficWaypoint* waypoint : Waypoints()) {
    // Squared distances sort the same way as real ones, so no square root is needed.
    const float d = (waypoint->position() - point).SqrMagnitude();
    // The first waypoint is taken whatever its distance; after that the strict comparison keeps
    // the earlier one on a tie.
    if (!best || d < bestDistance) {
      best = waypoint;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace engine
