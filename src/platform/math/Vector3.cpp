/*
 * Implements the 3D vector operations that do more than plain component arithmetic: bounded
 * movement, limits, angles and projections. SignedAngle takes its size from Angle and adds only a
 * sign, and ProjectOnPlane subtracts what Project returns, so a change to either base function
 * carries over. Nothing here keeps state.
 */
#include "platform/math/Vector3.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  const Vector3 delta = target - current;
  const float dist = delta.Magnitude();
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + delta / dist * maxDistance;
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  const float sqr = v.SqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v / std::sqrt(sqr) * maxLength;
}

bool Vector3::ApproxEqual(Vector3 a, Vector3 b, float eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
         std::fabs(a.z - b.z) <= eps;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  if (from.Magnitude() <= 1e-5f || to.Magnitude() <= 1e-5f) return 0.0f;
  // atan2 stays accurate for tiny and near-180 angles where acos(dot) does not.
  const float sine = Cross(from, to).Magnitude();
  // Sine and cosine both carry the factor |from| * |to|, which atan2 cancels, so neither input
  // needs normalising: (0, 0, 2) to (3, 0, 0) gives atan2(6, 0), 90 degrees.
  const float cosine = Dot(from, to);
  return std::atan2(sine, cosine) * kRad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  const float angle = Angle(from, to);
  // A zero dot product keeps the angle positive, so exactly opposite vectors give +180 whatever
  // the axis.
  return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqr = onNormal.SqrMagnitude();
  if (sqr < 1e-12f) return Zero();
  // Dividing by the squared length lets onNormal have any usable length: (3, 4, 0) onto (0, 2, 0)
  // gives 8 / 4 = 2, hence (0, 4, 0).
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  // With a nearly zero normal Project returns zero, so v comes back unchanged.
  return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  return direction - 2.0f * Dot(normal, direction) * normal;
}

}  // namespace engine
