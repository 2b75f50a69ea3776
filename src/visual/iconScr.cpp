/*
 * Each frame sets the icon's x to the text's current width less kInsetFromWidth and keeps its y,
 * so the icon follows as the text grows or shrinks; an empty handle leaves it unmoved.
 */
#include "visual/iconScr.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

void iconScr::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<iconScr>("iconScr")
      .Field("textRectTransform", &iconScr::textRectTransform)
      .Field("iconRectTransform", &iconScr::iconRectTransform);
}

void iconScr::OnFrame() {
  const engine::RectTransform* text = textRectTransform.Get();
  engine::RectTransform* icon = iconRectTransform.Get();
  if (!text || !icon) {
    return;
  }
  icon->SetAnchoredPosition({text->rect().width - kInsetFromWidth, icon->anchoredPosition().y});
}

}  // namespace vorn
