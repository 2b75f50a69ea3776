/*
 * Runs a text field that edits its string in place while focused. Activation sets the focus,
 * OnFrame then applies typing and Backspace, and a press outside or Return ends the edit through
 * DeactivateInputField. Listeners hear of a changed text before they hear that the edit ended.
 * Painting reads the same text and focus state.
 */
#include "platform/ui/InputField.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiService.h"
#include "platform/ui/detail/GuiContext.h"
#include "platform/ui/detail/UiBackend.h"

namespace engine {
namespace {
// Counts the bytes that start a character, skipping UTF-8 continuation bytes (binary 10xxxxxx).
// "é" is C3 A9, so only C3 counts and the length is 1.
size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (char c : text) {
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  return count;
}
}  // namespace

void InputField::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<InputField>("InputField")
      .Field("interactable", static_cast<bool InputField::*>(&InputField::interactable))
      .Field("text", &InputField::text)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("fontSize", &InputField::fontSize)
      .Field("textColor", &InputField::textColor);
}

void InputField::ActivateInputField() {
  // An already focused field keeps its original focusedFrame_.
  if (!IsInteractable() || focused_) {
    return;
  }
  focused_ = true;
  focusedFrame_ = world().CurrentFrameNumber();
}

void InputField::DeactivateInputField() {
  if (!focused_) {
    return;
  }
  // Cleared before the event, so a listener that calls this again returns at once, and one that
  // reactivates the field keeps its focus.
  focused_ = false;
  onEndEdit.Invoke(text);
}

// Drops the focus without running onEndEdit, unlike DeactivateInputField.
void InputField::OnDisable() { focused_ = false; }

void InputField::OnFrame() {
  if (!focused_) {
    return;
  }
  const Input& input = Input::Of(world());
  // A press outside ends the edit.
  const UiPointer pointer = ReadPointer(input, {});
  // Checked before typing is read, so text arriving in the same frame as an outside press is not
  // added.
  if (pointer.pressed && !ScreenRect().Contains(pointer.position)) {
    DeactivateInputField();
    return;
  }
  const std::string before = text;
  for (char c : input.inputString()) {
    const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    if (c != '\n' && c != '\r' &&
        (characterLimit <= 0 || continuation || Utf8Length(text) < static_cast<size_t>(characterLimit))) {
      text.push_back(c);
    }
  }
  // Bytes come off the end until a character's first byte is removed: for "é", A9 goes, then C3,
  // and the loop stops.
  if (input.GetKeyDown(KeyCode::Backspace)) {
    while (!text.empty()) {
      const auto byte = static_cast<unsigned char>(text.back());
      text.pop_back();
      if ((byte & 0xC0) != 0x80) {
        break;
      }
    }
  }
  // Compares the frame's net result, so listeners run at most once per frame here, and not when
  // typing and Backspace cancel out.
  if (text != before) {
    onValueChanged.Invoke(text);
  }
  // The Return press that focused the field through OnSubmit may still read as down in that frame;
  // the frame check keeps it from ending the edit immediately.
  if (input.GetKeyDown(KeyCode::Return) && world().CurrentFrameNumber() != focusedFrame_) {
    DeactivateInputField();
  }
}

void InputField::Paint(UiPaintContext& context) {
  const Rect& r = context.screenRect;
  if (context.backend) {
    context.backend->FillRect(r, {0.05f, 0.05f, 0.06f, 0.9f * context.alpha});
    context.backend->OutlineRect(r, focused_ ? Color{1.0f, 1.0f, 0.0f, context.alpha} : Color{0.6f, 0.6f, 0.6f, context.alpha});
    UiTextLook look;
    look.fontPath = "Fonts/DejaVuSans.ttf";
    look.pixelSize = static_cast<float>(fontSize);
    look.color = {textColor.r, textColor.g, textColor.b, textColor.a * context.alpha};
    const float lineHeight = Font::Get(look.fontPath).LineHeight(look.pixelSize);
    context.backend->DrawText({r.x + 4.0f, r.y + (r.height - lineHeight) * 0.5f}, text, look);
  }
  // Runs without a backend too, with 1 for a focused field and 0 otherwise.
  context.service->Record("InputField", text, r, context.objectPath, focused_ ? 1.0f : 0.0f);
}

}  // namespace engine
