#pragma once
// Axis-aligned box stored as centre and half-size.

#include "platform/math/Vector3.h"

namespace engine {

struct Bounds {
  Vector3 center;
  /// Half the size on each axis.
  Vector3 extents;

  constexpr Bounds() = default;
  /// size is the full edge lengths; extents become size / 2.
  constexpr Bounds(Vector3 centerPoint, Vector3 size) : center(centerPoint), extents(size * 0.5f) {}

  constexpr Vector3 Min() const { return center - extents; }
  constexpr Vector3 Max() const { return center + extents; }
  constexpr Vector3 Size() const { return extents * 2.0f; }
  void SetMinMax(Vector3 min, Vector3 max);
  /// Grows the box just enough to contain point.
  void Encapsulate(Vector3 point);
  /// Grows the box just enough to contain other.
  void Encapsulate(const Bounds& other);
  /// Inclusive on all faces.
  bool Contains(Vector3 point) const;
  /// True when the boxes overlap or touch.
  bool Intersects(const Bounds& other) const;
  /// Adds amount to the size on every axis (half on each side).
  void Expand(float amount);
  void Expand(Vector3 amount);

  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
