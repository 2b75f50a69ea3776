#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace engine {
namespace {

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  Random a(1234);
  Random b(1234);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    ASSERT_EQ(a.Range(-5.0f, 5.0f), b.Range(-5.0f, 5.0f));
    ASSERT_EQ(a.NextUInt(), b.NextUInt());
  }
  Random c(99);
  EXPECT_NE(Random(1234).NextUInt(), c.NextUInt());

  // SetSeed restarts the sequence.
  Random d(7);
  const std::uint32_t first = d.NextUInt();
  d.NextUInt();
  d.SetSeed(7);
  EXPECT_EQ(d.NextUInt(), first);
}

TEST(RandomTest, RawOutputsAreThoseOfMt19937) {
  // Reference values of the standard generator for its default seed.
  Random r(5489);
  EXPECT_EQ(r.NextUInt(), 3499211612u);
  for (int i = 1; i < 9999; ++i) r.NextUInt();
  EXPECT_EQ(r.NextUInt(), 4123659995u);
}

TEST(RandomTest, DerivedValuesAreStableForASeed) {
  // Recorded races replay only while the mapping from raw outputs stays the same.
  Random r(42);
  std::vector<int> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(r.Range(0, 100));
  EXPECT_EQ(ints, (std::vector<int>{42, 67, 76, 14, 26, 35}));
  EXPECT_EQ(r.Range(0.0f, 1.0f), 0.256563365f);
}

TEST(RandomTest, EqualBoundsGiveTheBound) {
  Random r(1);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(-3, -3), -3);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, IntegerRangeExcludesTheUpperBoundAndCoversTheRest) {
  Random r(2024);
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) {
    const int v = r.Range(-2, 4);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2, 3}));

  // Reversed bounds give (b, a].
  seen.clear();
  for (int i = 0; i < 2000; ++i) seen.insert(r.Range(7, 3));
  EXPECT_EQ(seen, (std::set<int>{4, 5, 6, 7}));

  // Range(0, 1) can only be 0.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(r.Range(0, 1), 0);
}

TEST(RandomTest, IntegerRangeHandlesTheFullSpanWithoutBias) {
  Random r(77);
  for (int i = 0; i < 1000; ++i) ASSERT_LT(r.Range(INT_MIN, INT_MAX), INT_MAX);

  // A span of 3 * 2^30: plain modulo would give the lowest third half of all draws.
  const int lo = INT_MIN;
  const int hi = static_cast<int>(static_cast<std::int64_t>(INT_MIN) + 3 * (1LL << 30));
  const std::int64_t thirdEnd = static_cast<std::int64_t>(INT_MIN) + (1LL << 30);
  int lowThird = 0;
  const int draws = 6000;
  for (int i = 0; i < draws; ++i) {
    if (r.Range(lo, hi) < thirdEnd) ++lowThird;
  }
  EXPECT_NEAR(static_cast<double>(lowThird) / draws, 1.0 / 3.0, 0.04);
}

TEST(RandomTest, FloatRangeReachesBothBounds) {
  // The mapping hits the bounds exactly, even where a + (b - a) would round past b.
  const float a = 0.1f;
  const float b = 0.3f;
  EXPECT_EQ(Random::MapStep(a, b, 0), a);
  EXPECT_EQ(Random::MapStep(a, b, Random::kFloatSteps), b);
  EXPECT_EQ(Random::MapStep(b, a, Random::kFloatSteps), a);
  EXPECT_FLOAT_EQ(Random::MapStep(-1.0f, 1.0f, Random::kFloatSteps / 2), 0.0f);
  for (std::uint32_t k : {1u, 12345u, Random::kFloatSteps - 1}) {
    const float v = Random::MapStep(a, b, k);
    EXPECT_GE(v, a);
    EXPECT_LE(v, b);
  }

  // A range one float step wide: both ends show up in a handful of draws.
  Random r(5);
  const float hi = std::nextafter(1.0f, 2.0f);
  bool sawLow = false;
  bool sawHigh = false;
  for (int i = 0; i < 200; ++i) {
    const float v = r.Range(1.0f, hi);
    ASSERT_TRUE(v == 1.0f || v == hi);
    sawLow = sawLow || v == 1.0f;
    sawHigh = sawHigh || v == hi;
  }
  EXPECT_TRUE(sawLow);
  EXPECT_TRUE(sawHigh);
}

TEST(RandomTest, FloatRangeAndValueStayInside) {
  Random r(31);
  double sum = 0.0;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
    const float w = r.Range(3.0f, -2.0f);
    ASSERT_GE(w, -2.0f);
    ASSERT_LE(w, 3.0f);
  }
  EXPECT_NEAR(sum / draws, 0.5, 0.01);
}

TEST(RandomTest, GeometricSamplesLieWhereDocumented) {
  Random r(8);
  int positiveX = 0;
  for (int i = 0; i < 2000; ++i) {
    const Vector3 inside = r.InsideUnitSphere();
    ASSERT_LE(inside.SqrMagnitude(), 1.0f);
    if (inside.x > 0.0f) ++positiveX;
    ASSERT_NEAR(r.OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
    ASSERT_LE(r.InsideUnitCircle().SqrMagnitude(), 1.0f);
  }
  EXPECT_NEAR(positiveX, 1000, 150);
}

}  // namespace
}  // namespace engine
