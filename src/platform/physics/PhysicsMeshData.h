#pragma once
// Triangle data a MeshCollider is built from: a vertex list in the collider's
// local frame (metres, before the object's scale) and three indices per triangle.

#include <vector>

#include "platform/math/Vector3.h"

namespace engine {

struct PhysicsMeshData {
  std::vector<Vector3> vertices;
  std::vector<int> indices;  ///< three per triangle, each < vertices.size()

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

}  // namespace engine
