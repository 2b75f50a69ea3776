/*
 * Builds transform and projection matrices, combines and inverts them, and applies them to points
 * and directions. TRS extends the matrix from Rotate, and LookAt goes through TRS, so a change to
 * the rotation formula reaches all three. Determinant and Inverse share one set of 2x2 minors. A
 * world-to-clip matrix is Perspective(...) * LookAt(...).Inverse(), applied with MultiplyPoint to
 * get the divide by w. Failure is reported only through the returned value, plus a log entry for
 * the projections.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

namespace engine {

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4x4 r = Rotate(rotation);
  for (int row = 0; row < 3; ++row) {
    // Scaling whole columns equals multiplying by a scale matrix on the right, so scale acts along
    // the object's own axes before rotation. Scaling rows instead would apply it after the
    // rotation.
    r(row, 0) *= scale.x;
    r(row, 1) *= scale.y;
    r(row, 2) *= scale.z;
  }
  r(0, 3) = position.x;
  r(1, 3) = position.y;
  r(2, 3) = position.z;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
  Matrix4x4 r;
  r(0, 3) = offset.x;
  r(1, 3) = offset.y;
  r(2, 3) = offset.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  // The formulas below hold only for a unit quaternion. Normalized also turns a near-zero
  // quaternion into the identity, so that input gives no rotation.
  q = q.Normalized();
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 r;
  // Each column is the image of one axis. For 90 degrees about y, y and w are both about 0.7071,
  // so yy = wy = 0.5 and column 2 becomes (1, 0, 0): forward turns to the right.
  r(0, 0) = 1.0f - 2.0f * (yy + zz);
  r(0, 1) = 2.0f * (xy - wz);
  r(0, 2) = 2.0f * (xz + wy);
  r(1, 0) = 2.0f * (xy + wz);
  r(1, 1) = 1.0f - 2.0f * (xx + zz);
  r(1, 2) = 2.0f * (yz - wx);
  r(2, 0) = 2.0f * (xz - wy);
  r(2, 1) = 2.0f * (yz + wx);
  r(2, 2) = 1.0f - 2.0f * (xx + yy);
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
  Matrix4x4 r;
  r(0, 0) = scale.x;
  r(1, 1) = scale.y;
  r(2, 2) = scale.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
  const float tanHalf = std::tan(fovDegrees * kDeg2Rad * 0.5f);
  // The negated comparisons also reject a NaN angle or aspect, which a plain "<= 0" test would let
  // through. The tanHalf test guards the division below against an angle so small that its tangent
  // is zero.
  if (!(fovDegrees > 0.0f && fovDegrees < 180.0f) || !(aspect > 0.0f) || zNear == zFar ||
      tanHalf == 0.0f) {
    Log::Error(fmt::format("Perspective: invalid projection (fov {}, aspect {}, near {}, far {})",
                           fovDegrees, aspect, zNear, zFar));
    return Identity();
  }
  const float f = 1.0f / tanHalf;
  // Starting from zero rather than the identity leaves element (3, 3) at 0, so that clip w is
  // exactly view z.
  Matrix4x4 r = Zero();
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // These two terms put the depth range on -1..1 after the divide by w. With near 1 and far 3 they
  // are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
  r(2, 2) = (zFar + zNear) / (zFar - zNear);
  r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  r(3, 2) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  if (left == right || bottom == top || zNear == zFar) {
    Log::Error(fmt::format("Ortho: empty volume (left {}, right {}, bottom {}, top {}, near {}, "
                           "far {})",
                           left, right, bottom, top, zNear, zFar));
    return Identity();
  }
  // The identity's bottom row is kept, so w stays 1 and no perspective divide takes place.
  Matrix4x4 r;
  // Scale and offset together map each range onto -1..1. Left 0 and right 10 give a scale of 0.2
  // and an offset of -1, so x = 0 lands on -1 and x = 10 on 1.
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = 2.0f / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
  // If eye equals target, LookRotation returns the identity rotation. If up is parallel to the
  // view direction, it falls back to the shortest turn from forward.
  return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::One());
}

namespace {

// The 2x2 sub-determinants of the top row pair (s) and the bottom row pair (c) that both the
// determinant and the cofactor inverse are built from.
struct RowPairMinors {
  // Both sets list the column pairs in the order 01, 02, 03, 12, 13, 23. Inverse unpacks the
  // fields by position, so reordering them or adding one breaks it.
  float s0, s1, s2, s3, s4, s5;
  float c0, c1, c2, c3, c4, c5;

  explicit RowPairMinors(const Matrix4x4& a)
      : s0(a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1)),
        s1(a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2)),
        s2(a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3)),
        s3(a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2)),
        s4(a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3)),
        s5(a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3)),
        c0(a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1)),
        c1(a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2)),
        c2(a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3)),
        c3(a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2)),
        c4(a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3)),
        c5(a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3)) {}

  // Laplace expansion: each top minor is multiplied by the bottom minor of the two remaining
  // columns, hence indices that add up to 5.
  float Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

}  // namespace

float Matrix4x4::Determinant() const { return RowPairMinors(*this).Determinant(); }

Matrix4x4 Matrix4x4::Inverse() const {
  // Cofactor expansion through 2x2 sub-determinants of the top and bottom row pairs.
  const Matrix4x4& a = *this;
  const RowPairMinors minors(a);
  const auto [s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5] = minors;
  const float det = minors.Determinant();
  // Only an exactly zero or non-finite determinant counts as singular. A nearly singular matrix is
  // still inverted and can give very large elements.
  if (det == 0.0f || !std::isfinite(det)) return Zero();
  const float inv = 1.0f / det;

  Matrix4x4 r;
  // Columns 0 and 1 of the result combine top-row elements with the bottom minors, and columns 2
  // and 3 combine bottom-row elements with the top minors. For diagonal (2, 4, 5, 1), c5 = 5 and
  // det = 40, so this element is 4 * 5 / 40 = 0.5.
  r(0, 0) = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * inv;
  r(0, 1) = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * inv;
  r(0, 2) = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * inv;
  r(0, 3) = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * inv;

  r(1, 0) = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * inv;
  r(1, 1) = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * inv;
  r(1, 2) = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * inv;
  r(1, 3) = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * inv;

  r(2, 0) = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * inv;
  r(2, 1) = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * inv;
  r(2, 2) = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * inv;
  r(2, 3) = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * inv;

  r(3, 0) = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * inv;
  r(3, 1) = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * inv;
  r(3, 2) = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * inv;
  r(3, 3) = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * inv;
  return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Matrix4x4& a = *this;
  Vector3 r = MultiplyPoint3x4(p);
  const float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
  // An affine matrix gives w = 1 and needs no divide. With w = 0 the undivided result is returned,
  // so the caller cannot tell that case apart.
  if (w != 0.0f && w != 1.0f) r /= w;
  return r;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Matrix4x4& a = *this;
  // The result is not renormalised: a scale of 2 doubles the length of the direction.
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Vector4 Matrix4x4::GetColumn(int index) const {
  if (index < 0 || index > 3) return Vector4::Zero();
  // Column-major storage keeps a column in four consecutive elements; column 3, the translation,
  // starts at m[12].
  return {m[index * 4], m[index * 4 + 1], m[index * 4 + 2], m[index * 4 + 3]};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
  if (index < 0 || index > 3) return;
  for (int row = 0; row < 4; ++row) (*this)(row, index) = column[row];
}

Vector4 Matrix4x4::GetRow(int index) const {
  if (index < 0 || index > 3) return Vector4::Zero();
  return {(*this)(index, 0), (*this)(index, 1), (*this)(index, 2), (*this)(index, 3)};
}

void Matrix4x4::SetRow(int index, Vector4 row) {
  if (index < 0 || index > 3) return;
  for (int col = 0; col < 4; ++col) (*this)(index, col) = row[col];
}

bool Matrix4x4::operator==(const Matrix4x4& o) const {
  for (int i = 0; i < 16; ++i)
    if (m[i] != o.m[i]) return false;
  return true;
}

bool Matrix4x4::ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps) {
  for (int i = 0; i < 16; ++i)
    if (!(std::fabs(a.m[i] - b.m[i]) <= eps)) return false;
  return true;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  // The product is gathered in a separate matrix, so a = a * b reads unmodified operands
  // throughout.
  Matrix4x4 r = Matrix4x4::Zero();
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
      r(row, col) = sum;
    }
  return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  Vector4 r;
  for (int row = 0; row < 4; ++row)
    r[row] = a(row, 0) * v.x + a(row, 1) * v.y + a(row, 2) * v.z + a(row, 3) * v.w;
  return r;
}

}  // namespace engine
