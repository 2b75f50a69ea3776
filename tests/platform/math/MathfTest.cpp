/*
 * Pins down the scalar helpers at inputs where implementations tend to differ: exact halves,
 * negative values, range ends, equal bounds and signed zero. The tests pass literal values and
 * share no state. SmoothDamp alone needs a variable kept between calls, as its velocity is carried
 * from frame to frame.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MathfTest, RoundHalvesToEven) {
  struct Case {
    float in;
    int out;
  };
  // Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.5001 is no tie
  // and gives 3.
  const Case cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},   {3.5f, 4},   {-0.5f, 0},
                        {-1.5f, -2}, {-2.5f, -2}, {-3.5f, -4}, {2.4999f, 2}, {2.5001f, 3},
                        {-2.6f, -3}, {7.0f, 7},   {0.0f, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << "input " << c.in;
    EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << "input " << c.in;
  }
}

TEST(MathfTest, FloorAndCeilTowardsInfinities) {
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::FloorToInt(1.999f), 1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(1.001f), 2);
}

TEST(MathfTest, RepeatWrapsNegativeValuesIntoRange) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-360.0f, 360.0f), 0.0f);
  // -725 + 3 * 360 = 355; a plain fmod would leave -5.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-725.0f, 360.0f), 355.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-0.25f, 1.0f), 0.75f);
}

TEST(MathfTest, PingPongBouncesBetweenZeroAndLength) {
  EXPECT_FLOAT_EQ(Mathf::PingPong(0.5f, 2.0f), 0.5f);
  // The pattern repeats every 2 * length: 3 lies past the turn at 2, so it reads 4 - 3 = 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(4.5f, 2.0f), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(-0.5f, 2.0f), 0.5f);
}

TEST(MathfTest, AnglesTakeTheShortWayRound) {
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
  // A half turn is reported as +180, not -180.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(-720.0f, 45.0f), 45.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  // A step larger than the 20 degrees left lands on the target as given, 10 and not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(MathfTest, LerpFamilyClampsWhereDocumented) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
  // Equal bounds give 0 instead of dividing 0 by 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 0.25f), 1.25f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 5.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(1.0f, -2.0f, 0.5f), 0.5f);
}

TEST(MathfTest, SignCountsZeroAsPositive) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(MathfTest, ApproximatelyIsRelative) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  // Floats near 1e6 are 0.0625 apart, so the allowed difference has to grow with the operands.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
  float value = 0.0f;
  float velocity = 0.0f;
  float previous = value;
  for (int frame = 0; frame < 300; ++frame) {
    value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, kInfinity, 1.0f / 60.0f);
    ASSERT_LE(value, 10.0f);
    ASSERT_GE(value, previous);
    previous = value;
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);

  // maxSpeed caps the rate of approach.
  value = 0.0f;
  // Velocity is left over from the run above and must be cleared for a fresh start.
  velocity = 0.0f;
  value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.1f, 5.0f, 0.1f);
  // 5 units per second for 0.1 s allows at most 0.5.
  EXPECT_LE(value, 0.5f + 1e-4f);
}

}  // namespace
}  // namespace engine
