/*
 * Turns float colours into bytes and blends byte colours, rounding through Mathf::RoundToInt in
 * both cases.
 */
#include "platform/math/Color32.h"

#include <cmath>

#include "platform/math/Color.h"
#include "platform/math/Mathf.h"

namespace engine {
namespace {

std::uint8_t ToByte(float channel) {
  if (std::isnan(channel)) return 0;
  // Clamping before the cast keeps the value within a byte. A channel of 0.5 becomes 127.5 and
  // rounds to 128.
  return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color Color32::ToColor() const { return Color(*this); }

Color32 Color32::Lerp(Color32 from, Color32 to, float t) {
  // With t in [0, 1] each mix stays between its two bytes, so the narrowing cast cannot wrap.
  t = Mathf::Clamp01(t);
  auto mix = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::LerpUnclamped(x, y, t)));
  };
  return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

}  // namespace engine
