/*
 * Checks arithmetic, products, angles and limited movement of the vector types, with inputs whose
 * results are easy to work out by hand. Comparisons are exact where no rounding is expected and
 * approximate elsewhere. A recurring rule is that a vector without a usable direction gives a
 * plain zero result instead of NaN.
 */
#include <gtest/gtest.h>

#include "platform/math/MathPrinters.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace engine {
namespace {

TEST(Vector3Test, ArithmeticIndexingAndConversions) {
  Vector3 v{1.0f, 2.0f, 3.0f};
  // The extra parentheses are needed: the preprocessor does not group by braces, so commas in a
  // braced list would split the macro arguments.
  EXPECT_EQ((v + Vector3{1.0f, 1.0f, 1.0f}), (Vector3{2.0f, 3.0f, 4.0f}));
  EXPECT_EQ((v - Vector3{1.0f, 1.0f, 1.0f}), (Vector3{0.0f, 1.0f, 2.0f}));
  EXPECT_EQ(-v, (Vector3{-1.0f, -2.0f, -3.0f}));
  EXPECT_EQ(2.0f * v, v * 2.0f);
  EXPECT_EQ(v / 2.0f, (Vector3{0.5f, 1.0f, 1.5f}));
  // Doubling gives (2, 4, 6), taking 2 off x gives (0, 4, 6), then z is set to 9.
  v *= 2.0f;
  v -= Vector3{2.0f, 0.0f, 0.0f};
  v[2] = 9.0f;
  EXPECT_EQ(v, (Vector3{0.0f, 4.0f, 9.0f}));
  EXPECT_EQ(v[1], 4.0f);
  EXPECT_EQ(Vector3::Scale({1.0f, 2.0f, 3.0f}, {2.0f, 3.0f, 4.0f}), (Vector3{2.0f, 6.0f, 12.0f}));
  EXPECT_EQ(Vector3::Min({1.0f, 5.0f, -1.0f}, {2.0f, 3.0f, -2.0f}), (Vector3{1.0f, 3.0f, -2.0f}));
  EXPECT_EQ(Vector3::Max({1.0f, 5.0f, -1.0f}, {2.0f, 3.0f, -2.0f}), (Vector3{2.0f, 5.0f, -1.0f}));

  EXPECT_EQ((Vector3{1.0f, 2.0f, 3.0f}.ToVector2()), (Vector2{1.0f, 2.0f}));
  EXPECT_EQ(Vector3::FromVector2({4.0f, 5.0f}), (Vector3{4.0f, 5.0f, 0.0f}));
  EXPECT_EQ(Vector4::FromVector3({1.0f, 2.0f, 3.0f}, 1.0f), (Vector4{1.0f, 2.0f, 3.0f, 1.0f}));
  EXPECT_EQ(Vector3{}, Vector3::Zero());
}

TEST(Vector3Test, NormalizedIsUnitOrZeroForTinyVectors) {
  EXPECT_TRUE(Vector3::ApproxEqual(Vector3{3.0f, 0.0f, 4.0f}.Normalized(), {0.6f, 0.0f, 0.8f}));
  // Below a small length cutoff the result is exactly zero, although this vector has a direction.
  EXPECT_EQ((Vector3{1e-6f, 0.0f, 0.0f}.Normalized()), Vector3::Zero());
  EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
  Vector3 v{0.0f, 0.0f, 7.0f};
  v.Normalize();
  EXPECT_EQ(v, Vector3::Forward());
  EXPECT_FLOAT_EQ((Vector3{2.0f, 3.0f, 6.0f}.Magnitude()), 7.0f);
  EXPECT_FLOAT_EQ(Vector3::Distance({1.0f, 1.0f, 1.0f}, {3.0f, 4.0f, 7.0f}), 7.0f);
}

TEST(Vector3Test, CrossFollowsTheLeftHandedAxes) {
  // Swapping the operands would negate each result.
  EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
  EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
}

// The last check needs better than a plain acos: at 0.001 radians the cosine is about 5e-7 below
// 1, only some eight float steps, which is too coarse for a 1e-5 degree margin.
TEST(Vector3Test, AngleIsUnsignedAndZeroForZeroVectors) {
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Forward(), Vector3::Left()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Forward(), Vector3::Back()), 180.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle({1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 5.0f}), 45.0f);
  EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
  EXPECT_EQ(Vector3::Angle(Vector3::Up(), {0.0f, 1e-7f, 0.0f}), 0.0f);
  // Small angles keep their precision.
  EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), {0.001f, 0.0f, 1.0f}), 0.0572958f, 1e-5f);
}

