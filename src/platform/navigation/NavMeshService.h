#pragma once
// The navigation mesh of the loaded scene and the crowd that moves every
// NavMeshAgent. At scene load it takes the prebuilt mesh stored beside the
// scene ("<folder>/<scene>.navmesh") when there is one, else it builds the
// mesh from the scene's walkable geometry (CollectNavMeshGeometry). Every
// frame it steps the crowd with the frame's delta and moves the agents'
// Transforms, so a run with the same deltas repeats exactly.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/scene/WorldService.h"

namespace engine {

class NavMeshAgent;

class NavMeshService final : public WorldService {
 public:
  /// prebuiltFolder: where "<scene>.navmesh" files are looked for at scene load; empty: always build.
  explicit NavMeshService(std::filesystem::path prebuiltFolder = {});
  ~NavMeshService() override;
  NavMeshService(const NavMeshService&) = delete;
  NavMeshService& operator=(const NavMeshService&) = delete;

  /// Used by the next build.
  NavMeshBuildSettings& buildSettings() { return settings_; }
  const NavMeshBuildSettings& buildSettings() const { return settings_; }

  // ---- the mesh ----
  /// Builds from the world's walkable geometry, replacing the current mesh. False (logged) on failure,
  /// and the world is then left without a mesh.
  bool Build(World& world);
  bool Build(const NavMeshGeometry& geometry);
  /// Loads a mesh file written by Save. False (logged) when missing or damaged; the mesh is unchanged.
  bool Load(const std::filesystem::path& file);
  bool Save(const std::filesystem::path& file) const;
  /// Removes the mesh; agents stay where they are.
  void Clear();
  bool hasMesh() const;
  int polygonCount() const;
  /// Box around the mesh (zero box without one).
  Bounds bounds() const;

  // ---- queries ----
  /// Nearest mesh point to `source` within `maxDistance` metres on an area in `areaMask`.
  /// True with the point in `position`; false (position untouched) when there is none.
  bool SamplePosition(Vector3 source, float maxDistance, int areaMask, Vector3& position) const;
  /// Corner points of the shortest path between the mesh points nearest `from` and `to` (searched
  /// within `searchDistance` metres of each). False when either is off the mesh or no path exists;
  /// a path that ends short of `to` (unreachable) still returns true and ends at the closest point.
  bool CalculatePath(Vector3 from, Vector3 to, int areaMask, std::vector<Vector3>& corners,
                     float searchDistance = 10.0f) const;

  // ---- WorldService ----
  void OnFrame(World& world, float deltaSeconds) override;
  void OnSceneLoaded(World& world) override;

  // ---- used by NavMeshAgent ----
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  bool SetAgentDestination(NavMeshAgent& agent, Vector3 point);
  void ResetAgentPath(NavMeshAgent& agent);
  bool WarpAgent(NavMeshAgent& agent, Vector3 position);
  void SetAgentStopped(NavMeshAgent& agent, bool stopped);

  /// How far from the requested point SetDestination looks for a mesh point, metres.
  static constexpr float kDestinationSearchDistance = 10.0f;
  /// How close to the destination along the path counts as there when stoppingDistance is 0, metres.
  static constexpr float kArrivalTolerance = 0.05f;

 private:
  struct Impl;
  bool Adopt(std::vector<std::uint8_t> data);
  void PlaceAgents();
  bool PlaceAgent(NavMeshAgent& agent, Vector3 position);

  std::filesystem::path prebuiltFolder_;
  NavMeshBuildSettings settings_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
