#pragma once
// The menu's input module without the pointer: the retained UI of a scene that has one enabled
// is driven by the keys only. Each frame the selected widget gets the update event; then, when
// the event system sends navigation events and the update was not used, a move (arrow keys),
// and if no arrow was pressed, a submit (Return, Space) or a cancel (Escape). Pointer presses and
// touches do not reach the retained widgets (the immediate-mode windows keep their own).

#include "platform/ui/BaseInputModule.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class IgnoreMouseInputs final : public engine::BaseInputModule {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void Process(engine::EventSystem& events) override;
  bool processesPointer() const override { return false; }
};

}  // namespace vorn
