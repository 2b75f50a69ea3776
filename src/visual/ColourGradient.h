#pragma once
// A colour that changes along 0..1: colour keys at positions, blended linearly between them and
// held beyond the first and last key. No keys read as white.

#include <vector>

#include "platform/math/Color.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

struct ColourGradientKey {
  float time = 0.0f;
  engine::Color colour = engine::Color::White();
};

struct ColourGradient {
  static void Register(engine::ComponentRegistry& registry);

  /// Keys in increasing time.
  std::vector<ColourGradientKey> keys;

  engine::Color Evaluate(float time) const;
};

}  // namespace vorn
