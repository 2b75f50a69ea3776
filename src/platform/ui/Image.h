#pragma once
// A picture of the retained UI: a texture, or a part of one, tinted; optionally only partly
// filled (progress bars, gauges).

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/ui/TextureRef.h"
#include "platform/ui/UiElement.h"

namespace engine {

class ComponentRegistry;

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1 };

class Image final : public UiElement {
 public:
  static void Register(ComponentRegistry& registry);

  /// The picture; empty draws a plain rectangle in `color`.
  TextureRef sprite;
  /// The part of the texture shown (0..1, origin top left): a texture cut into pictures.
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  Color color = Color::White();
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Filled images: the shown part, [0, 1], from the left (horizontal) or the bottom (vertical).
  float fillAmount = 1.0f;

  void Paint(UiPaintContext& context) override;
};

}  // namespace engine
