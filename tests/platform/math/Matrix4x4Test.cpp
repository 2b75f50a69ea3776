/*
 * Checks matrix layout, composition, inversion and the projection and camera builders, largely by
 * pushing known points through them. Results are compared with hand-worked values or with the same
 * transform done through Vector3 and Quaternion. Together the cases fix the conventions: the
 * rightmost factor applies first, +z is the view direction, and clip depth runs from -1 to 1.
 */
#include "platform/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/math/MathPrinters.h"

namespace engine {
namespace {

TEST(Matrix4x4Test, StorageIsColumnMajor) {
  const Matrix4x4 t = Matrix4x4::Translate({1.0f, 2.0f, 3.0f});
  // Element (row, col) lives at m[row + 4 * col], so the translation column starts at 0 + 4 * 3 =
  // 12.
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  EXPECT_EQ(t(0, 3), 1.0f);
  EXPECT_EQ(t.GetColumn(3), (Vector4{1.0f, 2.0f, 3.0f, 1.0f}));
  EXPECT_EQ(t.GetRow(0), (Vector4{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(Matrix4x4{}, Matrix4x4::Identity());
}

TEST(Matrix4x4Test, TrsMatchesAManualTransformAndInvertsToIdentity) {
  const Vector3 position{5.0f, -2.0f, 10.0f};
  const Quaternion rotation = Quaternion::Euler(20.0f, 135.0f, -40.0f);
  const Vector3 scale{2.0f, 0.5f, 3.0f};
  const Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);

  const Vector3 p{1.0f, 2.0f, -3.0f};
  // TRS order: scale first, then rotate, then translate.
  const Vector3 manual = position + rotation * Vector3::Scale(p, scale);
  EXPECT_TRUE(Vector3::ApproxEqual(trs.MultiplyPoint(p), manual, 1e-4f));
  EXPECT_TRUE(Vector3::ApproxEqual(trs.MultiplyPoint3x4(p), manual, 1e-4f));
  // A direction ignores the translation, so position is absent from the expected value.
  EXPECT_TRUE(Vector3::ApproxEqual(trs.MultiplyVector(p), rotation * Vector3::Scale(p, scale),
                                   1e-4f));

  const Matrix4x4 composed = Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) *
                             Matrix4x4::Scale(scale);
  EXPECT_TRUE(Matrix4x4::ApproxEqual(trs, composed, 1e-5f));

  const Matrix4x4 inverse = trs.Inverse();
  EXPECT_TRUE(Matrix4x4::ApproxEqual(inverse * trs, Matrix4x4::Identity(), 1e-5f));
  EXPECT_TRUE(Matrix4x4::ApproxEqual(trs * inverse, Matrix4x4::Identity(), 1e-5f));
  EXPECT_TRUE(Vector3::ApproxEqual(inverse.MultiplyPoint(manual), p, 1e-4f));
}

TEST(Matrix4x4Test, InverseOfAGeneralMatrix) {
  // Not affine: every element matters, including the bottom row.
  Matrix4x4 a;
  // Filled in storage order, so 2, 1, 0, 3 is the first column and the bottom row reads 3, 0, 1,
  // 5.
  const float values[16] = {2, 1, 0, 3, -1, 4, 2, 0, 0.5f, 0, 3, 1, 1, 2, -1, 5};
  for (int i = 0; i < 16; ++i) a.m[i] = values[i];
  EXPECT_TRUE(Matrix4x4::ApproxEqual(a * a.Inverse(), Matrix4x4::Identity(), 1e-5f));
  EXPECT_TRUE(Matrix4x4::ApproxEqual(a.Inverse() * a, Matrix4x4::Identity(), 1e-5f));

  Matrix4x4 singular = Matrix4x4::Scale({1.0f, 0.0f, 1.0f});
  // Zero scale on y makes the determinant 0; the result is the zero matrix, not infinities or NaN.
  EXPECT_EQ(singular.Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4Test, TransposeSwapsRowsAndColumns) {
  Matrix4x4 a;
  for (int i = 0; i < 16; ++i) a.m[i] = static_cast<float>(i);
  const Matrix4x4 t = a.Transpose();
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) EXPECT_EQ(t(row, col), a(col, row));
  a.SetColumn(1, {9, 8, 7, 6});
  EXPECT_EQ(a.GetColumn(1), (Vector4{9, 8, 7, 6}));
  // Row 2 overwrites element (2, 1) of the column just set, so the column is read back first.
  a.SetRow(2, {1, 2, 3, 4});
  EXPECT_EQ(a.GetRow(2), (Vector4{1, 2, 3, 4}));
}

TEST(Matrix4x4Test, PerspectiveMapsNearAndFarToOpenGlDepthRange) {
  // MultiplyPoint divides by w. For (20, 10, 10) clip x is 20 / 2 = 10 and w is 10, so x lands on
  // 1.
  const Matrix4x4 p = Matrix4x4::Perspective(90.0f, 2.0f, 0.5f, 100.0f);
  EXPECT_NEAR(p.MultiplyPoint({0.0f, 0.0f, 0.5f}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0.0f, 0.0f, 100.0f}).z, 1.0f, 1e-5f);
  // The top edge of the frustum at depth d (fov 90) is y = d; the right edge is x = aspect * d.
  const Vector3 corner = p.MultiplyPoint({20.0f, 10.0f, 10.0f});
  EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
  // Clip w is the view depth.
  EXPECT_NEAR((p * Vector4{0.0f, 0.0f, 7.0f, 1.0f}).w, 7.0f, 1e-6f);
}

TEST(Matrix4x4Test, OrthoMapsTheBoxOntoTheUnitCube) {
  const Matrix4x4 o = Matrix4x4::Ortho(-4.0f, 4.0f, -2.0f, 2.0f, 1.0f, 11.0f);
  EXPECT_TRUE(Vector3::ApproxEqual(o.MultiplyPoint({-4.0f, -2.0f, 1.0f}), {-1, -1, -1}, 1e-6f));
  EXPECT_TRUE(Vector3::ApproxEqual(o.MultiplyPoint({4.0f, 2.0f, 11.0f}), {1, 1, 1}, 1e-6f));
  EXPECT_TRUE(Vector3::ApproxEqual(o.MultiplyPoint({0.0f, 0.0f, 6.0f}), {0, 0, 0}, 1e-6f));
}

TEST(Matrix4x4Test, InvalidProjectionsLogAndGiveIdentity) {
  LogCapture capture(true);
  // Equal near and far, a zero field of view, and equal left and right would each divide by zero;
  // each call logs one error.
  EXPECT_EQ(Matrix4x4::Perspective(60.0f, 1.0f, 1.0f, 1.0f), Matrix4x4::Identity());
  EXPECT_EQ(Matrix4x4::Perspective(0.0f, 1.0f, 0.1f, 10.0f), Matrix4x4::Identity());
  EXPECT_EQ(Matrix4x4::Ortho(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f), Matrix4x4::Identity());
  EXPECT_EQ(capture.Count(LogLevel::Error), 3);
}

TEST(Matrix4x4Test, LookAtPlacesTheCameraAtEyeFacingTarget) {
  const Vector3 eye{0.0f, 5.0f, -10.0f};
  const Matrix4x4 camera = Matrix4x4::LookAt(eye, {0.0f, 5.0f, 0.0f});
  // LookAt returns the camera-to-world matrix, so the local origin lands on the eye. Its inverse
  // is the view matrix, which puts the target 10 units ahead on +z.
  EXPECT_TRUE(Vector3::ApproxEqual(camera.MultiplyPoint({0, 0, 0}), eye, 1e-5f));
  EXPECT_TRUE(Vector3::ApproxEqual(camera.MultiplyVector(Vector3::Forward()), Vector3::Forward(),
                                   1e-5f));
  EXPECT_TRUE(Vector3::ApproxEqual(camera.Inverse().MultiplyPoint({0.0f, 5.0f, 0.0f}),
                                   {0.0f, 0.0f, 10.0f}, 1e-5f));
}

}  // namespace
}  // namespace engine
