#pragma once
// The walkable triangles a navigation mesh is built from: a triangle soup in
// world space, each triangle tagged with its navigation area. Gathered from the
// scene by CollectNavMeshGeometry (see NavMeshGeometryProviders.h).

#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace engine {

/// Navigation areas are 0..kNavMeshAreaCount-1; an area mask has bit i set for area i.
inline constexpr int kNavMeshAreaCount = 16;
/// Area mask that accepts every area.
inline constexpr int kNavMeshAllAreas = -1;

struct NavMeshGeometry {
  std::vector<Vector3> vertices;  ///< world space, metres
  std::vector<int> indices;       ///< three per triangle, into vertices
  std::vector<int> areas;         ///< one navigation area per triangle

  int triangleCount() const { return static_cast<int>(areas.size()); }
  bool empty() const { return areas.empty(); }
  /// Box around every vertex (zero box when empty).
  Bounds bounds() const;

  /// Appends triangles given in a local frame. Triangles with an index out of range are
  /// skipped; returns how many were skipped so the caller can name the culprit in its log line.
  int AddTriangles(const std::vector<Vector3>& localVertices, const std::vector<int>& localIndices, int area,
                   const Matrix4x4& localToWorld);
  /// Appends another soup as it is.
  void Append(const NavMeshGeometry& other);
};

}  // namespace engine
