/*
 * Gates clicks on interactability and paints the button. Pointer clicks and submits both end in
 * Click, while each paint also records the label, rectangle, object path and state with the UI
 * service.
 */
#include "platform/ui/Button.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "platform/ui/detail/UiBackend.h"

namespace engine {

void Button::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<Button>("Button").Field("interactable", static_cast<bool Button::*>(&Button::interactable));
}

bool Button::Click() {
  if (!IsInteractable()) {
    return false;
  }
  onClick.Invoke();
  return true;
}

std::string Button::label() const {
  const Text* text = gameObject().GetComponentInChildren<Text>();
  return text ? text->text : std::string();
}

void Button::Paint(UiPaintContext& context) {
  // A button without its own picture still shows where it is.
  if (context.backend && !gameObject().GetComponent<Image>()) {
    // The fallback fill is darker when the button is locked, and group fading scales its opacity:
    // at alpha 0.5 it is 0.475.
    const float shade = IsInteractable() ? 0.32f : 0.18f;
    context.backend->FillRect(context.screenRect, {shade, shade, shade + 0.04f, 0.95f * context.alpha});
  }
  const Text* text = gameObject().GetComponentInChildren<Text>();  // as label(), without a copy
  // Recorded even when an Image replaces the fill; the last value is 1 for interactable, 0 for
  // locked.
  context.service->Record("Button", text ? std::string_view(text->text) : std::string_view(), context.screenRect,
                          context.objectPath, IsInteractable() ? 1.0f : 0.0f);
}

}  // namespace engine
