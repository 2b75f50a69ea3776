#pragma once
// Keeps an icon a fixed gap to the left of a text label whose width changes with its text (a
// money or lap counter with a symbol in front).

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class AdjustText : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnFrame() override;

  engine::Handle<engine::Text> textComponent;
  engine::Handle<engine::RectTransform> imageRectTransform;
  /// Gap between the icon's right edge and the text's left edge, UI units.
  float spacing = 10.0f;
};

}  // namespace vorn
