#pragma once
// Cycles the race's on-screen control layouts with the N key: each release of N shows layout
// `index` on the player's car (mobile control type) and moves `index` to the next one, wrapping to
// the first after the last.

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class ChangeMobileInput : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// The next layout to select.
  int index = 0;

  /// Shows layout `layout` on the player's car, when it has controls.
  void SelectLayout(int layout);

  void OnFrame() override;
};

}  // namespace vorn
