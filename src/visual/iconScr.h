#pragma once
// Keeps an icon at a fixed distance from the right end of a text rectangle (100 UI units in from
// the rectangle's width), so it follows the rectangle when the layout resizes it.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/RectTransform.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class iconScr : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnFrame() override;

  engine::Handle<engine::RectTransform> textRectTransform;
  engine::Handle<engine::RectTransform> iconRectTransform;

  static constexpr float kInsetFromWidth = 100.0f;  // UI units
};

}  // namespace vorn
