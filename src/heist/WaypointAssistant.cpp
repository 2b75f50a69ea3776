/*
 * Samples the navigation mesh on a square grid and turns the points that qualify into waypoint
 * objects. FindWaypointPositions does the geometry and creates nothing, so it can be called on its
 * own to see what a run would give. GenerateWaypoints checks its parent and mesh, clears the
 * parent's children, then creates one object per position found. Both read the component's fields
 * as they stand, so settings must be in place before the call.
 */
#include "heist/WaypointAssistant.h"

#include <cmath>
#include <string>

#include "heist/npcWaypointScript.h"
#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/navigation/NavMeshService.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace vorn {

void WaypointAssistant::Register(engine::ComponentRegistry& registry) {
  using W = WaypointAssistant;
  registry.RegisterComponent<WaypointAssistant>("WaypointAssistant")
      .Field("agentRadius", &W::agentRadius)
      .Field("navMeshMask", &W::navMeshMask)
      .Field("waypointElevation", &W::waypointElevation)
      .Field("corridorDistance", &W::corridorDistance)
      .Field("navMeshProbe", &W::navMeshProbe)
      .Field("minSquareSize", &W::minSquareSize)
      .Field("drawGizmos", &W::drawGizmos)
      .Field("skipFrames", &W::skipFrames)
      .Field("gridResolution", &W::gridResolution)
      .Field("gizmoSizeFactor", &W::gizmoSizeFactor)
      .Field("gizmoSize", &W::gizmoSize)
      .Field("navMeshBounds", &W::navMeshBounds)
      .Field("waypointParent", &W::waypointParent)
      .Field("hasTerrain", &W::hasTerrain)
      .Field("groundLevel", &W::groundLevel)
      .Field("waypointCount", &W::waypointCount);
}

std::vector<engine::Vector3> WaypointAssistant::FindWaypointPositions() const {
  std::vector<engine::Vector3> found;
  const engine::NavMeshService* mesh = world().GetService<engine::NavMeshService>();
  if (!mesh || !mesh->hasMesh()) {
    return found;
  }
  engine::Bounds area = navMeshBounds;
  // Extents of practically zero mean no area was set, so the whole mesh is searched.
  if (area.extents.Magnitude() < 1e-5f) {
    area = mesh->bounds();
  }
  const float spacing = corridorDistance / std::max(gridResolution, 1e-3f);
  // Written as a negated test so that NaN is turned away too; a tiny spacing would make the row
  // and column counts explode.
  if (!(spacing > 0.01f)) {
    return found;
  }
  const engine::Vector3 low = area.Min();
  const engine::Vector3 high = area.Max();
  // The +1 counts the line on the low edge: 95 m at 10 m spacing gives floor(9.5) + 1 = 10 lines,
  // at 0 to 90 m.
  const int columns = static_cast<int>(std::floor((high.x - low.x) / spacing)) + 1;
  const int rows = static_cast<int>(std::floor((high.z - low.z) / spacing)) + 1;
  const float probeHeight = hasTerrain ? groundLevel : (low.y + high.y) * 0.5f;
  const float verticalReach = std::max(area.extents.y + navMeshProbe, navMeshProbe);
  auto onMesh = [&](float x, float z, engine::Vector3& at) {
    engine::Vector3 hit;
    if (!mesh->SamplePosition({x, probeHeight, z}, verticalReach, navMeshMask, hit)) {
      return false;
    }
    // The sample radius is stretched to cover height differences, so a hit may lie well off to the
    // side. This flat check keeps only hits within navMeshProbe of the grid point.
    const float dx = hit.x - x, dz = hit.z - z;
    if (std::sqrt(dx * dx + dz * dz) > navMeshProbe) {
      return false;
    }
    at = hit;
    return true;
  };
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const float x = low.x + static_cast<float>(column) * spacing;
      const float z = low.z + static_cast<float>(row) * spacing;
      engine::Vector3 at, side;
      if (!onMesh(x, z, at)) {
        continue;
      }
      // Room for a walker on every side.
      if (!onMesh(x - agentRadius, z, side) || !onMesh(x + agentRadius, z, side) ||
          !onMesh(x, z - agentRadius, side) || !onMesh(x, z + agentRadius, side)) {
        continue;
      }
      // Only the last accepted point is compared, so the distance is kept along the row order and
      // not against neighbours in the previous row.
      if (!found.empty() && engine::Vector3::Distance(found.back(), at + engine::Vector3::Up() * waypointElevation) <
                                minSquareSize) {
        continue;
      }
      found.push_back(at + engine::Vector3::Up() * waypointElevation);
    }
  }
  return found;
}

int WaypointAssistant::GenerateWaypoints() {
  engine::Transform* parent = waypointParent.Get();
  if (!parent) {
    engine::Log::Error("WaypointAssistant on \"" + name() + "\" has no waypoint parent; no waypoints were laid.");
    return 0;
  }
  const engine::NavMeshService* mesh = world().GetService<engine::NavMeshService>();
  if (!mesh || !mesh->hasMesh()) {
    engine::Log::Error("WaypointAssistant on \"" + name() + "\" found no navigation mesh; no waypoints were laid.");
    return 0;
  }
  // Taken as a copy, since destroying children while walking the parent's own list would change it
  // underfoot. The checks above come first so that a failed run keeps the old waypoints.
  const std::vector<engine::Transform*> old = parent->children();
  for (engine::Transform* child : old) {
    world().DestroyImmediate(child->gameObject());
  }
  const std::vector<engine::Vector3> positions = FindWaypointPositions();
  int index = 0;
  for (const engine::Vector3& position : positions) {
    engine::GameObject& waypoint = world().CreateGameObject("Waypoint_" + engine::text::Pad3(index++));
    waypoint.transform().SetParent(parent, false);
    waypoint.transform().SetPosition(position);
    waypoint.AddComponent<npcWaypointScript>();
  }
  waypointCount = static_cast<int>(positions.size());
  engine::Log::Message("WaypointAssistant laid " + std::to_string(waypointCount) + " pedestrian waypoints.");
  return waypointCount;
}

}  // namespace vorn
