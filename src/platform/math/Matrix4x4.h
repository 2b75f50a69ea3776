#pragma once
// 4x4 float matrix, column-major storage (m[col * 4 + row]) so Data() uploads to OpenGL as is.
// Vectors are columns: M * v, and (A * B) applies B first.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
  // Default-constructed matrices are the identity.
  float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

  static constexpr Matrix4x4 Identity() { return Matrix4x4{}; }
  static constexpr Matrix4x4 Zero() {
    Matrix4x4 r;
    for (float& v : r.m) v = 0.0f;
    return r;
  }

  /// Element at row, col (both 0..3).
  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
  const float* Data() const { return m; }

  /// Translation * Rotation * Scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 offset);
  static Matrix4x4 Rotate(Quaternion rotation);
  static Matrix4x4 Scale(Vector3 scale);

  /// Perspective projection for a view space looking down +z (x right, y up), the engine's
  /// left-handed camera frame, into OpenGL clip space: near maps to NDC z = -1, far to +1,
  /// clip w = view z. fovDegrees is the vertical field of view; aspect is width / height.
  /// Invalid arguments log an error and give the identity.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
  /// Orthographic projection for the same view frame into OpenGL clip space
  /// (near -> NDC z -1, far -> +1). Degenerate ranges log an error and give the identity.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                         float zFar);
  /// Camera-to-world matrix at eye with +z towards target (invert it for a view matrix).
  static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::Up());

  /// General inverse; the zero matrix when this matrix is singular.
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;
  float Determinant() const;

  /// Full transform with perspective divide (skipped when w is 0).
  Vector3 MultiplyPoint(Vector3 p) const;
  /// Affine transform: ignores the bottom row.
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  /// Transforms a direction: rotation and scale, no translation.
  Vector3 MultiplyVector(Vector3 v) const;

  /// index 0..3; out-of-range indices read zero and write nothing.
  Vector4 GetColumn(int index) const;
  void SetColumn(int index, Vector4 column);
  Vector4 GetRow(int index) const;
  void SetRow(int index, Vector4 row);

  bool operator==(const Matrix4x4& o) const;
  /// Every element differs by at most eps.
  static bool ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-5f);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);

}  // namespace engine
