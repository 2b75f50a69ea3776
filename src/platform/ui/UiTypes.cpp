/*
 * Registers the GUI skin types first and then the retained UI components, passing one registry to
 * the registration function of each type.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GuiStyle.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LoadingScreen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace engine {

// The registry is only borrowed for the call. A new UI component needs its own line in this list,
// because nothing here discovers types by itself.
void RegisterUiTypes(ComponentRegistry& registry) {
  RegisterGuiStyleTypes(registry);
  RectTransform::Register(registry);
  Canvas::Register(registry);
  CanvasGroup::Register(registry);
  Text::Register(registry);
  Image::Register(registry);
  Button::Register(registry);
  Slider::Register(registry);
  Scrollbar::Register(registry);
  InputField::Register(registry);
  Animator::Register(registry);
  EventSystem::Register(registry);
  LoadingScreen::Register(registry);
}

}  // namespace engine
