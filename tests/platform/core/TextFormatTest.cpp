/*
 * Checks number-to-text helpers that pad with zeros, print fixed decimals and round ties to the
 * even neighbour. The expected values centre on signs, exact ties and the limits of int.
 */
#include "platform/core/TextFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace engine::text {
namespace {

// The width counts digits without the sign, and longer numbers are not cut. INT_MIN matters
// because its negation does not fit an int.
TEST(TextFormatTest, PaddedIntegers) {
  EXPECT_EQ(Pad2(0), "00");
  EXPECT_EQ(Pad2(5), "05");
  EXPECT_EQ(Pad2(12), "12");
  EXPECT_EQ(Pad2(123), "123");
  EXPECT_EQ(Pad2(-5), "-05");
  EXPECT_EQ(Pad2(-123), "-123");
  EXPECT_EQ(Pad3(7), "007");
  EXPECT_EQ(Pad3(42), "042");
  EXPECT_EQ(Pad3(1234), "1234");
  EXPECT_EQ(Pad3(-7), "-007");
  EXPECT_EQ(Pad2(INT_MIN), "-2147483648");
}

TEST(TextFormatTest, FixedDecimals) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // 0.125, 0.375 and 2.5 are exact in binary, so they are true ties and go to the even digit. A
  // result of zero loses its minus sign, and a negative decimal count acts as 0.
  const Case cases[] = {
      {3.14159, 2, "3.14"}, {2.0, 3, "2.000"}, {-1.5, 1, "-1.5"},   {12.7, 0, "13"},
      {0.125, 2, "0.12"},   {0.375, 2, "0.38"}, {2.5, 0, "2"},      {3.5, 0, "4"},
      {-0.001, 2, "0.00"},  {-0.0, 1, "0.0"},  {1.25, -3, "1"},    {59.999, 2, "60.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Fixed(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
  }
}

TEST(TextFormatTest, RoundHalfEven) {
  const std::pair<double, int> cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},
                                          {-0.5, 0},  {-1.5, -2}, {-2.5, -2},  {2.4999, 2},
                                          {2.5001, 3}, {-7.2, -7}, {1e12, INT_MAX}, {-1e12, INT_MIN}};
  // Values beyond the int range are held at its limits.
  for (const auto& [in, out] : cases) EXPECT_EQ(RoundHalfEven(in), out) << in;
  EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
}

}  // namespace
}  // namespace engine::text
