#pragma once
// The wheels' cache of static geometry near each suspension ray, and the grid of body boxes a
// ray outside the step looks up. Private to the physics world's sources.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

/// The static geometry around one wheel's suspension ray: every static collider whose box meets
/// the cache box, and of each triangle mesh among them the triangles inside it. While the ray lies
/// inside the box (less a margin) and no static collider changed, any static hit of the ray is on
/// one of these, so the ray needs neither the broadphase's static tree nor the mesh's own tree.
struct WheelGroundCache {
  struct Mesh {
    const btCollisionObject* object = nullptr;
    btTransform toLocal;  ///< world to mesh frame (a static object keeps its pose while the cache holds)
    std::vector<btVector3> vertices;  ///< three per triangle, mesh frame (scaled)
    std::vector<btVector3> boxes;     ///< two per triangle: its box, padded past the test's edge tolerance
    std::vector<int> parts;
    std::vector<int> indices;
    // The triangles bucketed by a grid over the mesh frame's x and z, so a ray looks only at the
    // triangles of the cells its box covers; each cell lists its triangles in gathering order.
    btScalar gridX = 0.0f, gridZ = 0.0f;  ///< corner of cell (0, 0), mesh frame (m)
    int cellsX = 0, cellsZ = 0;
    std::vector<int> cellStart;  ///< cellsX * cellsZ + 1 offsets into cellTriangles
    std::vector<int> cellTriangles;
    std::vector<int> scratch;    ///< triangles of a ray covering several cells

    static constexpr btScalar kCell = 4.0f;  // m
    static constexpr int kMaxCellsPerAxis = 64;
    int CellX(btScalar x) const { return Cell((x - gridX) / kCell, cellsX); }
    int CellZ(btScalar z) const { return Cell((z - gridZ) / kCell, cellsZ); }
    /// Cell of a coordinate in cells, clamped into the grid (a NaN lands in cell 0).
    static int Cell(btScalar v, int count) {
      if (!(v >= 0.0f)) return 0;
      return v >= static_cast<btScalar>(count) ? count - 1 : static_cast<int>(v);
    }

    /// Buckets the gathered triangles over the gathering box [low, high] (mesh frame); parts of
    /// triangles reaching past it fall into its edge cells.
    void BuildGrid(const btVector3& low, const btVector3& high) {
      const size_t count = parts.size();
      gridX = low.x();
      gridZ = low.z();
      cellsX = Cell((high.x() - low.x()) / kCell, kMaxCellsPerAxis - 1) + 1;
      cellsZ = Cell((high.z() - low.z()) / kCell, kMaxCellsPerAxis - 1) + 1;
      cellStart.assign(static_cast<size_t>(cellsX * cellsZ) + 1, 0);
      for (int pass = 0; pass < 2; ++pass) {  // count, then fill
        for (size_t i = 0; i < count; ++i) {
          const int x0 = CellX(boxes[2 * i].x()), x1 = CellX(boxes[2 * i + 1].x());
          const int z0 = CellZ(boxes[2 * i].z()), z1 = CellZ(boxes[2 * i + 1].z());
          for (int x = x0; x <= x1; ++x) {
            for (int z = z0; z <= z1; ++z) {
              const size_t cell = static_cast<size_t>(x * cellsZ + z);
              if (pass == 0) {
                ++cellStart[cell + 1];
              } else {
                cellTriangles[static_cast<size_t>(scratch[cell]++)] = static_cast<int>(i);
              }
            }
          }
        }
        if (pass == 0) {
          for (size_t cell = 1; cell < cellStart.size(); ++cell) cellStart[cell] += cellStart[cell - 1];
          cellTriangles.resize(static_cast<size_t>(cellStart.back()));
          scratch.assign(cellStart.begin(), cellStart.end() - 1);
        }
      }
    }
  };
  uint64_t staticVersion = ~uint64_t{0};
  int layerMask = 0;
  btVector3 inner[2];  ///< box the ray must stay inside (world, m)
  std::vector<Mesh> meshes;  ///< the first meshCount are in use; the rest keep their memory for the next gathering
  size_t meshCount = 0;
  std::vector<btCollisionObject*> others;  ///< static primitives and convex meshes
  // The bodies whose broadphase box meets the inner box during the wheels of step bodiesForStep
  // (indices in Impl::bodies, ascending): any body a ray inside that box can meet is among them.
  std::vector<int> bodies;
  long long bodiesForStep = -1;
};

/// The bodies' broadphase boxes bucketed by a grid over x and z, so a wheel's ray cast outside the
/// step looks only at the bodies near it instead of walking the broadphase trees. Built at the first
/// such ray after a step, from the boxes of the last refresh. (During the step each ground cache
/// lists the bodies near it instead.)
struct BodyGrid {
  static constexpr float kCell = 8.0f;  // m, about a car's length and a half
  struct Entry {
    uint64_t cell;
    int body;  ///< index in Impl::bodies
    bool operator<(const Entry& o) const { return cell < o.cell || (cell == o.cell && body < o.body); }
  };
  bool valid = false;
  std::vector<Entry> entries;  ///< sorted by cell
  std::vector<int> candidates;

  static int CellOf(float v) { return static_cast<int>(std::floor(v / kCell)); }
  static uint64_t Key(int x, int z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }
  /// Bodies whose box meets [low, high] (indices, ascending, each once).
  const std::vector<int>& Near(const btVector3& low, const btVector3& high) {
    candidates.clear();
    const int x0 = CellOf(low.x()), x1 = CellOf(high.x());
    const int z0 = CellOf(low.z()), z1 = CellOf(high.z());
    for (int x = x0; x <= x1; ++x) {
      for (int z = z0; z <= z1; ++z) {
        const uint64_t key = Key(x, z);
        auto it = std::lower_bound(entries.begin(), entries.end(), key,
                                   [](const Entry& e, uint64_t k) { return e.cell < k; });
        for (; it != entries.end() && it->cell == key; ++it) {
          candidates.push_back(it->body);
        }
      }
    }
    if (x0 != x1 || z0 != z1) {
      // One cell's run is ascending already; several may repeat a body.
      std::sort(candidates.begin(), candidates.end());
      candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    }
    return candidates;
  }
};

}  // namespace engine
