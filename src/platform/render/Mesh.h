#pragma once
// Triangle geometry in an object's own frame: positions, optional normals and
// texture coordinates, and triangle indices. A Mesh is plain data shared by
// the objects that draw it (std::shared_ptr); the drawing side uploads it and
// uses revision() to notice edits.
//
// Winding: a triangle's front is the side from which its corners run
// clockwise in the engine's left-handed frame, so Cross(b - a, c - a) points
// out of the front face.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::vector<Vector3>& vertices() const { return vertices_; }
  /// One unit normal per vertex, or empty.
  const std::vector<Vector3>& normals() const { return normals_; }
  /// One texture coordinate per vertex, or empty.
  const std::vector<Vector2>& uv() const { return uv_; }
  /// One colour per vertex (multiplied into what is drawn), or empty for white.
  const std::vector<Color>& colors() const { return colors_; }
  /// Three vertex indices per triangle.
  const std::vector<std::uint32_t>& triangles() const { return triangles_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
  /// True when there is exactly one normal (texture coordinate) per vertex.
  bool HasNormals() const { return !vertices_.empty() && normals_.size() == vertices_.size(); }
  bool HasUv() const { return !vertices_.empty() && uv_.size() == vertices_.size(); }
  bool HasColors() const { return !vertices_.empty() && colors_.size() == vertices_.size(); }

  /// Replaces the positions and recomputes the bounds. Refused (logged) when the
  /// triangles would then index past the last vertex: set the triangles first, or Clear().
  bool SetVertices(std::vector<Vector3> vertices);
  /// Refused (logged) unless empty or one per vertex.
  bool SetNormals(std::vector<Vector3> normals);
  bool SetUv(std::vector<Vector2> uv);
  bool SetColors(std::vector<Color> colors);
  /// Refused (logged) unless a multiple of three indices, each naming an existing vertex.
  bool SetTriangles(std::vector<std::uint32_t> triangles);
  /// Removes every vertex, attribute and triangle.
  void Clear();

  /// Box around every vertex in the mesh's own frame (a zero box at the origin when empty).
  const Bounds& bounds() const { return bounds_; }
  /// Recomputes bounds() from the vertices (SetVertices already does).
  void RecalculateBounds();
  /// Smooth normals: each vertex gets the area-weighted mean of its triangles' front-face normals.
  void RecalculateNormals();

  /// Changes with every edit, so a copy on the graphics card can tell it is stale.
  std::uint64_t revision() const { return revision_; }

 private:
  std::string name_;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<std::uint32_t> triangles_;
  Bounds bounds_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
