/*
 * Works out how many screen pixels one canvas pixel covers, from the current screen size and the
 * reference size.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/window/Screen.h"

namespace engine {

void Canvas::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<Canvas>("Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("referenceWidth", &Canvas::referenceWidth)
      .Field("referenceHeight", &Canvas::referenceHeight)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("shrinkToFit", &Canvas::shrinkToFit);
}

float Canvas::scaleFactor() const {
  // Both reference sizes must be positive, since they are divisors below and their ratios go into
  // a logarithm.
  if (referenceWidth <= 0.0f || referenceHeight <= 0.0f || isWorldSpace()) {
    return 1.0f;
  }
  // Blending in log space keeps a screen twice as wide and half as high at factor 1 for match 0.5.
  const Screen& screen = Screen::Of(world());
  if (shrinkToFit) {
    return std::min(static_cast<float>(screen.width()) / referenceWidth,
                    static_cast<float>(screen.height()) / referenceHeight);
  }
  // For a 1920x1080 reference on a 3840x1080 screen the logs are 1 and 0; match 0.5 blends them to
  // 0.5, and 2^0.5 gives a factor of about 1.41.
  const float byWidth = std::log2(static_cast<float>(screen.width()) / referenceWidth);
  const float byHeight = std::log2(static_cast<float>(screen.height()) / referenceHeight);
  return std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
}

}  // namespace engine
