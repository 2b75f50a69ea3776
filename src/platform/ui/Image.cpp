/*
 * Draws a tinted picture or plain rectangle, cutting the screen rectangle and the texture part by
 * the same fraction so a partly filled picture is cropped, not squeezed. It then records the
 * element with the UI service, whether or not anything was drawn.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/ui/UiService.h"
#include "platform/ui/detail/UiBackend.h"

namespace engine {

void Image::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<Image>("Image")
      .Field("sprite", &Image::sprite)
      .Field("uvRect", &Image::uvRect)
      .Field("color", &Image::color)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount);
}

void Image::Paint(UiPaintContext& context) {
  Rect shown = context.screenRect;
  Rect uv = uvRect;
  // Out-of-range values are limited here, so 1.5 fills the whole picture and -0.2 draws nothing.
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (type == ImageType::Filled) {
    if (fillMethod == FillMethod::Horizontal) {
      shown.width *= fill;
      uv.width *= fill;
    } else {
      // Filled from the bottom: keep the lower part (the screen's y grows downwards).
      shown.y += shown.height * (1.0f - fill);
      // Must follow the shift of y, which needs the full height. With y 50, height 100 and fill
      // 0.25, y becomes 125 and the height 25; the uv rectangle goes from 0..1 to 0.75..1.
      shown.height *= fill;
      uv.y += uv.height * (1.0f - fill);
      uv.height *= fill;
    }
  }
  if (context.backend && shown.width > 0.0f && shown.height > 0.0f) {
    const Color tint{color.r, color.g, color.b, color.a * context.alpha};
    if (sprite.empty()) {
      context.backend->FillRect(shown, tint);
    } else {
      context.backend->DrawImage(shown, sprite, uv, tint);
    }
  }
  // Reports the full rectangle, not the filled part; the fraction goes in the last argument.
  context.service->Record("Image", sprite.path, context.screenRect, context.objectPath,
                          type == ImageType::Filled ? fill : 1.0f);
}

}  // namespace engine
