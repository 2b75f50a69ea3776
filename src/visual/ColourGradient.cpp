/*
 * Finds the first key at or past the asked time by a forward scan, so keys out of order give wrong
 * blends.
 */
#include "visual/ColourGradient.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"

namespace vorn {

void ColourGradient::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<ColourGradientKey>("ColourGradientKey")
      .Field("time", &ColourGradientKey::time)
      .Field("colour", &ColourGradientKey::colour);
  registry.RegisterStruct<ColourGradient>("ColourGradient").Field("keys", &ColourGradient::keys);
}

engine::Color ColourGradient::Evaluate(float time) const {
  if (keys.empty()) return engine::Color::White();
  if (time <= keys.front().time) return keys.front().colour;
  for (size_t i = 1; i < keys.size(); ++i) {
    const ColourGradientKey& a = keys[i - 1];
    const ColourGradientKey& b = keys[i];
    if (time <= b.time) {
      const float span = b.time - a.time;
      // Keys at 0.2 and 0.6 read at 0.3 give a weight of 0.1 / 0.4 = 0.25. Keys sharing a time
      // make a hard step.
      return span <= 0.0f ? b.colour : engine::Color::LerpUnclamped(a.colour, b.colour, (time - a.time) / span);
    }
  }
  return keys.back().colour;
}

}  // namespace vorn
