#pragma once
// Builds navigation mesh data (one tile) from walkable triangles. The result
// is an opaque byte blob that NavMeshService loads and may store beside the
// scene; the format is the navigation library's own tile data.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshGeometry.h"

namespace engine {

struct NavMeshBuildResult {
  std::vector<std::uint8_t> data;  ///< empty when the build failed
  int polygonCount = 0;
  std::string error;  ///< why the build failed (empty on success)
};

NavMeshBuildResult BuildNavMeshData(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);

}  // namespace engine
