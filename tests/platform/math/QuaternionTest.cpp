/*
 * Checks rotation building, conversion and interpolation, often by turning axis vectors and
 * looking at where they land. The cases fix the conventions: angles in degrees, a left-handed
 * frame with +z forward and +x right, Euler order z, x, y, and products that apply the right
 * operand first. Degenerate input such as zero vectors, parallel directions and pitch at 90
 * degrees is tested beside the ordinary cases.
 */
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include "platform/math/MathPrinters.h"

namespace engine {
namespace {

constexpr float kTol = 1e-5f;

TEST(QuaternionTest, PositiveYawTurnsForwardTowardsRight) {
  const Quaternion yaw = Quaternion::Euler(0.0f, 90.0f, 0.0f);
  EXPECT_TRUE(Vector3::ApproxEqual(yaw * Vector3::Forward(), Vector3::Right(), kTol));
  EXPECT_TRUE(Vector3::ApproxEqual(yaw * Vector3::Right(), Vector3::Back(), kTol));
  // Positive pitch about right tips forward down; positive roll about forward tips right up.
  EXPECT_TRUE(Vector3::ApproxEqual(Quaternion::Euler(90.0f, 0.0f, 0.0f) * Vector3::Forward(),
                                   Vector3::Down(), kTol));
  EXPECT_TRUE(Vector3::ApproxEqual(Quaternion::Euler(0.0f, 0.0f, 90.0f) * Vector3::Right(),
                                   Vector3::Up(), kTol));
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
  // Products apply from the right, so this reads roll about z, then pitch about x, then yaw about
  // y.
  const Quaternion expected = Quaternion::AngleAxis(40.0f, Vector3::Up()) *
                              Quaternion::AngleAxis(25.0f, Vector3::Right()) *
                              Quaternion::AngleAxis(-70.0f, Vector3::Forward());
  const Quaternion q = Quaternion::Euler(25.0f, 40.0f, -70.0f);
  EXPECT_TRUE(Quaternion::ApproxEqual(q, expected, 1e-3f));
  EXPECT_EQ(Quaternion::Euler(Vector3{25.0f, 40.0f, -70.0f}), q);
}

TEST(QuaternionTest, CompositionAppliesRightOperandFirst) {
  const Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::Up());
  const Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::Right());
  const Vector3 v = Vector3::Forward();
  EXPECT_TRUE(Vector3::ApproxEqual((yaw * pitch) * v, yaw * (pitch * v), kTol));
  // Pitch sends forward down and yaw leaves down alone. In the swapped product below, yaw sends
  // forward right and pitch about right leaves it there.
  EXPECT_TRUE(Vector3::ApproxEqual((yaw * pitch) * v, Vector3::Down(), kTol));
  EXPECT_TRUE(Vector3::ApproxEqual((pitch * yaw) * v, Vector3::Right(), kTol));
}

// One Euler conversion case in degrees, with x as pitch, y as yaw and z as roll. The two triples
// may differ yet describe the same rotation.
struct EulerCase {
  Vector3 in;
  Vector3 expected;  // what EulerAngles() must report
};

TEST(QuaternionTest, EulerAnglesRoundTripIntoZeroTo360) {
  // Negative angles come back with 360 added, so -10 becomes 350, and 450 drops a turn to 90. At
  // pitch 90 yaw and roll turn about the same axis: {90, 30, 20} keeps only 30 - 20 = 10 in y,
  // while at -90 they add up to 50.
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{-30, 0, 0}, {330, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 450, 0}, {0, 90, 0}},
      {{45, 180, -45}, {45, 180, 315}},
      {{89, 10, 20}, {89, 10, 20}},
      {{-89.5f, 200, 5}, {270.5f, 200, 5}},
      // Straight down / up: z folds into y.
      {{90, 45, 0}, {90, 45, 0}},
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
      {{270, 0, 0}, {270, 0, 0}},
  };
  for (const EulerCase& c : cases) {
    const Quaternion q = Quaternion::Euler(c.in);
    const Vector3 e = q.EulerAngles();
    SCOPED_TRACE(testing::PrintToString(c.in) + " gave " + testing::PrintToString(e));
    // The rotation must survive whatever triple was chosen; the comparison with c.expected below
    // then fixes the triple itself.
    EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Euler(e), q));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      // The upper bound is exclusive: a full turn has to read 0, not 360.
      EXPECT_LT(e[i], 360.0f);
    }
    EXPECT_TRUE(Vector3::ApproxEqual(e, c.expected, 2e-3f));
  }
}

