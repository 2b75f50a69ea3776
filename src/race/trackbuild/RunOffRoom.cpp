#include "race/trackbuild/RunOffRoom.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

using engine::Vector3;

float PlanDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// Clear run-off (m) the outside of a bend of this radius needs.
float BendRunOff(float radius) {
  if (radius <= kHairpinRadius) return kHairpinRunOff;
  if (radius >= kOpenBendRadius) return 0.0f;
  return kHairpinRunOff * (kOpenBendRadius - radius) / (kOpenBendRadius - kHairpinRadius);
}

/// Distance (m) in plan from `p` to the footprint box (0 inside it).
float DistanceToFootprint(const PropFootprint& prop, Vector3 p) {
  const float dx = p.x - prop.centre.x;
  const float dz = p.z - prop.centre.z;
  const float u = std::fabs(dx * prop.axisX.x + dz * prop.axisX.z) - prop.halfX;
  const float v = std::fabs(dx * prop.axisZ.x + dz * prop.axisZ.z) - prop.halfZ;
  return std::hypot(std::max(u, 0.0f), std::max(v, 0.0f));
}

}  // namespace

RunOffNeed RunOffNeeded(const RunOffRoad& road) {
  RunOffNeed result;
  const std::vector<Vector3>& centre = *road.centre;
  const size_t n = centre.size();
  result.left.assign(n, 0.0f);
  result.right.assign(n, 0.0f);
  result.radiusLeft.assign(n, 1e6f);
  result.radiusRight.assign(n, 1e6f);
  if (n < 3) return result;
  // Distance along the road of each sample.
  std::vector<float> along(n, 0.0f);
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + PlanDistance(centre[i], centre[i - 1]);
  const float length = along.back() + (road.closed ? PlanDistance(centre.front(), centre.back()) : 0.0f);
  const float spacing = std::max(0.5f, length / static_cast<float>(road.closed ? n : n - 1));
  // The bend at each sample from the chord of about 12 m either side of it.
  const long reach = std::max(1L, std::lround(12.0f / spacing));
  auto index = [&](long i) -> long {
    if (road.closed) return ((i % static_cast<long>(n)) + static_cast<long>(n)) % static_cast<long>(n);
    return std::clamp(i, 0L, static_cast<long>(n) - 1);
  };
  std::vector<float> localLeft(n, 0.0f), localRight(n, 0.0f), radii(n, 1e6f);
  for (size_t i = 0; i < n; ++i) {
    const Vector3 a = centre[static_cast<size_t>(index(static_cast<long>(i) - reach))];
    const Vector3 b = centre[i];
    const Vector3 c = centre[static_cast<size_t>(index(static_cast<long>(i) + reach))];
    const float ab = PlanDistance(a, b), bc = PlanDistance(b, c), ca = PlanDistance(c, a);
    const float cross = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
    if (ab < 1e-3f || bc < 1e-3f || std::fabs(cross) < 1e-6f) continue;
    const float radius = ab * bc * ca / (2.0f * std::fabs(cross));
    radii[i] = radius;
    // Which side the bend turns to, from the road's own right vector (its bank does not matter in plan).
    const Vector3 r = (*road.right)[i];
    const Vector3 chordMid = (a + c) * 0.5f;
    const float inward = (chordMid.x - b.x) * r.x + (chordMid.z - b.z) * r.z;  // > 0: the centre of the bend is to the right
    const float runOff = BendRunOff(radius);
    if (inward > 0.0f || radius <= kHairpinRadius) localLeft[i] = runOff;
    if (inward < 0.0f || radius <= kHairpinRadius) localRight[i] = runOff;
  }
  // A bend's run-off stands on before it (a late brake) and after it (a car running wide on the exit).
  const long full = std::lround(kExitRunOffLength / spacing);
  const long after = std::lround((kExitRunOffLength + kExitRunOffFade) / spacing);
  const long before = std::lround(kEntryRunOffLength / spacing);
  auto spread = [&](const std::vector<float>& local, std::vector<float>& out, std::vector<float>& from, bool barrier) {
    if (barrier) return;
    for (size_t i = 0; i < n; ++i) {
      if (local[i] <= 0.0f) continue;
      for (long k = -before; k <= after; ++k) {
        const long j = static_cast<long>(i) + k;
        if (!road.closed && (j < 0 || j >= static_cast<long>(n))) continue;
        float fade = 1.0f;
        if (k < 0) {
          fade = 1.0f - static_cast<float>(-k) / static_cast<float>(before + 1);
        } else if (k > full) {
          fade = 1.0f - static_cast<float>(k - full) / static_cast<float>(after - full + 1);
        }
        const size_t at = static_cast<size_t>(index(j));
        if (local[i] * fade > out[at]) {
          out[at] = local[i] * fade;
          from[at] = radii[i];
        }
      }
    }
  };
  spread(localLeft, result.left, result.radiusLeft, road.barrierLeft);
  spread(localRight, result.right, result.radiusRight, road.barrierRight);
  return result;
}

bool FindRunOffIntrusion(const RunOffRoad& road, const RunOffNeed& need, const PropFootprint& prop,
                         RunOffIntrusion& worst) {
  const std::vector<Vector3>& centre = *road.centre;
  bool found = false;
  for (size_t i = 0; i < centre.size(); ++i) {
    const Vector3 r = (*road.right)[i];
    const float side = (prop.centre.x - centre[i].x) * r.x + (prop.centre.z - centre[i].z) * r.z;
    const bool leftSide = side < 0.0f;
    const float required = leftSide ? need.left[i] : need.right[i];
    if (required <= 0.0f) continue;
    const float width = leftSide ? (*road.widthLeft)[i] : (*road.widthRight)[i];
    const float clear = DistanceToFootprint(prop, centre[i]) - width;
    if (clear >= required) continue;
    const RunOffIntrusion here{i, required, clear, leftSide ? need.radiusLeft[i] : need.radiusRight[i], leftSide};
    if (!found || here.shortfall() > worst.shortfall()) {
      worst = here;
      found = true;
    }
  }
  return found;
}

}  // namespace vorn
