/*
 * Checks colour conversion between float channels and bytes, channel arithmetic, and the HSV
 * mapping in both directions. Comparison is exact where the result must be a precise float or
 * byte, and uses ApproxEqual or a 1e-5 margin where rounding may creep in. The cases share no
 * state, and failures print readable colours through MathPrinters.h.
 */
#include "platform/math/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/math/MathPrinters.h"

namespace engine {
namespace {

TEST(ColorTest, Color32ToColorDividesBy255Exactly) {
  const Color c(Color32{255, 0, 51, 128});
  EXPECT_EQ(c.r, 1.0f);
  EXPECT_EQ(c.g, 0.0f);
  EXPECT_EQ(c.b, 51.0f / 255.0f);
  EXPECT_EQ(c.a, 128.0f / 255.0f);
  EXPECT_EQ(Color32(10, 20, 30).ToColor(), Color::FromColor32(Color32{10, 20, 30, 255}));
}

TEST(ColorTest, ColorToColor32RoundsAndClamps) {
  // 0.5 * 255 is 127.5 and must round up to 128; truncation would give 127.
  EXPECT_EQ(Color(1.0f, 0.0f, 0.5f, 0.2f).ToColor32(), (Color32{255, 0, 128, 51}));
  EXPECT_EQ(Color(2.0f, -1.0f, 0.999f, 1.0f).ToColor32(), (Color32{255, 0, 255, 255}));
  // A NaN channel becomes 0, and the alpha left out of the constructor defaults to 1, hence 255.
  EXPECT_EQ(Color(std::nanf(""), 0.0f, 0.0f).ToColor32(), (Color32{0, 0, 0, 255}));
  // Every byte survives a round trip.
  for (int v = 0; v <= 255; ++v) {
    const auto byte = static_cast<std::uint8_t>(v);
    const Color32 original{byte, byte, byte, byte};
    ASSERT_EQ(Color(original).ToColor32(), original);
  }
}

TEST(ColorTest, ArithmeticAndLerp) {
  const Color a(0.2f, 0.4f, 0.6f, 1.0f);
  EXPECT_TRUE(Color::ApproxEqual(a * 0.5f, {0.1f, 0.2f, 0.3f, 0.5f}));
  EXPECT_TRUE(Color::ApproxEqual(a * Color(0.5f, 1.0f, 0.0f, 1.0f), {0.1f, 0.4f, 0.0f, 1.0f}));
  EXPECT_TRUE(Color::ApproxEqual(Color::Lerp(Color::Black(), Color::White(), 0.25f),
                                 {0.25f, 0.25f, 0.25f, 1.0f}));
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3.0f), Color::White());
  EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
  EXPECT_EQ(Color::Clear().a, 0.0f);
}

TEST(ColorTest, HsvRoundTrips) {
  struct Case {
    Color rgb;
    float h, s, v;
  };
  // Hue is a fraction of a full turn, so yellow at 60 degrees is 1/6. For (0.5, 0.25, 0.25) the
  // spread is 0.25, giving saturation 0.25 / 0.5 = 0.5. Greys have no hue and report 0.
  const Case cases[] = {
      {Color::Red(), 0.0f, 1.0f, 1.0f},
      {Color::Green(), 1.0f / 3.0f, 1.0f, 1.0f},
      {Color::Blue(), 2.0f / 3.0f, 1.0f, 1.0f},
      {Color::Yellow(), 1.0f / 6.0f, 1.0f, 1.0f},
      {Color::Magenta(), 5.0f / 6.0f, 1.0f, 1.0f},
      {Color(0.5f, 0.25f, 0.25f), 0.0f, 0.5f, 0.5f},
      {Color::Gray(), 0.0f, 0.0f, 0.5f},
      {Color::Black(), 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // Out-of-range starting values expose an output that is never written.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    SCOPED_TRACE(testing::PrintToString(c.rgb));
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
    EXPECT_TRUE(Color::ApproxEqual(Color::HSVToRGB(c.h, c.s, c.v), c.rgb));
  }
  // Hue wraps.
  EXPECT_TRUE(Color::ApproxEqual(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::Red()));
  EXPECT_TRUE(Color::ApproxEqual(Color::HSVToRGB(-1.0f / 3.0f, 1.0f, 1.0f), Color::Blue()));
}

}  // namespace
}  // namespace engine