TEST(QuaternionTest, EulerAnglesRoundTripNearTheGimbalAngle) {
  // Close to the pole yaw and roll nearly share an axis, so small errors in the quaternion swing
  // both angles widely. Only the rebuilt rotation is compared, because the angles may rightly
  // differ: pitch 90.1 with no yaw or roll equals pitch 89.9 with both at 180.
  const float pitches[] = {89.0f, 89.9f, 89.99f, 89.999f, 89.9999f, 90.0f, 90.0001f, 90.001f, 90.01f, 90.1f,
                           -89.99f, -90.0f, -90.01f, 269.99f};
  for (float x : pitches) {
    for (float y : {0.0f, 37.0f, -120.0f}) {
      for (float z : {0.0f, 15.0f, -160.0f}) {
        const Quaternion q = Quaternion::Euler(x, y, z);
        const Vector3 e = q.EulerAngles();
        EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Euler(e), q, 2e-3f))
            << "input " << x << " " << y << " " << z << " gave " << testing::PrintToString(e)
            << ", off by " << Quaternion::Angle(Quaternion::Euler(e), q) << " degrees";
      }
    }
  }
}

TEST(QuaternionTest, AngleAxisAndToAngleAxisAgree) {
  // The axis need not be unit length; ToAngleAxis gives it back normalized as (0, 0, -1).
  const Quaternion q = Quaternion::AngleAxis(120.0f, {0.0f, 0.0f, -2.0f});
  float angle = 0.0f;
  Vector3 axis;
  q.ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 120.0f, 1e-3f);
  EXPECT_TRUE(Vector3::ApproxEqual(axis, Vector3::Back(), kTol));

  // Identity has no axis of its own, yet a unit vector must still come out.
  Quaternion::Identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_EQ(axis.Magnitude(), 1.0f);
  EXPECT_EQ(Quaternion::AngleAxis(30.0f, Vector3::Zero()), Quaternion::Identity());
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
  const Quaternion q = Quaternion::Euler(33.0f, -71.0f, 12.0f);
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Inverse(q) * q, Quaternion::Identity(), 1e-3f));
  EXPECT_TRUE(Quaternion::ApproxEqual(q * Quaternion::Inverse(q), Quaternion::Identity(), 1e-3f));
  const Vector3 v{1.0f, -2.0f, 3.0f};
  EXPECT_TRUE(Vector3::ApproxEqual(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
}

TEST(QuaternionTest, LookRotationGivesForwardAndUpBack) {
  const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {-4, -1, 0.5f}, {0, -0.2f, 1}};
  for (const Vector3& dir : directions) {
    const Quaternion q = Quaternion::LookRotation(dir);
    SCOPED_TRACE(testing::PrintToString(dir));
    EXPECT_TRUE(Vector3::ApproxEqual(q * Vector3::Forward(), dir.Normalized(), kTol));
    const Vector3 up = q * Vector3::Up();
    // Up stays in the plane of forward and world up, on the upper side.
    EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(Vector3::Up(), dir).Normalized()), 0.0f, kTol);
    // Rules out the upside-down solution, which also satisfies the two dot products.
    EXPECT_GT(up.y, 0.0f);
    EXPECT_NEAR(Vector3::Dot(up, dir.Normalized()), 0.0f, kTol);
  }
  const Quaternion tilted = Quaternion::LookRotation(Vector3::Forward(), Vector3::Right());
  EXPECT_TRUE(Vector3::ApproxEqual(tilted * Vector3::Up(), Vector3::Right(), kTol));
}

