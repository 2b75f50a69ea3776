#include "platform/navigation/NavMeshBuilder.h"

// Recast voxelises the triangles, keeps the spans an agent can stand in, cuts
// them into regions, traces their outlines into polygons and samples the
// height detail; Detour packs the polygons into one tile of runtime data.
// Areas: engine area a is stored as navigation area a + 1 (0 is "not
// walkable" to Recast) and as polygon flag bit a, which the area masks test.

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "platform/core/Log.h"

namespace engine {
namespace {

/// Sends Recast's own errors to the engine log.
class LogContext final : public rcContext {
 public:
  LogContext() : rcContext(true) {}

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    const std::string text = "Navigation mesh build: " + std::string(message, static_cast<size_t>(length));
    if (category == RC_LOG_ERROR) {
      Log::Error(text);
    } else if (category == RC_LOG_WARNING) {
      Log::Warning(text);
    }
  }
};

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

/// Navigation area per triangle: its engine area + 1 when no steeper than the slope limit, else 0.
std::vector<unsigned char> MarkWalkable(const NavMeshGeometry& geometry, float slopeDegrees) {
  const float minUp = std::cos(slopeDegrees * 3.14159265358979f / 180.0f);
  std::vector<unsigned char> areas(geometry.areas.size(), RC_NULL_AREA);
  for (size_t t = 0; t < geometry.areas.size(); ++t) {
    const Vector3& a = geometry.vertices[static_cast<size_t>(geometry.indices[t * 3])];
    const Vector3& b = geometry.vertices[static_cast<size_t>(geometry.indices[t * 3 + 1])];
    const Vector3& c = geometry.vertices[static_cast<size_t>(geometry.indices[t * 3 + 2])];
    const Vector3 normal = Vector3::Cross(b - a, c - a);
    const float length = normal.Magnitude();
    // Either winding is walkable: hand-written and imported soups disagree on it.
    if (length > 1e-12f && std::fabs(normal.y) / length >= minUp) {
      areas[t] = static_cast<unsigned char>(geometry.areas[t] + 1);
    }
  }
  return areas;
}

NavMeshBuildResult Fail(std::string why) {
  NavMeshBuildResult result;
  result.error = std::move(why);
  return result;
}

}  // namespace

NavMeshBuildResult BuildNavMeshData(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
  if (geometry.empty()) {
    return Fail("there is no walkable geometry");
  }
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) || s.agentRadius < 0.0f ||
      s.agentClimb < 0.0f || !(s.agentSlope >= 0.0f && s.agentSlope < 90.0f)) {
    return Fail("the build settings are out of range (cell sizes and agent height must be positive, slope in [0, 90))");
  }
  LogContext context;

  rcConfig config;
  std::memset(&config, 0, sizeof(config));
  config.cs = s.cellSize;
  config.ch = s.cellHeight;
  config.walkableSlopeAngle = s.agentSlope;
  config.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  config.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
  config.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  config.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
  config.maxSimplificationError = s.maxEdgeError;
  config.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
  config.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
  config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  config.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
  config.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;

  const std::vector<float> vertices = [&] {
    std::vector<float> flat;
    flat.reserve(geometry.vertices.size() * 3);
    for (const Vector3& v : geometry.vertices) {
      flat.insert(flat.end(), {v.x, v.y, v.z});
    }
    return flat;
  }();
  const int vertexCount = static_cast<int>(geometry.vertices.size());
  const int triangleCount = geometry.triangleCount();
  rcCalcBounds(vertices.data(), vertexCount, config.bmin, config.bmax);
  // Voxel tops stand up to one cell height above the surface they come from. Starting the grid
  // 0.9 cell heights below the lowest point puts floors at that height (and whole cell heights
  // above it) within a tenth of a cell of the mesh, instead of a full cell above it.
  config.bmin[1] -= 0.9f * config.ch;
  // Room above the highest floor for the agent, so its spans are not cut off.
  config.bmax[1] += s.agentHeight;
  rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
  if (config.width <= 0 || config.height <= 0) {
    return Fail("the walkable geometry has no extent");
  }

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                                     config.ch)) {
    return Fail("out of memory for the voxel grid");
  }
  const std::vector<unsigned char> areas = MarkWalkable(geometry, s.agentSlope);
  if (!rcRasterizeTriangles(&context, vertices.data(), vertexCount, geometry.indices.data(), areas.data(),
                            triangleCount, *solid, config.walkableClimb)) {
    return Fail("the triangles could not be voxelised");
  }
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact)) {
    return Fail("the voxel grid could not be compacted");
  }
  solid.reset();
  if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) || !rcBuildDistanceField(&context, *compact) ||
      !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
    return Fail("the walkable regions could not be built");
  }

  std::unique_ptr<rcContourSet, ContoursDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
    return Fail("the region outlines could not be traced");
  }
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polyMesh(rcAllocPolyMesh());
  if (!polyMesh || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polyMesh)) {
    return Fail("the polygons could not be built");
  }
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&context, *polyMesh, *compact, config.detailSampleDist,
                                        config.detailSampleMaxError, *detail)) {
    return Fail("the height detail could not be built");
  }
  if (polyMesh->npolys == 0) {
    return Fail("no walkable polygon remained (surfaces too small, too steep or too low for the agent)");
  }
  if (polyMesh->nverts >= 0xffff) {
    return Fail("the mesh has too many vertices for one tile; use a larger cell size");
  }

  for (int i = 0; i < polyMesh->npolys; ++i) {
    const int area = polyMesh->areas[i];
    polyMesh->flags[i] = area > 0 ? static_cast<unsigned short>(1u << (area - 1)) : 0;
  }

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = polyMesh->verts;
  params.vertCount = polyMesh->nverts;
  params.polys = polyMesh->polys;
  params.polyAreas = polyMesh->areas;
  params.polyFlags = polyMesh->flags;
  params.polyCount = polyMesh->npolys;
  params.nvp = polyMesh->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, polyMesh->bmin);
  rcVcopy(params.bmax, polyMesh->bmax);
  params.cs = config.cs;
  params.ch = config.ch;
  params.buildBvTree = true;

  unsigned char* tileData = nullptr;
  int tileSize = 0;
  if (!dtCreateNavMeshData(&params, &tileData, &tileSize)) {
    return Fail("the runtime mesh data could not be created");
  }
  NavMeshBuildResult result;
  result.data.assign(tileData, tileData + tileSize);
  result.polygonCount = polyMesh->npolys;
  dtFree(tileData);
  return result;
}

}  // namespace engine