// The sign tells on which side of the axis Cross(from, to) lies. Forward to (1, 0, 1) has cross
// product (0, 1, 0), whose dot with (0.3, 5, 0) is 5, so the angle is positive.
TEST(Vector3Test, SignedAngleTakesItsSignFromTheAxis) {
  // Turning forward to the right is a positive yaw about up.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Down()),
                  -90.0f);
  // Only the side of the axis matters, not its length or tilt.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), {1.0f, 0.0f, 1.0f}, {0.3f, 5.0f, 0.0f}),
                  45.0f);
}

TEST(Vector3Test, ProjectionAndReflection) {
  const Vector3 v{3.0f, 4.0f, 5.0f};
  // The axis need not be unit length: the dot product 8 over the squared length 4 gives 2, times
  // (0, 2, 0).
  EXPECT_EQ(Vector3::Project(v, {0.0f, 2.0f, 0.0f}), (Vector3{0.0f, 4.0f, 0.0f}));
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Up()), (Vector3{3.0f, 0.0f, 5.0f}));
  EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
  // v - 2 * dot * n with dot = -1 turns y from -1 to 1 and keeps x.
  EXPECT_EQ(Vector3::Reflect({1.0f, -1.0f, 0.0f}, Vector3::Up()), (Vector3{1.0f, 1.0f, 0.0f}));
}

TEST(Vector3Test, MoveTowardsAndClampMagnitudeStopAtTheLimit) {
  EXPECT_TRUE(Vector3::ApproxEqual(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3.0f), {0, 0, 3}));
  // Overshoot is cut off at the target itself, so equality is exact.
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 30.0f), (Vector3{0, 0, 10}));
  EXPECT_TRUE(Vector3::ApproxEqual(Vector3::ClampMagnitude({0, 6, 8}, 5.0f), {0, 3, 4}));
  // Length 1 is under the limit of 5, so the vector passes through unchanged.
  EXPECT_EQ(Vector3::ClampMagnitude({0, 0.6f, 0.8f}, 5.0f), (Vector3{0, 0.6f, 0.8f}));
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 2.0f), (Vector3{2, 4, 6}));
  EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 1.5f), (Vector3{3, 6, 9}));
}

TEST(Vector2Test, BasicOperations) {
  const Vector2 a{3.0f, 4.0f};
  EXPECT_FLOAT_EQ(a.Magnitude(), 5.0f);
  EXPECT_EQ(a.SqrMagnitude(), 25.0f);
  EXPECT_TRUE(Vector2::ApproxEqual(a.Normalized(), {0.6f, 0.8f}));
  EXPECT_EQ(Vector2::Dot(a, Vector2::Right()), 3.0f);
  EXPECT_EQ(Vector2::Lerp(a, Vector2::Zero(), 0.5f), (Vector2{1.5f, 2.0f}));
  EXPECT_TRUE(Vector2::ApproxEqual(Vector2::MoveTowards(Vector2::Zero(), a, 1.0f), {0.6f, 0.8f}));
  EXPECT_EQ(a[0], 3.0f);
  EXPECT_EQ(a[1], 4.0f);
}

TEST(Vector4Test, BasicOperations) {
  const Vector4 a{1.0f, 2.0f, 2.0f, 4.0f};
  EXPECT_FLOAT_EQ(a.Magnitude(), 5.0f);
  EXPECT_EQ(Vector4::Dot(a, Vector4::One()), 9.0f);
  EXPECT_EQ(a[3], 4.0f);
  // Drops w without dividing by it; a divide would give (0.25, 0.5, 0.5).
  EXPECT_EQ(a.ToVector3(), (Vector3{1.0f, 2.0f, 2.0f}));
  EXPECT_TRUE(Vector4::ApproxEqual(a.Normalized(), {0.2f, 0.4f, 0.4f, 0.8f}));
  EXPECT_EQ(Vector4{}.Normalized(), Vector4::Zero());
}

}  // namespace
}  // namespace engine
