#include "race/track/TrackSurfaceMesh.h"

#include <algorithm>
#include <cmath>

#include "visual/ProceduralTextures.h"

namespace vorn {

namespace {

using engine::Vector3;

/// Widest lane (m) the road is laid in across its width where it twists.
constexpr float kRoadLaneWidth = 2.0f;
/// Change of the right vector's height between two samples (about 0.06 degrees of bank) above
/// which the road counts as twisting there.
constexpr float kTwistedRightY = 1e-3f;

/// Horizontal radius of the circle through three points (m); infinite when they are in line.
float PlanRadius(Vector3 a, Vector3 b, Vector3 c) {
  const float ab = std::hypot(b.x - a.x, b.z - a.z);
  const float bc = std::hypot(c.x - b.x, c.z - b.z);
  const float ca = std::hypot(a.x - c.x, a.z - c.z);
  const float cross = std::fabs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
  return cross < 1e-6f ? INFINITY : ab * bc * ca / (2.0f * cross);
}

/// How a strip's texture lies on it.
enum class UvRule {
  Across,   ///< road: u from the left edge (0) to the right edge (1), v along it
  Metric,   ///< ground: u, v in metres across and along
  Kerb,     ///< u 0 on the first line, 1 on the second; v along
  Barrier,  ///< u along, v 0 at the foot and 1 at the top
};

/// A strip between two offset lines along the road: each line is centre + right * offset, dropped by height.
class StripBuilder {
 public:
  StripBuilder(const std::vector<Vector3>& centre, const std::vector<Vector3>& right, const std::vector<float>& widthLeft,
               const std::vector<float>& widthRight, bool closed)
      : centre_(centre), right_(right), widthLeft_(widthLeft), widthRight_(widthRight), closed_(closed) {
    // Distance along the centre line, for the texture coordinates along the road.
    along_.assign(centre.size() + 1, 0.0f);
    for (size_t i = 1; i <= centre.size(); ++i) {
      along_[i] = along_[i - 1] + Vector3::Distance(centre[i - 1], centre[i % centre.size()]);
    }
  }

