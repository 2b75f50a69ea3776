/*
 * Turns simple shapes into one growing set of vertices and triangle indices. Boxes, beams and
 * cylinders are reduced to rings of corners, which AddLoft joins with side faces and end caps;
 * these end in AddPolygon, which settles the winding. Positions, texture coordinates and colours
 * grow in step, one entry of each per corner, and the indices point into them. A colour affects
 * just the faces added after it, while a side projection affects just those added before it.
 */
#include "visual/MeshBuilder.h"

#include <algorithm>

#include <cmath>
#include <numbers>

#include "platform/render/Mesh.h"

namespace vorn {

using engine::Vector2;
using engine::Vector3;

namespace {
// Mean of the corners; an empty list returns the bare sum, which avoids a division by zero.
Vector3 Centroid(const std::vector<Vector3>& points) {
  Vector3 sum;
  for (const Vector3& p : points) sum += p;
  return points.empty() ? sum : sum / static_cast<float>(points.size());
}
}  // namespace

// The winding is kept as given, as there is no outward hint to correct it. The base index is read
// before the corners are pushed, so it names the first of them.
void MeshBuilder::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
  const auto base = static_cast<std::uint32_t>(positions_.size());
  for (const Vector3& p : {a, b, c}) {
    positions_.push_back(p);
    uv_.push_back(Vector2{0.0f, 0.0f});
    colors_.push_back(color_);
  }
  triangles_.insert(triangles_.end(), {base, base + 1, base + 2});
}

void MeshBuilder::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
  AddPolygon({a, b, c, d}, outward);
}

// Fewer than three corners add nothing. For the square (0,0,0), (1,0,0), (1,0,1), (0,0,1) the
// summed cross products give (0,-2,0), facing down; with an outward hint of up the dot product is
// -2, so the fan is flipped to 0,2,1 and 0,3,2. The hint needs only the right general direction,
// not unit length.
void MeshBuilder::AddPolygon(const std::vector<Vector3>& corners, Vector3 outward) {
  if (corners.size() < 3) return;
  // Newell's normal: robust for slightly bent quads and for fans with a short first edge.
  Vector3 normal;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vector3& p = corners[i];
    const Vector3& q = corners[(i + 1) % corners.size()];
    normal += Vector3::Cross(p, q);
  }
  // The engine's front face has Cross(b - a, c - a) outwards; Newell's sum points the same way.
  const bool flip = Vector3::Dot(normal, outward) < 0.0f;
  const auto base = static_cast<std::uint32_t>(positions_.size());
  for (const Vector3& p : corners) {
    positions_.push_back(p);
    uv_.push_back(Vector2{0.0f, 0.0f});
    colors_.push_back(color_);
  }
  // A fan from corner 0 makes two triangles fewer than there are corners, so a hexagon gives four.
  // It covers the shape properly only when the polygon is convex.
  for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) {
    if (flip) {
      triangles_.insert(triangles_.end(), {base, base + i + 1, base + i});
    } else {
      triangles_.insert(triangles_.end(), {base, base + i, base + i + 1});
    }
  }
}

