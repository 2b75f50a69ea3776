#pragma once
// Collects flat-shaded, vertex-coloured faces into a mesh. Every face keeps its own corners, so
// the low-poly pieces built with it show crisp edges; solids (boxes, beams, cylinders, convex
// prisms) are closed and their faces point away from their inside.
//
// Winding follows the engine: Cross(b - a, c - a) points out of a triangle's front face. The
// helpers that take an `outward` hint turn a face round when it would face the other way.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class Mesh;
}

namespace vorn {

class MeshBuilder {
 public:
  /// Colour given to the faces added from now on (multiplied into the material's colour).
  void SetColor(engine::Color color) { color_ = color; }

  void AddTriangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c);
  /// A quad a-b-c-d (corners in order round its edge), turned to face along `outward`.
  void AddQuad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d, engine::Vector3 outward);
  /// A convex polygon (corners in order round its edge) as a fan, turned to face along `outward`.
  void AddPolygon(const std::vector<engine::Vector3>& corners, engine::Vector3 outward);
  /// Quads with texture coordinates: u, v per corner (no turning: corners given front-facing).
  void AddQuadUv(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d, engine::Vector2 uvA,
                 engine::Vector2 uvB, engine::Vector2 uvC, engine::Vector2 uvD);

  /// A closed solid between two rings of the same corner count (a prism, frustum or slab), the
  /// rings' corners in the same order; `inside` is a point within it.
  void AddRingSolid(const std::vector<engine::Vector3>& first, const std::vector<engine::Vector3>& second,
                    engine::Vector3 inside);
  /// A lofted closed solid through rings (each convex, the same corner count, corners in the
  /// same turning order round `axis` points); ends capped. axis[i] lies inside ring i.
  void AddLoft(const std::vector<std::vector<engine::Vector3>>& rings, const std::vector<engine::Vector3>& axis);
  /// An axis-aligned box.
  void AddBox(engine::Vector3 centre, engine::Vector3 size);
  /// A square beam of `thickness` from a to b; `side` picks the beam's sideways axis.
  void AddBeam(engine::Vector3 a, engine::Vector3 b, float thickness, engine::Vector3 side);
  /// A cylinder along x from centre.x - halfWidth to centre.x + halfWidth.
  void AddCylinderX(engine::Vector3 centre, float radius, float halfWidth, int segments);
  /// A cylinder standing along y from centre.y to centre.y + height.
  void AddCylinderY(engine::Vector3 centre, float radius, float height, int segments);
  /// A cone standing along y: base ring at centre.y, apex at centre.y + height.
  void AddConeY(engine::Vector3 centre, float radius, float height, int segments);

  /// Gives every face added so far texture coordinates seen from the side: u runs forward along z
  /// (0 at zCentre - zSpan / 2, 1 at zCentre + zSpan / 2), v up along y (0 at yBottom, 1 at
  /// yBottom + ySpan). Both sides read the same way, nose to tail, so a picture repeats (or not)
  /// mirror-symmetric across the car; faces beyond the span continue the picture's tiling.
  void ProjectSideUv(float zCentre, float zSpan, float yBottom, float ySpan);

  bool empty() const { return positions_.empty(); }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
  /// The mesh so far, with its normals.
  std::shared_ptr<engine::Mesh> Build(std::string name) const;

 private:
  std::vector<engine::Vector3> positions_;
  std::vector<engine::Vector2> uv_;
  std::vector<engine::Color> colors_;
  std::vector<std::uint32_t> triangles_;
  engine::Color color_ = engine::Color::White();
};

}  // namespace vorn
