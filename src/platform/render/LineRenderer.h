#pragma once
// A strip through a list of points that always faces the camera: widths and
// colours run from the first point to the last. Points are in world space, or
// in the object's frame when useWorldSpace is false.

#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace engine {

class ComponentRegistry;
class Mesh;

class LineRenderer final : public Renderer {
 public:
  /// Draws with a shared "Unlit/Transparent" material until another is set.
  LineRenderer();
  static void Register(ComponentRegistry& registry);

  std::vector<Vector3> positions;
  /// Width in world units at the first and at the last point.
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;
  /// Joins the last point back to the first.
  bool loop = false;

  int positionCount() const { return static_cast<int>(positions.size()); }
  /// Grows with copies of the last point (or the origin), or cuts the list.
  void SetPositionCount(int count);
  /// Out-of-range indices are ignored (logged).
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
  /// Width at a fraction t (0 first point, 1 last) of the line.
  float WidthAt(float t) const;
  Color ColorAt(float t) const;

  Bounds localBounds() const override;
  /// A world-space strip facing `viewer` (both faces), two vertices per point.
  void BuildMesh(const Vector3& viewer, Mesh& mesh) const;
  RenderGeometry GeometryFor(const Camera& camera) override;

 private:
  std::vector<Vector3> WorldPoints() const;
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
