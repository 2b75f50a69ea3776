/*
 * Registers the fields of a walkable triangle list and passes those triangles, with the object's
 * local-to-world matrix, to the geometry a mesh is built from.
 */
#include "platform/navigation/NavMeshSource.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/scene/GameObject.h"

namespace engine {

void NavMeshSource::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<NavMeshSource>("NavMeshSource")
      .Field("vertices", &NavMeshSource::vertices)
      .Field("indices", &NavMeshSource::indices)
      .Field("area", &NavMeshSource::area);
}

void NavMeshSource::AppendTo(NavMeshGeometry& geometry) const {
  // The method is const, so a bad area is corrected only in this copy: with area -1 the triangles
  // go in under 0, the field keeps -1, and each later call warns again.
  int usedArea = area;
  if (area < 0 || area >= kNavMeshAreaCount) {
    Log::Warning("NavMeshSource on \"" + name() + "\" has area " + std::to_string(area) + ", outside 0.." +
                 std::to_string(kNavMeshAreaCount - 1) + "; area 0 is used.");
    usedArea = 0;
  }
  const int skipped = geometry.AddTriangles(vertices, indices, usedArea, transform().localToWorldMatrix());
  if (skipped > 0) {
    Log::Error("NavMeshSource on \"" + name() + "\" skipped " + std::to_string(skipped) +
               " triangle(s) with indices outside its " + std::to_string(vertices.size()) +
               " vertices or an incomplete last triangle.");
  }
}

}  // namespace engine
