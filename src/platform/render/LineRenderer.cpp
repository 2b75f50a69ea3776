/*
 * Turns a list of points into a camera-facing strip mesh. Each GeometryFor call finds the camera's
 * position and has BuildMesh refill one kept mesh from WorldPoints, WidthAt and ColorAt. The strip
 * depends on the viewer, so it is rebuilt per call, not cached.
 */
#include "platform/render/LineRenderer.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RendererFields.h"
#include "platform/render/Shader.h"
#include "platform/scene/Transform.h"

namespace engine {
namespace {
// A function-local static, so the shader is looked up on the first call and every line then shares
// one material.
std::shared_ptr<Material> DefaultLineMaterial() {
  static const std::shared_ptr<Material> material = std::make_shared<Material>(Shader::Find("Unlit/Transparent"));
  return material;
}
}  // namespace

LineRenderer::LineRenderer() {
  sharedMaterial = DefaultLineMaterial();
  castShadows = false;
}

void LineRenderer::Register(ComponentRegistry& registry) {
  auto builder = registry.RegisterComponent<LineRenderer>("LineRenderer");
  AddRendererFields(builder)
      .Field("positions", &LineRenderer::positions)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop);
}

void LineRenderer::SetPositionCount(int count) {
  count = std::max(0, count);
  // The fill is copied out before the resize, because growing may move the storage that back()
  // refers to.
  const Vector3 fill = positions.empty() ? Vector3::Zero() : positions.back();
  positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("The line \"" + name() + "\" has no point " + std::to_string(index) + " (it has " +
               std::to_string(positionCount()) + ").");
    return;
  }
  positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::Zero();
  return positions[static_cast<size_t>(index)];
}

// Clamping t holds the width between the two ends: from 1 to 3, t = 0.5 gives 2 and t = 5 gives 3.
float LineRenderer::WidthAt(float t) const { return startWidth + (endWidth - startWidth) * std::clamp(t, 0.0f, 1.0f); }
Color LineRenderer::ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

std::vector<Vector3> LineRenderer::WorldPoints() const {
  std::vector<Vector3> points = positions;
  if (!useWorldSpace) {
    for (Vector3& p : points) p = transform().TransformPoint(p);
  }
  // Repeating the first point closes the ring: 4 points become 5, which is 4 segments. Two points
  // stay open, since closing them would only retrace the same segment.
  if (loop && points.size() > 2) points.push_back(points.front());
  return points;
}

Bounds LineRenderer::localBounds() const {
  if (positions.empty()) return Bounds{};
  // Starts as a zero-size box on the first point, so the origin is not drawn into the bounds.
  Bounds box(positions.front(), Vector3::Zero());
  for (const Vector3& p : positions) box.Encapsulate(p);
  const float pad = std::max(startWidth, endWidth);
  box.Expand(pad);
  return box;
}

void LineRenderer::BuildMesh(const Vector3& viewer, Mesh& mesh) const {
  const std::vector<Vector3> points = WorldPoints();
  // Clearing comes first: it drops the old triangles, against which SetVertices would check the
  // new count, and it leaves the mesh empty when there are fewer than two points.
  mesh.Clear();
  if (points.size() < 2) return;
  std::vector<Vector3> vertices;
  std::vector<Color> colors;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> triangles;
  const size_t count = points.size();
  for (size_t i = 0; i < count; ++i) {
    // An inner point takes its direction from its two neighbours, which softens the corner; an end
    // point stands in for its missing neighbour.
    const Vector3 before = points[i == 0 ? 0 : i - 1];
    const Vector3 after = points[i + 1 < count ? i + 1 : i];
    const Vector3 along = (after - before).Normalized();
    const Vector3 toViewer = (viewer - points[i]).Normalized();
    Vector3 side = Vector3::Cross(along, toViewer).Normalized();
    // When the line runs straight at the viewer the cross product vanishes, so the side is taken
    // from world up instead.
    if (side.SqrMagnitude() < 1e-8f) side = Vector3::Cross(along, Vector3::Up()).Normalized();
    // The early return for fewer than two points keeps this divisor at 1 or more. The fraction
    // counts points, not distance: the middle one of 3 points has t = 0.5 wherever it lies.
    const float t = static_cast<float>(i) / static_cast<float>(count - 1);
    const float half = WidthAt(t) * 0.5f;
    vertices.push_back(points[i] - side * half);
    vertices.push_back(points[i] + side * half);
    colors.push_back(ColorAt(t));
    colors.push_back(ColorAt(t));
    uv.push_back({t, 0.0f});
    uv.push_back({t, 1.0f});
    if (i > 0) {
      // The first vertex of the previous point. For i = 2 that is 2, so the segment joins vertices
      // 2 and 3 to 4 and 5.
      const auto a = static_cast<std::uint32_t>(2 * (i - 1));
      // Both windings, so the strip shows whichever way it turns.
      triangles.insert(triangles.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2, a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
  }
  // Vertices go in first, because the mesh checks colours, coordinates and triangle indices
  // against their count.
  mesh.SetVertices(std::move(vertices));
  mesh.SetColors(std::move(colors));
  mesh.SetUv(std::move(uv));
  mesh.SetTriangles(std::move(triangles));
}

RenderGeometry LineRenderer::GeometryFor(const Camera& camera) {
  if (!mesh_) mesh_ = std::make_shared<Mesh>("Line");
  // The inverse view matrix takes the camera-space origin to the camera's place in the world. The
  // mesh is shared with the geometry returned earlier, so each call replaces what that geometry
  // shows.
  BuildMesh(camera.worldToCameraMatrix().Inverse().MultiplyPoint3x4(Vector3::Zero()), *mesh_);
  return RenderGeometry{mesh_, true};
}

}  // namespace engine
