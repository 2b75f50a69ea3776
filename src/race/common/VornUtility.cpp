/*
 * Finds the nearest waypoint with one linear scan shared by both public overloads; each passes a
 * small lookup that turns an index into a transform pointer, so raw pointers and handles follow
 * the same rules.
 */
#include "race/common/VornUtility.h"

#include <string>

#include "platform/core/Log.h"

namespace vorn {
namespace {

/// Largest finite float: any real distance beats it.
constexpr float kNoWaypointYet = 3.4028235e38f;

template <typename Lookup>
int NearestWaypoint(size_t count, Lookup waypointAt, const engine::Transform& transform) {
  const engine::Vector3 position = transform.position();
  float best = kNoWaypointYet;
  // Also the result when every entry is missing, so 0 alone does not prove that a waypoint was
  // found.
  int bestIndex = 0;
  for (size_t i = 0; i < count; ++i) {
    const engine::Transform* waypoint = waypointAt(i);
    if (!waypoint) {
      engine::Log::Warning("GetNearestWayppoint: waypoint " + std::to_string(i) +
                           " is missing and was skipped.");
      continue;
    }
    // The waypoint's scale divides the distance: an object 10 m from a waypoint of scale 2
    // measures 5 and beats an unscaled one 6 m away.
    const float distance = waypoint->InverseTransformPoint(position).Magnitude();
    if (distance < best) {
      best = distance;
      bestIndex = static_cast<int>(i);
    }
  }
  return bestIndex;
}

}  // namespace

int VornUtility::GetNearestWayppoint(const std::vector<engine::Transform*>& waypoints,
                                     const engine::Transform& transform) {
  return NearestWaypoint(
      waypoints.size(), [&waypoints](size_t i) { return waypoints[i]; }, transform);
}

int VornUtility::GetNearestWayppoint(const std::vector<engine::Handle<engine::Transform>>& waypoints,
                                     const engine::Transform& transform) {
  return NearestWaypoint(
      waypoints.size(), [&waypoints](size_t i) { return waypoints[i].Get(); }, transform);
}

}  // namespace vorn
