#pragma once
// Marks triangles as walkable for the navigation mesh: a small triangle list in
// the object's local frame (metres), moved into the world by the object's
// Transform when the mesh is built. Triangles of either winding count; which
// ones are walkable is decided by the build's slope limit.

#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace engine {

class ComponentRegistry;
struct NavMeshGeometry;

class NavMeshSource final : public Component {
 public:
  std::vector<Vector3> vertices;  ///< local space, metres
  std::vector<int> indices;       ///< three per triangle
  int area = 0;                   ///< navigation area 0..15 of every triangle

  static void Register(ComponentRegistry& registry);

  /// Appends the triangles in world space; bad indices or a bad area are logged and skipped.
  void AppendTo(NavMeshGeometry& geometry) const;
};

}  // namespace engine
