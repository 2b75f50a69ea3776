#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {
namespace {

// Quaternion from an orthonormal basis given as the rotated Right, Up and Forward axes.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  // Matrix m(row, col) has columns r, u, f.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

// Degrees wrapped into [0, 360); rounding can push a tiny negative angle up to exactly 360.
float WrapDegrees(double degrees) {
  float wrapped = Mathf::Repeat(static_cast<float>(degrees), 360.0f);
  if (wrapped >= 360.0f) wrapped = 0.0f;
  return wrapped;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  return AngleAxis(y, Vector3::Up()) * AngleAxis(x, Vector3::Right()) *
         AngleAxis(z, Vector3::Forward());
}

Quaternion Quaternion::Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  // A unit axis (the usual Up or Right) is its own normal: the same numbers without the root.
  const Vector3 n = axis.SqrMagnitude() == 1.0f ? axis : axis.Normalized();
  if (n == Vector3::Zero()) return Identity();
  const float half = degrees * kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.Normalized();
  if (f == Vector3::Zero()) return Identity();
  const Vector3 r = Vector3::Cross(up, f).Normalized();
  if (r == Vector3::Zero()) return FromToRotation(Vector3::Forward(), f);
  const Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
  const float d = Vector3::Dot(a, b);
  if (d < -0.999999f) {
    // Opposite directions: half a turn about any axis perpendicular to from.
    Vector3 axis = Vector3::Cross(Vector3::Right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosine = Dot(a, b);
  if (cosine < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  float wa;
  float wb;
  if (cosine > 0.9995f) {
    // Nearly equal: sin(theta) is too small to divide by; a normalised lerp is exact enough.
    wa = 1.0f - t;
    wb = t;
  } else {
    const float theta = std::acos(std::min(cosine, 1.0f));
    const float sine = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / sine;
    wb = std::sin(t * theta) / sine;
  }
  return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z,
                    wa * a.w + wb * b.w}
      .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
      .Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const Quaternion r = Inverse(a.Normalized()) * b.Normalized();
  const float vec = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return 2.0f * std::atan2(vec, std::fabs(r.w)) * kRad2Deg;
}

bool Quaternion::ApproxEqual(Quaternion a, Quaternion b, float epsDegrees) {
  return Angle(a, b) <= epsDegrees;
}

Quaternion Quaternion::Normalized() const {
  const float mag = std::sqrt(Dot(*this, *this));
  if (mag < 1e-10f) return Identity();
  return {x / mag, y / mag, z / mag, w / mag};
}

Vector3 Quaternion::EulerAngles() const {
  // Work on the rotation matrix M = Ry * Rx * Rz in double precision:
  //   M12 = -sx, M10 = cx sz, M11 = cx cz, M02 = sy cx, M22 = cy cx,
  //   M00 = cy cz + sx sy sz, M20 = -sy cz + sx cy sz.
  const Quaternion n = Normalized();
  const double qx = n.x, qy = n.y, qz = n.z, qw = n.w;
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m10 = 2.0 * (qx * qy + qw * qz);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double m12 = 2.0 * (qy * qz - qw * qx);
  const double m20 = 2.0 * (qx * qz - qw * qy);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

  const double sx = std::clamp(-m12, -1.0, 1.0);
  const double cx = std::sqrt(m10 * m10 + m11 * m11);
  const double ex = std::atan2(sx, cx);
  // Looking (nearly) straight up or down, z and y turn about the same axis and z is poorly
  // determined; within about 0.0006 degrees of the pole it is put to 0 and y carries the turn.
  const double ez = cx > 1e-5 ? std::atan2(m10, m11) : 0.0;
  double ey;
  if (std::fabs(sx) < 0.5) {
    ey = std::atan2(m02, m22);
  } else {
    // Solve the first column for y given x and z; well conditioned whenever |sx| is large,
    // so an imprecise z near the pole is compensated instead of doubled.
    const double sz = std::sin(ez);
    const double cz = std::cos(ez);
    const double cy = cz * m00 + sx * sz * m20;
    const double sy = sx * sz * m00 - cz * m20;
    ey = std::atan2(sy, cy);
  }
  const double toDeg = 180.0 / 3.14159265358979323846;
  return {WrapDegrees(ex * toDeg), WrapDegrees(ey * toDeg), WrapDegrees(ez * toDeg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  const Quaternion n = Normalized();
  const float vec = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (vec < 1e-7f) {
    angle = 0.0f;
    axis = Vector3::Right();
    return;
  }
  angle = 2.0f * std::atan2(vec, n.w) * kRad2Deg;
  axis = {n.x / vec, n.y / vec, n.z / vec};
}

}  // namespace engine
