/*
 * Converts colours between byte, float and hue-saturation-value form, and blends and compares
 * them. The two HSV functions share a hue scale of six sectors, wrapped into one turn by
 * Mathf::Repeat.
 */
#include "platform/math/Color.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color Color::Lerp(Color from, Color to, float t) {
  return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

bool Color::ApproxEqual(Color x, Color y, float eps) {
  return std::fabs(x.r - y.r) <= eps && std::fabs(x.g - y.g) <= eps &&
         std::fabs(x.b - y.b) <= eps && std::fabs(x.a - y.a) <= eps;
}

Color Color::HSVToRGB(float h, float s, float v) {
  s = Mathf::Clamp01(s);
  if (s == 0.0f) return {v, v, v, 1.0f};
  const float sector = Mathf::Repeat(h, 1.0f) * 6.0f;
  // Repeat can round a tiny negative hue up to exactly 1, giving sector 6. Capped at 5 with f = 1,
  // it yields {v, p, p}, the same as hue 0.
  const int i = std::min(Mathf::FloorToInt(sector), 5);
  const float f = sector - static_cast<float>(i);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (i) {
    case 0: return {v, t, p, 1.0f};
    case 1: return {q, v, p, 1.0f};
    case 2: return {p, v, t, 1.0f};
    case 3: return {p, q, v, 1.0f};
    case 4: return {t, p, v, 1.0f};
    default: return {v, p, q, 1.0f};
  }
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
  const float maxC = std::max({rgb.r, rgb.g, rgb.b});
  const float minC = std::min({rgb.r, rgb.g, rgb.b});
  const float delta = maxC - minC;
  v = maxC;
  s = maxC > 0.0f ? delta / maxC : 0.0f;
  if (delta <= 0.0f) {
    h = 0.0f;
    return;
  }
  float hue;
  if (maxC == rgb.r) {
    // Negative when blue exceeds green: magenta (1, 0, 1) gives -1, which the Repeat below wraps
    // from -1/6 to 5/6.
    hue = (rgb.g - rgb.b) / delta;
  } else if (maxC == rgb.g) {
    hue = 2.0f + (rgb.b - rgb.r) / delta;
  } else {
    hue = 4.0f + (rgb.r - rgb.g) / delta;
  }
  h = Mathf::Repeat(hue / 6.0f, 1.0f);
  if (h >= 1.0f) h = 0.0f;
}

}  // namespace engine
