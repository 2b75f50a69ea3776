/*
 * Collects triangles from many sources into one shared soup. Each addition appends its vertices
 * and shifts its indices by the number of vertices already there, while the area list grows by one
 * entry per triangle kept.
 */
#include "platform/navigation/NavMeshGeometry.h"

#include <cstddef>

namespace engine {

Bounds NavMeshGeometry::bounds() const {
  if (vertices.empty()) {
    return Bounds();
  }
  // Starts at a real vertex, so the origin is not drawn into the box.
  Bounds box(vertices.front(), Vector3::Zero());
  for (const Vector3& v : vertices) {
    box.Encapsulate(v);
  }
  return box;
}

int NavMeshGeometry::AddTriangles(const std::vector<Vector3>& localVertices, const std::vector<int>& localIndices,
                                  int area, const Matrix4x4& localToWorld) {
  const int base = static_cast<int>(vertices.size());
  const int count = static_cast<int>(localVertices.size());
  for (const Vector3& v : localVertices) {
    vertices.push_back(localToWorld.MultiplyPoint(v));
  }
  // A trailing partial triangle counts as skipped too.
  const std::size_t whole = localIndices.size() / 3 * 3;
  // Seven indices give whole = 6 and one skipped.
  int skipped = localIndices.size() > whole ? 1 : 0;
  for (std::size_t i = 0; i < whole; i += 3) {
    const int a = localIndices[i];
    const int b = localIndices[i + 1];
    const int c = localIndices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      ++skipped;
      continue;
    }
    // With 10 vertices already stored, local triangle 0, 1, 2 becomes 10, 11, 12.
    indices.push_back(base + a);
    indices.push_back(base + b);
    indices.push_back(base + c);
    areas.push_back(area);
  }
  return skipped;
}

void NavMeshGeometry::Append(const NavMeshGeometry& other) {
  // Must be read before the insert below changes the size.
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (int index : other.indices) {
    indices.push_back(base + index);
  }
  areas.insert(areas.end(), other.areas.begin(), other.areas.end());
}

}  // namespace engine
