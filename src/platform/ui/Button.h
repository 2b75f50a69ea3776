#pragma once
// A retained button: clicking it (pointer, keyboard submit, or a scripted click at its object
// path) runs its onClick listeners in the order added. Its label is the first Text at or below it.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class ComponentRegistry;

class Button final : public Selectable {
 public:
  static void Register(ComponentRegistry& registry);

  UiEvent<> onClick;

  /// Runs the listeners when interactable; false (nothing run) otherwise.
  bool Click();
  /// The text of the first Text at or below the button ("" when none).
  std::string label() const;

  void OnPointerClick(Vector2) override { Click(); }
  void OnSubmit() override { Click(); }
  void Paint(UiPaintContext& context) override;
};

}  // namespace engine
