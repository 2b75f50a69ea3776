/*
 * Converts the stored centre and half-size into two corners, compares or merges them per axis, and
 * converts back when the box grows. Both Encapsulate overloads rebuild the box through SetMinMax.
 */
#include "platform/math/Bounds.h"

namespace engine {

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
  // The centre is derived from the new extents, so this line must run first: min 2 and max 6 give
  // extents 2, then centre 4.
  extents = (max - min) * 0.5f;
  center = min + extents;
}

void Bounds::Encapsulate(Vector3 point) {
  SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}

bool Bounds::Contains(Vector3 p) const {
  const Vector3 lo = Min();
  const Vector3 hi = Max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vector3 lo = Min();
  const Vector3 hi = Max();
  const Vector3 otherLo = other.Min();
  const Vector3 otherHi = other.Max();
  return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
         lo.z <= otherHi.z && hi.z >= otherLo.z;
}

void Bounds::Expand(float amount) {
  const float half = amount * 0.5f;
  extents += Vector3{half, half, half};
}

void Bounds::Expand(Vector3 amount) { extents += amount * 0.5f; }

}  // namespace engine
