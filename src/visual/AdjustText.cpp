#include "visual/AdjustText.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

void AdjustText::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<AdjustText>("AdjustText")
      .Field("textComponent", &AdjustText::textComponent)
      .Field("imageRectTransform", &AdjustText::imageRectTransform)
      .Field("spacing", &AdjustText::spacing);
}

void AdjustText::OnFrame() {
  engine::Text* text = textComponent.Get();
  engine::RectTransform* icon = imageRectTransform.Get();
  if (!text || !icon) {
    return;
  }
  const engine::RectTransform* textRect = text->rectTransform();
  const float pivotX = textRect ? textRect->pivot.x : 0.5f;
  // The text's left edge lies pivot x of its rendered width left of its own origin.
  const float x = -(text->preferredWidth() * pivotX + icon->sizeDelta.x * 0.5f + spacing);
  icon->SetAnchoredPosition({x, icon->anchoredPosition().y});
}

}  // namespace vorn
