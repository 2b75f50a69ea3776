/*
 * Holds vertex data and triangle indices that are checked as they come in. Each setter tests the
 * whole new array, logs and returns false without changing anything if it does not fit, and
 * otherwise moves it in and raises the revision. Vertices must be set before normals, coordinates,
 * colours and triangles, which are all measured against their count.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {
namespace {

std::string Label(const std::string& name) { return name.empty() ? "a mesh" : "mesh \"" + name + "\""; }

}  // namespace

bool Mesh::SetVertices(std::vector<Vector3> vertices) {
  // Triangles already set must stay within the new vertices: if the highest index is 7, at least 8
  // are needed. After Clear there are none, so any count passes.
  if (!triangles_.empty()) {
    const std::uint32_t highest = *std::max_element(triangles_.begin(), triangles_.end());
    if (highest >= vertices.size()) {
      Log::Error("Refused " + std::to_string(vertices.size()) + " vertices for " + Label(name_) +
                 ": its triangles use vertex " + std::to_string(highest) + ".");
      return false;
    }
  }
  vertices_ = std::move(vertices);
  // Bounds follow the vertices here, so callers need not refresh them.
  RecalculateBounds();
  ++revision_;
  return true;
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
  // An empty list is accepted and removes the normals; otherwise there must be one per vertex.
  if (!normals.empty() && normals.size() != vertices_.size()) {
    Log::Error("Refused " + std::to_string(normals.size()) + " normals for " + Label(name_) + " of " +
               std::to_string(vertices_.size()) + " vertices.");
    return false;
  }
  normals_ = std::move(normals);
  ++revision_;
  return true;
}

bool Mesh::SetUv(std::vector<Vector2> uv) {
  if (!uv.empty() && uv.size() != vertices_.size()) {
    Log::Error("Refused " + std::to_string(uv.size()) + " texture coordinates for " + Label(name_) + " of " +
               std::to_string(vertices_.size()) + " vertices.");
    return false;
  }
  uv_ = std::move(uv);
  ++revision_;
  return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
  if (!colors.empty() && colors.size() != vertices_.size()) {
    Log::Error("Refused " + std::to_string(colors.size()) + " vertex colours for " + Label(name_) + " of " +
               std::to_string(vertices_.size()) + " vertices.");
    return false;
  }
  colors_ = std::move(colors);
  ++revision_;
  return true;
}

bool Mesh::SetTriangles(std::vector<std::uint32_t> triangles) {
  if (triangles.size() % 3 != 0) {
    Log::Error("Refused " + std::to_string(triangles.size()) + " triangle indices for " + Label(name_) +
               ": not a multiple of three.");
    return false;
  }
  for (std::uint32_t index : triangles) {
    // Indices count from 0, so with 4 vertices 3 is the last one allowed. RecalculateNormals
    // indexes the vertices without a check and depends on this.
    if (index >= vertices_.size()) {
      Log::Error("Refused the triangles of " + Label(name_) + ": index " + std::to_string(index) +
                 " is past its " + std::to_string(vertices_.size()) + " vertices.");
      return false;
    }
  }
  triangles_ = std::move(triangles);
  ++revision_;
  return true;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  triangles_.clear();
  bounds_ = Bounds{};
  // The revision goes on rising, never back to 0, so an emptied mesh still differs from its
  // earlier state.
  ++revision_;
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> normals(vertices_.size(), Vector3{});
  // Written as t + 2 < size because size - 2 would wrap around on an empty list.
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const Vector3& a = vertices_[triangles_[t]];
    const Vector3& b = vertices_[triangles_[t + 1]];
    const Vector3& c = vertices_[triangles_[t + 2]];
    // Front faces are clockwise: Cross(b - a, c - a) points out of the front, with length twice the area.
    const Vector3 faceNormal = Vector3::Cross(b - a, c - a);
    for (size_t k = 0; k < 3; ++k) {
      // The sum is left unnormalised, so larger triangles pull a shared vertex's normal more. The
      // triangle (0,0,0), (0,0,1), (1,0,0) adds (0,1,0) to each of its corners.
      normals[triangles_[t + k]] += faceNormal;
    }
  }
  for (Vector3& normal : normals) {
    // A vertex in no triangle, or only in ones without area, has a zero sum and gets straight up
    // instead of a direction with no length.
    normal = normal.SqrMagnitude() > 0.0f ? normal.Normalized() : Vector3{0.0f, 1.0f, 0.0f};
  }
  normals_ = std::move(normals);
  ++revision_;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds{};
    return;
  }
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  Vector3 min = vertices_.front();
  Vector3 max = vertices_.front();
  for (const Vector3& v : vertices_) {
    min = Vector3::Min(min, v);
    max = Vector3::Max(max, v);
  }
  bounds_.SetMinMax(min, max);
}

}  // namespace engine