TEST(QuaternionTest, LookRotationDegenerateInputs) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
  // Parallel to up: forward is still honoured and the result is a proper rotation.
  for (const Vector3& dir : {Vector3::Up(), Vector3::Down(), Vector3{0.0f, 5.0f, 0.0f}}) {
    // Forward and world up span no plane here, so the roll is left open and only direction and
    // unit length are checked.
    const Quaternion q = Quaternion::LookRotation(dir);
    EXPECT_TRUE(Vector3::ApproxEqual(q * Vector3::Forward(), dir.Normalized(), kTol));
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
}

TEST(QuaternionTest, FromToRotationTurnsOneDirectionOntoAnother) {
  // Opposite directions have a zero cross product, so any perpendicular axis will do. Two such
  // pairs on different axes are needed, as one fixed fallback axis could be parallel to one of
  // them. Only the landing direction is tested, not the axis.
  const Vector3 pairs[][2] = {{{0, 0, 1}, {1, 0, 0}},
                              {{1, 2, 3}, {-3, 0.5f, 2}},
                              {{0, 0, 1}, {0, 0, -1}},
                              {{1, 0, 0}, {-1, 0, 0}},
                              {{0, 1, 0}, {0, 1, 0}}};
  for (const auto& pair : pairs) {
    const Quaternion q = Quaternion::FromToRotation(pair[0], pair[1]);
    EXPECT_TRUE(Vector3::ApproxEqual(q * pair[0].Normalized(), pair[1].Normalized(), 1e-5f))
        << testing::PrintToString(pair[0]) << " -> " << testing::PrintToString(pair[1]);
  }
}

TEST(QuaternionTest, SlerpEndpointsMidpointAndShortestPath) {
  const Quaternion a = Quaternion::Identity();
  const Quaternion b = Quaternion::AngleAxis(90.0f, Vector3::Up());
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Slerp(a, b, 0.0f), a, 1e-3f));
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Slerp(a, b, 1.0f), b, 1e-3f));
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Slerp(a, b, 0.5f),
                                      Quaternion::AngleAxis(45.0f, Vector3::Up()), 1e-3f));
  // t is clamped; the unclamped form extrapolates.
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Slerp(a, b, 2.0f), b, 1e-3f));
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::SlerpUnclamped(a, b, 2.0f),
                                      Quaternion::AngleAxis(180.0f, Vector3::Up()), 1e-3f));
  // The negated quaternion is the same rotation: still a 45 degree midpoint, not 135.
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, negB, 0.5f)), 45.0f, 1e-3f);
  // At the midpoint Lerp matches Slerp by symmetry; elsewhere between the ends the two can differ.
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Lerp(a, negB, 0.5f)), 45.0f, 1e-3f);
  // Nearly equal rotations do not divide by a vanishing sine.
  const Quaternion c = Quaternion::AngleAxis(0.001f, Vector3::Up());
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Slerp(a, c, 0.5f), a, 1e-3f));
}

TEST(QuaternionTest, AngleAndRotateTowards) {
  const Quaternion a = Quaternion::Euler(0.0f, 10.0f, 0.0f);
  const Quaternion b = Quaternion::Euler(0.0f, 100.0f, 0.0f);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
  // One float step below 1 in the dot product, put through a plain acos, would already read about
  // 0.04 degrees and miss this margin.
  EXPECT_NEAR(Quaternion::Angle(a, a), 0.0f, 1e-3f);
  // Going 30 of the 90 degrees from yaw 10 gives yaw 40; a limit beyond 90 stops at b.
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::RotateTowards(a, b, 30.0f),
                                      Quaternion::Euler(0.0f, 40.0f, 0.0f), 1e-3f));
  EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::RotateTowards(a, b, 500.0f), b, 1e-3f));
}

TEST(QuaternionTest, NormalizedHandlesZeroLength) {
  // A zero quaternion has no direction to scale, so identity stands in for it.
  EXPECT_EQ((Quaternion{0, 0, 0, 0}.Normalized()), Quaternion::Identity());
  const Quaternion q = Quaternion{0.0f, 2.0f, 0.0f, 2.0f}.Normalized();
  EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
  EXPECT_EQ(Quaternion{}, Quaternion::Identity());
}

}  // namespace
}  // namespace engine
