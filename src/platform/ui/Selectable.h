#pragma once
// Base of the retained widgets a player can use: buttons, sliders, scroll bars, input fields.
// The UI service hands them pointer clicks and drags; the EventSystem moves the keyboard
// selection between them and submits the selected one.

#include "platform/math/Vector2.h"
#include "platform/ui/UiElement.h"

namespace engine {

class Selectable : public UiElement {
 public:
  bool interactable = true;

  /// Interactable, active and enabled, and no CanvasGroup above forbids it.
  bool IsInteractable() const;

  /// A press and release inside the widget (UI pixels, origin top left).
  virtual void OnPointerClick(Vector2 /*point*/) {}
  /// The pointer is held after a press that began inside the widget.
  virtual void OnPointerDrag(Vector2 /*point*/) {}
  /// Every frame while selected, before any navigation: true when the widget used the frame's
  /// keys itself (a focused text field typing), so no move, submit or cancel follows.
  virtual bool OnUpdateSelected() { return false; }
  /// Return or Space while selected.
  virtual void OnSubmit() {}
  /// Escape while selected.
  virtual void OnCancel() {}
  /// Left (-1) or right (+1) arrow while selected.
  virtual void OnMoveHorizontal(int /*direction*/) {}
};

}  // namespace engine