void MeshBuilder::AddQuadUv(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector2 uvA, Vector2 uvB, Vector2 uvC,
                            Vector2 uvD) {
  const auto base = static_cast<std::uint32_t>(positions_.size());
  positions_.insert(positions_.end(), {a, b, c, d});
  uv_.insert(uv_.end(), {uvA, uvB, uvC, uvD});
  colors_.insert(colors_.end(), {color_, color_, color_, color_});
  triangles_.insert(triangles_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Using the same inside point for both rings makes the axis length zero in AddLoft, so the caps
// are turned by the ring centroids alone. The two centroids must therefore differ.
void MeshBuilder::AddRingSolid(const std::vector<Vector3>& first, const std::vector<Vector3>& second, Vector3 inside) {
  AddLoft({first, second}, {inside, inside});
}

void MeshBuilder::AddLoft(const std::vector<std::vector<Vector3>>& rings, const std::vector<Vector3>& axis) {
  // Mismatched or too few rings add nothing. Corner counts are not checked: the first ring's count
  // is used to index every ring, so a shorter one would be read past its end.
  if (rings.size() < 2 || rings.size() != axis.size()) return;
  const size_t corners = rings.front().size();
  for (size_t r = 0; r + 1 < rings.size(); ++r) {
    const auto& a = rings[r];
    const auto& b = rings[r + 1];
    // Midpoint of the axis between the two rings, taken as a point inside this section. The
    // direction from it to a face's centre serves as that face's outward hint, so the rings may
    // turn either way round.
    const Vector3 mid = (axis[r] + axis[r + 1]) * 0.5f;
    for (size_t k = 0; k < corners; ++k) {
      const size_t n = (k + 1) % corners;
      const Vector3 centre = (a[k] + a[n] + b[k] + b[n]) * 0.25f;
      // A side face with two corners in one place (a ring narrowed to a point) is a triangle.
      if (Vector3::ApproxEqual(a[k], a[n], 1e-6f)) {
        // The fan order does not matter here, as AddPolygon turns the triangle by the hint.
        AddPolygon({a[k], b[n], b[k]}, centre - mid);
      } else if (Vector3::ApproxEqual(b[k], b[n], 1e-6f)) {
        AddPolygon({a[k], a[n], b[k]}, centre - mid);
      } else {
        AddQuad(a[k], a[n], b[n], b[k], centre - mid);
      }
    }
  }
  // Each cap faces away from its neighbouring ring's centroid. The small push along the axis
  // decides the direction when the two centroids coincide.
  const Vector3 along = axis.back() - axis.front();
  AddPolygon(rings.front(), Centroid(rings.front()) - Centroid(rings[1]) + along * -1e-3f);
  AddPolygon(rings.back(), Centroid(rings.back()) - Centroid(rings[rings.size() - 2]) + along * 1e-3f);
}

// A size of (2, 1, 4) at the origin gives a bottom ring at y = -0.5 and a top ring at y = 0.5. The
// result is six faces with their own corners: 24 vertices and 12 triangles.
void MeshBuilder::AddBox(Vector3 centre, Vector3 size) {
  const Vector3 h = size * 0.5f;
  const std::vector<Vector3> bottom = {centre + Vector3{-h.x, -h.y, -h.z}, centre + Vector3{h.x, -h.y, -h.z},
                                       centre + Vector3{h.x, -h.y, h.z}, centre + Vector3{-h.x, -h.y, h.z}};
  std::vector<Vector3> top = bottom;
  for (Vector3& p : top) p.y += size.y;
  AddRingSolid(bottom, top, centre);
}

void MeshBuilder::AddBeam(Vector3 a, Vector3 b, float thickness, Vector3 side) {
  const Vector3 along = (b - a).Normalized();
  // Only the part of `side` at right angles to the beam counts. A side parallel to the beam leaves
  // nothing, so up takes its place.
  Vector3 s = Vector3::ProjectOnPlane(side, along).Normalized();
  if (s == Vector3::Zero()) s = Vector3::ProjectOnPlane(Vector3::Up(), along).Normalized();
  const Vector3 t = Vector3::Cross(along, s);
  const float h = thickness * 0.5f;
  // The ring lies at right angles to the beam, its corners half a thickness out along both s and
  // t, so the ends are cut square at a and b.
  auto ring = [&](Vector3 c) {
    return std::vector<Vector3>{c + (s + t) * h, c + (s - t) * h, c + (-s - t) * h, c + (-s + t) * h};
  };
  AddRingSolid(ring(a), ring(b), (a + b) * 0.5f);
}

void MeshBuilder::AddCylinderX(Vector3 centre, float radius, float halfWidth, int segments) {
  std::vector<Vector3> left, right;
  for (int i = 0; i < segments; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    // Angle 0 points up and a quarter turn points forward. Both rings use the same angles, so
    // equal indices face each other across the width. The corners lie on the radius and the flat
    // sides slightly within it.
    const Vector3 offset{0.0f, std::cos(angle) * radius, std::sin(angle) * radius};
    left.push_back(centre + offset - Vector3{halfWidth, 0.0f, 0.0f});
    right.push_back(centre + offset + Vector3{halfWidth, 0.0f, 0.0f});
  }
  AddRingSolid(left, right, centre);
}

void MeshBuilder::AddCylinderY(Vector3 centre, float radius, float height, int segments) {
  std::vector<Vector3> bottom, top;
  for (int i = 0; i < segments; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    const Vector3 offset{std::cos(angle) * radius, 0.0f, std::sin(angle) * radius};
    bottom.push_back(centre + offset);
    top.push_back(centre + offset + Vector3{0.0f, height, 0.0f});
  }
  // `centre` is the middle of the base, not of the solid, so the axis runs from base to top and
  // AddLoft gets its inside point at half height.
  AddLoft({bottom, top}, {centre, centre + Vector3{0.0f, height, 0.0f}});
}

void MeshBuilder::AddConeY(Vector3 centre, float radius, float height, int segments) {
  const Vector3 apex = centre + Vector3{0.0f, height, 0.0f};
  std::vector<Vector3> ring;
  for (int i = 0; i < segments; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    ring.push_back(centre + Vector3{std::cos(angle) * radius, 0.0f, std::sin(angle) * radius});
  }
  // A point on the axis a quarter of the way up lies inside the cone, so the direction from it to
  // a side triangle's centre points outwards.
  const Vector3 inside = centre + Vector3{0.0f, height * 0.25f, 0.0f};
  for (int i = 0; i < segments; ++i) {
    const Vector3& a = ring[static_cast<size_t>(i)];
    const Vector3& b = ring[static_cast<size_t>((i + 1) % segments)];
    AddPolygon({a, b, apex}, (a + b + apex) / 3.0f - inside);
  }
  AddPolygon(ring, Vector3::Down());
}

void MeshBuilder::ProjectSideUv(float zCentre, float zSpan, float yBottom, float ySpan) {
  // The lower bound keeps a zero span from dividing by zero. With zCentre 0 and zSpan 4, a corner
  // at z = 1 gets u = 1 / 4 + 0.5 = 0.75. Coordinates set earlier by AddQuadUv are overwritten
  // too.
  const float zScale = 1.0f / std::max(zSpan, 1e-3f);
  const float yScale = 1.0f / std::max(ySpan, 1e-3f);
  for (size_t i = 0; i < positions_.size() && i < uv_.size(); ++i) {
    const Vector3& p = positions_[i];
    uv_[i] = Vector2{(p.z - zCentre) * zScale + 0.5f, (p.y - yBottom) * yScale};
  }
}

std::shared_ptr<engine::Mesh> MeshBuilder::Build(std::string name) const {
  auto mesh = std::make_shared<engine::Mesh>(std::move(name));
  mesh->SetVertices(positions_);
  mesh->SetTriangles(triangles_);
  mesh->SetUv(uv_);
  mesh->SetColors(colors_);
  // Normals depend on the positions and triangles, so they come last. Faces share no vertices,
  // which keeps each one flat-shaded. The builder itself is left unchanged and can go on
  // collecting faces.
  mesh->RecalculateNormals();
  return mesh;
}

}  // namespace vorn
