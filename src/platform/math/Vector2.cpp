/*
 * Holds the 2D vector operations that need a square root, a component-wise minimum or maximum, or
 * a clamped factor, built on the header's inline arithmetic.
 */
#include "platform/math/Vector2.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

float Vector2::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector2 Vector2::Normalized() const {
  const float mag = Magnitude();
  // Below this length the division would blow up rounding noise or divide by zero, so callers must
  // expect a zero result.
  if (mag <= 1e-5f) return Zero();
  return *this / mag;
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
  const Vector2 delta = target - current;
  const float dist = delta.Magnitude();
  // The zero test matters for a negative maxDistance, where dist 0 would otherwise reach the
  // division. From (0, 0) to (3, 4) by 2, dist is 5 and the step is (1.2, 1.6).
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + delta / dist * maxDistance;
}

Vector2 Vector2::Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
Vector2 Vector2::Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  const float sqr = v.SqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v / std::sqrt(sqr) * maxLength;
}

bool Vector2::ApproxEqual(Vector2 a, Vector2 b, float eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

}  // namespace engine
