/*
 * Steps through a list of texts and tells the bound value operations about each change. Clicks,
 * polled keys and UI actions all end in PreviousClick or ForwardClick, which move the index, run
 * the operations, update the label, play the animation and store the index, in that order. Derived
 * classes supply the operations, the forward wrap target and the storage.
 */
#include "menu/OptionSelector.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

namespace vorn {

std::string OptionSelector::currentElement() const {
  if (index < 0 || index >= static_cast<int>(elements.size())) return {};
  return elements[static_cast<size_t>(index)];
}

void OptionSelector::FindParts() {
  // Parts that are already set are kept; the search fills in only the empty handles.
  if (!selectorAnimator) selectorAnimator = engine::Handle<engine::Animator>(gameObject().GetComponent<engine::Animator>());
  if (!label) {
    if (engine::Transform* child = transform().Find("Text")) {
      label = engine::Handle<engine::Text>(child->gameObject().GetComponent<engine::Text>());
    }
  }
  if (!labeHelper) {
    if (engine::Transform* child = transform().Find("Text Helper")) {
      labeHelper = engine::Handle<engine::Text>(child->gameObject().GetComponent<engine::Text>());
    }
  }
}

void OptionSelector::ShowElement(int i) {
  engine::Text* text = label.Get();
  if (!text || i < 0 || i >= static_cast<int>(elements.size())) return;
  text->text = elements[static_cast<size_t>(i)];
}

// An unknown operation is logged and the rest of the list still runs.
void OptionSelector::RaiseValueChanged() {
  for (const std::string& operation : onValueChanged) {
    if (!RunValueOperation(operation)) {
      engine::Log::Warning("The option selector \"" + name() + "\" has no value operation \"" + operation + "\".");
    }
  }
}

void OptionSelector::StartCommon() {
  // The operations run before the selector may be disabled.
  if (invokeEventAtStart) RaiseValueChanged();
  if (disableAtStart) SetEnabled(false);
}

void OptionSelector::PreviousClick() {
  if (elements.empty()) return;
  // The helper must take the outgoing text now, before ShowElement overwrites the label.
  if (engine::Text* helper = labeHelper.Get(); helper && label) helper->text = label.Get()->text;
  // Wraps backwards: with three elements, index 0 becomes 3 here and 2 after the decrement. An
  // index beyond the list also lands on the last element.
  if (index <= 0 || index > static_cast<int>(elements.size())) index = static_cast<int>(elements.size());
  index -= 1;
  RaiseValueChanged();
  ShowElement(index);
  if (engine::Animator* animator = selectorAnimator.Get()) animator->Play("Previous");
  StoreIndex();
}

void OptionSelector::ForwardClick() {
  if (elements.empty()) return;
  if (engine::Text* helper = labeHelper.Get(); helper && label) helper->text = label.Get()->text;
  if (index + 1 >= static_cast<int>(elements.size()) || index < 0) {
    index = ForwardWrapIndex();
  } else {
    index += 1;
  }
  RaiseValueChanged();
  ShowElement(index);
  if (engine::Animator* animator = selectorAnimator.Get()) animator->Play("Forward");
  StoreIndex();
}

void OptionSelector::OnFrame() {
  const engine::Input& input = engine::Input::Of(world());
  // Key value 0 means that nothing is bound.
  const auto down = [&input](int key) { return key != 0 && input.GetKeyDown(static_cast<engine::KeyCode>(key)); };
  if (down(previousKey)) PreviousClick();
  if (down(forwardKey)) ForwardClick();
  if (useGamepadButtons) {
    if (down(previousButton)) {
      // If both gamepad buttons go down in one frame, previous wins.
      PreviousClick();
    } else if (down(forwardButton)) {
      ForwardClick();
    }
  }
}

bool OptionSelector::RunUiAction(std::string_view action, std::string_view /*argument*/) {
  if (action == "PreviousClick") {
    PreviousClick();
    return true;
  }
  if (action == "ForwardClick") {
    ForwardClick();
    return true;
  }
  // Any other action is tried as a value operation, so a button can run one without moving the
  // index.
  return RunValueOperation(action);
}

}  // namespace vorn
