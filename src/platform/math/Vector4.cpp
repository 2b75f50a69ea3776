/*
 * Provides the 4D vector operations that need a root, a limit or a clamped factor. All four
 * components count equally, so w contributes to lengths, distances and comparisons just as x, y
 * and z do.
 */
#include "platform/math/Vector4.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

float Vector4::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector4 Vector4::Normalized() const {
  const float mag = Magnitude();
  if (mag <= 1e-5f) return Zero();
  return *this / mag;
}

// Two points that both have w = 1 are as far apart as their 3D parts, because the w difference
// cancels.
float Vector4::Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistance) {
  const Vector4 delta = target - current;
  const float dist = delta.Magnitude();
  // Returning target itself makes arrival exact, with no rounding left over from the scaled step.
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + delta / dist * maxDistance;
}

Vector4 Vector4::Min(Vector4 a, Vector4 b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

Vector4 Vector4::Max(Vector4 a, Vector4 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

Vector4 Vector4::ClampMagnitude(Vector4 v, float maxLength) {
  const float sqr = v.SqrMagnitude();
  // Comparing squares spares short vectors the root, and a zero vector leaves here before the
  // division. With maxLength 2, (2, 2, 2, 2) has length 4 and becomes (1, 1, 1, 1).
  if (sqr <= maxLength * maxLength) return v;
  return v / std::sqrt(sqr) * maxLength;
}

bool Vector4::ApproxEqual(Vector4 a, Vector4 b, float eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
         std::fabs(a.z - b.z) <= eps && std::fabs(a.w - b.w) <= eps;
}

}  // namespace engine
