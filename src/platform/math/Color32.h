#pragma once
// Colour with 8-bit channels (textures, vertex colours, saved colours).

#include <cstdint>

namespace engine {

struct Color;

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                    std::uint8_t alpha = 255)
      : r(red), g(green), b(blue), a(alpha) {}
  /// Each channel is clamped to [0, 1], scaled by 255 and rounded (halves to even).
  explicit Color32(const Color& c);

  /// Each channel divided by 255.
  Color ToColor() const;
  /// t clamped to [0, 1]; channels rounded halves to even.
  static Color32 Lerp(Color32 a, Color32 b, float t);

  constexpr bool operator==(const Color32&) const = default;
};

}  // namespace engine
