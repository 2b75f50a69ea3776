// The road-clearance check: every road's driving surface, sampled across its width every few
// metres, has nothing over it but the sky. Another road's verge, terrain, kerb or barrier (or a
// far stretch of the same road's) above the surface, or within a car's height of it, is a step
// the cars hit without seeing it.

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "platform/core/TextFormat.h"
#include "platform/scene/GameObject.h"
#include "race/track/TrackSurface.h"
#include "race/trackbuild/TrackChecker.h"

namespace vorn {

namespace {

using engine::Vector3;

constexpr float kCell = 8.0f;
/// Height over the surface (m) below which nothing may lie: a car's height, and everything higher
/// is over the road too.
constexpr float kClearance = 0.03f;
/// Shares of the road's width the samples stand at.
constexpr float kAcross[] = {0.05f, 0.25f, 0.5f, 0.75f, 0.95f};
/// Road samples between two checked rows (4 m apart at the usual spacing).
constexpr size_t kAlongStep = 1;

struct Triangle {
  Vector3 a, b, c;
  const TrackSurface* owner;
  bool road;  ///< part of its owner's driving surface
  const char* what;
};

int64_t Key(int x, int z) { return (static_cast<int64_t>(x) << 32) ^ (static_cast<int64_t>(z) & 0xffffffff); }

/// Height of the triangle over (x, z), when the point lies inside its plan.
std::optional<float> HeightAt(const Triangle& t, float x, float z) {
  const float d = (t.b.z - t.c.z) * (t.a.x - t.c.x) + (t.c.x - t.b.x) * (t.a.z - t.c.z);
  if (std::fabs(d) < 1e-6f) return std::nullopt;
  const float l1 = ((t.b.z - t.c.z) * (x - t.c.x) + (t.c.x - t.b.x) * (z - t.c.z)) / d;
  const float l2 = ((t.c.z - t.a.z) * (x - t.c.x) + (t.a.x - t.c.x) * (z - t.c.z)) / d;
  const float l3 = 1.0f - l1 - l2;
  constexpr float kEdge = -1e-4f;
  if (l1 < kEdge || l2 < kEdge || l3 < kEdge) return std::nullopt;
  return l1 * t.a.y + l2 * t.b.y + l3 * t.c.y;
}

}  // namespace

void CheckRoadClearance(const std::vector<TrackSurface*>& roads, std::vector<std::string>& problems) {
  std::vector<Triangle> triangles;
  std::vector<TrackSurfaceMeshes> built;  // a scene loaded for checking has not built its meshes
  built.reserve(roads.size());
  for (const TrackSurface* road : roads) built.push_back(road->BuildMeshes());
  for (size_t r = 0; r < roads.size(); ++r) {
    const TrackSurface* road = roads[r];
    const TrackSurfaceMeshes& m = built[r];
    const std::pair<const TrackMesh*, const char*> parts[] = {
        {&m.road, "road"}, {&m.kerbs, "kerb"}, {&m.verges, "verge"}, {&m.terrain, "terrain"}, {&m.barriers, "barrier"}};
    for (const auto& [mesh, what] : parts) {
      for (size_t k = 0; k + 2 < mesh->triangles.size(); k += 3) {
        triangles.push_back({mesh->vertices[static_cast<size_t>(mesh->triangles[k])],
                             mesh->vertices[static_cast<size_t>(mesh->triangles[k + 1])],
                             mesh->vertices[static_cast<size_t>(mesh->triangles[k + 2])], road, mesh == &m.road, what});
      }
    }
  }
  std::unordered_map<int64_t, std::vector<size_t>> cells;
  for (size_t t = 0; t < triangles.size(); ++t) {
    const Triangle& tri = triangles[t];
    const int x0 = static_cast<int>(std::floor(std::min({tri.a.x, tri.b.x, tri.c.x}) / kCell));
    const int x1 = static_cast<int>(std::floor(std::max({tri.a.x, tri.b.x, tri.c.x}) / kCell));
    const int z0 = static_cast<int>(std::floor(std::min({tri.a.z, tri.b.z, tri.c.z}) / kCell));
    const int z1 = static_cast<int>(std::floor(std::max({tri.a.z, tri.b.z, tri.c.z}) / kCell));
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > 400) continue;  // a vertical strip seen edge-on: no plan
    for (int x = x0; x <= x1; ++x) {
      for (int z = z0; z <= z1; ++z) cells[Key(x, z)].push_back(t);
    }
  }
  for (const TrackSurface* road : roads) {
    const size_t count = road->centre.size();
    if (road->right.size() != count || road->widthLeft.size() != count || road->widthRight.size() != count) continue;
    int reported = 0;
    for (size_t i = 0; i < count && reported < 5; i += kAlongStep) {
      for (const float share : kAcross) {
        const float offset = -road->widthLeft[i] + (road->widthLeft[i] + road->widthRight[i]) * share;
        const Vector3 p = road->centre[i] + road->right[i] * offset;
        const auto found = cells.find(Key(static_cast<int>(std::floor(p.x / kCell)), static_cast<int>(std::floor(p.z / kCell))));
        if (found == cells.end()) continue;
        const Triangle* worst = nullptr;
        float highest = 0.0f;
        for (const size_t t : found->second) {
          const Triangle& tri = triangles[t];
          if (tri.owner == road && tri.road) continue;  // its own surface
          const std::optional<float> y = HeightAt(tri, p.x, p.z);
          // Another road's surface meets this one at a junction, level with it: only a rise counts.
          const float allowed = tri.road ? 0.1f : kClearance;
          if (y && *y - p.y > allowed && *y - p.y > highest) {
            highest = *y - p.y;
            worst = &tri;
          }
        }
        if (worst) {
          problems.push_back("road \"" + road->gameObject().name() + "\" sample " + std::to_string(i) + " (x " +
                             engine::text::Fixed(p.x, 1) + ", z " + engine::text::Fixed(p.z, 1) + "): the " +
                             worst->what + " of \"" + worst->owner->gameObject().name() + "\" lies " +
                             engine::text::Fixed(highest, 2) + " m over the driving surface");
          ++reported;
          break;
        }
      }
    }
  }
}

}  // namespace vorn
