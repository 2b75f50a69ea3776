#pragma once
// The root of a retained UI: every element below a canvas is drawn while the canvas is enabled,
// in child order (later children over earlier ones). Screen-space canvases cover the screen;
// with a reference resolution the canvas scales so layouts made for one screen read the same
// on phone and desktop sizes.

#include <string_view>

#include "platform/scene/Component.h"

namespace engine {

class ComponentRegistry;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  /// Canvases with a higher order draw over lower ones.
  int sortingOrder = 0;
  /// Pixels the layout was made for; 0 draws at one canvas pixel per screen pixel.
  float referenceWidth = 0.0f;
  float referenceHeight = 0.0f;
  /// 0 scales by width, 1 by height, between: a logarithmic blend.
  float matchWidthOrHeight = 0.5f;
  /// The whole reference area fits on the screen: the scale is the smaller of width / reference
  /// width and height / reference height, so a window narrower than the layout's shape shrinks it
  /// instead of pushing its corners into each other. matchWidthOrHeight is then not used.
  bool shrinkToFit = false;

  bool isWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
  /// Screen pixels per canvas pixel.
  float scaleFactor() const;
};

}  // namespace engine
