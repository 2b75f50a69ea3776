#pragma once
// A retained text field. A click (or a scripted click at its path) focuses it; while focused it
// takes typed text and Backspace; Return, or a press elsewhere, ends the edit and runs onEndEdit.

#include <string>

#include "platform/math/Color.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class ComponentRegistry;

class InputField final : public Selectable {
 public:
  static void Register(ComponentRegistry& registry);

  std::string text;
  /// 0 means no limit; characters, not bytes.
  int characterLimit = 0;
  int fontSize = 14;
  Color textColor = Color::White();
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  /// Ends the edit (runs onEndEdit) when focused.
  void DeactivateInputField();

  void OnPointerClick(Vector2) override { ActivateInputField(); }
  bool OnUpdateSelected() override { return focused_; }
  void OnSubmit() override { focused_ ? DeactivateInputField() : ActivateInputField(); }
  void OnFrame() override;
  void OnDisable() override;
  void Paint(UiPaintContext& context) override;

 private:
  bool focused_ = false;
  uint64_t focusedFrame_ = 0;  ///< the frame the field was focused in (its typing starts after)
};

}  // namespace engine
