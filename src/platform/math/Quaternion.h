#pragma once
// Unit quaternion rotations in the engine's left-handed frame (x right, y up, z forward).
// Positive angles about an axis follow the standard formulas: yaw +90 about Up turns Forward
// into Right. Angles are in degrees.

#include "platform/math/Vector3.h"

namespace engine {

struct Quaternion {
  // Default-constructed quaternions are the identity rotation.
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  /// Rotation by z about Forward, then x about Right, then y about Up (degrees):
  /// Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 degrees);
  /// Rotation by degrees about axis (need not be unit length); identity for a zero axis.
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  /// Rotation whose +z points along forward and whose +y is as close to up as possible.
  /// Identity for a zero forward; when forward is parallel to up, the shortest turn of +z
  /// onto forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  /// Shortest rotation turning direction from onto direction to.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  /// Spherical interpolation along the shortest path; t clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  /// Normalised linear interpolation along the shortest path; t clamped to [0, 1].
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  /// Turns from towards to by at most maxDegrees, never past to.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  static constexpr Quaternion Inverse(Quaternion q) {
    const float sqr = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (sqr < 1e-20f) return Identity();
    return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
  }
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  /// Angle in degrees [0, 180] of the rotation taking a to b.
  static float Angle(Quaternion a, Quaternion b);
  /// True when a and b are the same rotation within eps degrees (q and -q are equal).
  static bool ApproxEqual(Quaternion a, Quaternion b, float epsDegrees = 1e-2f);

  /// Unit length copy; identity when the length is (nearly) zero.
  Quaternion Normalized() const;
  void Normalize() { *this = Normalized(); }

  /// Degrees, each in [0, 360); Euler(EulerAngles()) is the same rotation. At x = +-90 the
  /// z angle is folded into y and reported as 0.
  Vector3 EulerAngles() const;
  /// angle in degrees [0, 360]; axis is unit length (Right when the rotation is identity).
  void ToAngleAxis(float& angle, Vector3& axis) const;

  /// Exact component comparison; use ApproxEqual for computed rotations.
  constexpr bool operator==(const Quaternion&) const = default;
};

/// Composition: (a * b) applies b first, then a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// Rotates v by q (q assumed unit length). In the header: the hottest call of the simulation.
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
  // v' = v + w t + q.xyz x t with t = 2 (q.xyz x v).
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = 2.0f * Vector3::Cross(u, v);
  return v + q.w * t + Vector3::Cross(u, t);
}

}  // namespace engine