  /// Adds quads between sample i and i + 1 wherever `include(i)` holds. Offsets are per sample.
  template <typename Inner, typename Outer, typename Include>
  void Add(TrackMesh& mesh, Inner inner, Outer outer, float innerDrop, float outerDrop, Include include,
           UvRule rule) const {
    const size_t count = centre_.size();
    const size_t segments = closed_ ? count : (count > 0 ? count - 1 : 0);
    for (size_t i = 0; i < segments; ++i) {
      if (!include(i)) {
        continue;
      }
      const size_t j = (i + 1) % count;
      const int base = static_cast<int>(mesh.vertices.size());
      mesh.vertices.push_back(Point(i, inner(i), innerDrop));
      mesh.vertices.push_back(Point(i, outer(i), outerDrop));
      mesh.vertices.push_back(Point(j, inner(j), innerDrop));
      mesh.vertices.push_back(Point(j, outer(j), outerDrop));
      // The sample after the last one of a closed road is the first one, a lap further on.
      const float sI = along_[i];
      const float sJ = along_[i + 1];
      mesh.uv.push_back(Uv(rule, i, inner(i), innerDrop, 0.0f, sI));
      mesh.uv.push_back(Uv(rule, i, outer(i), outerDrop, 1.0f, sI));
      mesh.uv.push_back(Uv(rule, j, inner(j), innerDrop, 0.0f, sJ));
      mesh.uv.push_back(Uv(rule, j, outer(j), outerDrop, 1.0f, sJ));
      mesh.triangles.insert(mesh.triangles.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
    }
  }

 private:
  Vector3 Point(size_t i, float offset, float drop) const {
    return centre_[i] + right_[i] * offset - Vector3{0.0f, drop, 0.0f};
  }
  engine::Vector2 Uv(UvRule rule, size_t i, float offset, float drop, float side, float along) const {
    switch (rule) {
      case UvRule::Across: {
        const float width = std::max(widthLeft_[i] + widthRight_[i], 0.1f);
        return {(offset + widthLeft_[i]) / width, along / kRoadTileLength};
      }
      case UvRule::Metric:
        return {offset / kGroundTileLength, along / kGroundTileLength};
      case UvRule::Kerb:
        return {side, along / kKerbTileLength};
      case UvRule::Barrier:
        return {along / kBarrierTileLength, drop < 0.0f ? 1.0f : 0.0f};
    }
    return {};
  }
  const std::vector<Vector3>& centre_;
  const std::vector<Vector3>& right_;
  const std::vector<float>& widthLeft_;
  const std::vector<float>& widthRight_;
  bool closed_;
  std::vector<float> along_;
};

}  // namespace

TrackSurfaceMeshes BuildTrackSurfaceMeshes(const std::vector<Vector3>& centre, const std::vector<Vector3>& right,
                                           const std::vector<float>& widthLeft, const std::vector<float>& widthRight,
                                           const TrackSurfaceShape& shape) {
  TrackSurfaceMeshes meshes;
  const size_t count = centre.size();
  if (count < 2) {
    return meshes;
  }
  // Kerbs only where the road turns: a kerb on every straight would be noise to the driver.
  std::vector<bool> turning(count, false);
  for (size_t i = 0; i < count; ++i) {
    const bool atEnd = !shape.closed && (i == 0 || i + 1 == count);
    if (!atEnd) {
      const Vector3& a = centre[(i + count - 1) % count];
      const Vector3& c = centre[(i + 1) % count];
      turning[i] = PlanRadius(a, centre[i], c) < kKerbRadius;
    }
  }
  const StripBuilder strips(centre, right, widthLeft, widthRight, shape.closed);
  const auto always = [](size_t) { return true; };
  const auto kerbed = [&](size_t i) { return turning[i] || turning[(i + 1) % count]; };
  const float kerb = shape.kerbWidth;
  const float verge = shape.vergeWidth;
  const float terrain = shape.terrainWidth;
  auto left = [&](float extra) { return [&widthLeft, extra](size_t i) { return -widthLeft[i] - extra; }; };
  auto rightEdge = [&](float extra) { return [&widthRight, extra](size_t i) { return widthRight[i] + extra; }; };
  // The aprons (verges and terrain) stop where another road's half of the gap begins.
  const std::vector<float>* reachLeft = shape.reachLeft;
  const std::vector<float>* reachRight = shape.reachRight;
  auto leftApron = [&](float extra) {
    return [&widthLeft, reachLeft, extra](size_t i) {
      return -widthLeft[i] - (reachLeft ? std::min(extra, (*reachLeft)[i]) : extra);
    };
  };
  auto rightApron = [&](float extra) {
    return [&widthRight, reachRight, extra](size_t i) {
      return widthRight[i] + (reachRight ? std::min(extra, (*reachRight)[i]) : extra);
    };
  };

  // Where the bank changes from one sample to the next the road is laid in lanes across: a quad
  // from edge to edge that twists into a banked turn folds along its diagonal into a ridge (about
  // 0.3 m at the centre of a 16 m road turning 3.5 degrees of bank per 4 m sample) that throws the
  // cars into the air; narrow lanes keep the fold to a few centimetres. Elsewhere one quad spans
  // the road, as it always has.
  const auto twisted = [&right](size_t i) {
    const size_t j = (i + 1) % right.size();
    return std::fabs(right[i].y - right[j].y) > kTwistedRightY;
  };
  const auto untwisted = [&twisted](size_t i) { return !twisted(i); };
  strips.Add(meshes.road, left(0.0f), rightEdge(0.0f), 0.0f, 0.0f, untwisted, UvRule::Across);
  float widest = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    widest = std::max(widest, widthLeft[i] + widthRight[i]);
  }
  const int lanes = std::max(1, static_cast<int>(std::ceil(widest / kRoadLaneWidth)));
  const auto across = [&widthLeft, &widthRight](float share) {
    return [&widthLeft, &widthRight, share](size_t i) { return -widthLeft[i] + (widthLeft[i] + widthRight[i]) * share; };
  };
  for (int lane = 0; lane < lanes; ++lane) {
    const float from = static_cast<float>(lane) / static_cast<float>(lanes);
    const float to = static_cast<float>(lane + 1) / static_cast<float>(lanes);
    strips.Add(meshes.road, across(from), across(to), 0.0f, 0.0f, twisted, UvRule::Across);
  }
  if (kerb > 0.0f) {
    strips.Add(meshes.kerbs, left(kerb), left(0.0f), 0.0f, 0.0f, kerbed, UvRule::Kerb);
    strips.Add(meshes.kerbs, rightEdge(0.0f), rightEdge(kerb), 0.0f, 0.0f, kerbed, UvRule::Kerb);
  }
  // Verges sit a few centimetres below the road and the terrain falls away beyond them.
  strips.Add(meshes.verges, leftApron(kerb + verge), left(0.0f), 0.05f, 0.02f, always, UvRule::Metric);
  strips.Add(meshes.verges, rightEdge(0.0f), rightApron(kerb + verge), 0.02f, 0.05f, always, UvRule::Metric);
  strips.Add(meshes.terrain, leftApron(kerb + verge + terrain), leftApron(kerb + verge), 1.0f, 0.05f, always, UvRule::Metric);
  strips.Add(meshes.terrain, rightApron(kerb + verge), rightApron(kerb + verge + terrain), 0.05f, 1.0f, always, UvRule::Metric);

  // A barrier is a vertical strip: the same offset at the bottom and the top.
  const float h = shape.barrierHeight;
  if (shape.barrierLeft) {
    strips.Add(meshes.barriers, left(shape.barrierOffset), left(shape.barrierOffset), 0.0f, -h, always, UvRule::Barrier);
  }
  if (shape.barrierRight) {
    strips.Add(meshes.barriers, rightEdge(shape.barrierOffset), rightEdge(shape.barrierOffset), -h, 0.0f, always, UvRule::Barrier);
  }
  return meshes;
}

}  // namespace vorn
