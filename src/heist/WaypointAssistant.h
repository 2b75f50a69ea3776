#pragma once
// The pedestrian waypoint grid generator, a scene-building tool: it walks a square grid over the
// navigation mesh's extent and lays a waypoint (an object with npcWaypointScript under
// waypointParent) wherever the mesh lies under the grid point with room for a walker of
// agentRadius around it, no closer than minSquareSize to the waypoint before it. The city builder
// runs it after the mesh is built; in the game it only carries the settings it was run with.

#include <string_view>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Transform;
}  // namespace engine

namespace vorn {

class WaypointAssistant : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  float agentRadius = 0.5f;        ///< m of walkable room a waypoint needs on every side
  int navMeshMask = -1;
  float waypointElevation = 1.0f;  ///< m above the mesh
  float corridorDistance = 10.0f;  ///< m between grid lines at resolution 1
  float navMeshProbe = 0.5f;       ///< m: how far from a grid point the mesh may lie
  float minSquareSize = 5.0f;      ///< m: least distance between two waypoints
  bool drawGizmos = true;
  int skipFrames = 10;
  float gridResolution = 1.0f;     ///< grid lines per corridorDistance
  float gizmoSizeFactor = 0.5f;
  engine::Vector3 gizmoSize;
  engine::Bounds navMeshBounds;    ///< the searched extent (the mesh's box when empty)
  engine::Handle<engine::Transform> waypointParent;
  bool hasTerrain = false;
  float groundLevel = 0.0f;        ///< m: height of the grid points
  /// Waypoints laid by the last run.
  int waypointCount = 0;

  /// Lays the grid of waypoints over the world's navigation mesh, replacing the children of
  /// waypointParent. Returns how many it laid (0, logged, without a mesh or a parent).
  int GenerateWaypoints();
  /// The grid points that qualify, in row order (x fastest), without creating objects.
  std::vector<engine::Vector3> FindWaypointPositions() const;
};

}  // namespace vorn
