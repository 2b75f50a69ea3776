#pragma once
// What the two left/right option selectors share: a label showing one text of a list, previous
// and next buttons (and keys), and the value handlers the scene binds to a change. A handler is
// the name of one of the selector's value operations ("SetLaps", "SetQuality", ...); handlers
// run after the index changed and before the label shows the new element.

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/UiActionTarget.h"

namespace engine {
class Animator;
class ComponentRegistry;
class Text;
}  // namespace engine

namespace vorn {

class OptionSelector : public engine::Component, public engine::UiActionTarget {
 public:
  /// engine::KeyCode values.
  int previousKey = 0;
  int forwardKey = 0;
  bool useGamepadButtons = true;
  int previousButton = 0;
  int forwardButton = 0;
  int index = 0;
  int defaultIndex = 0;
  bool invokeEventAtStart = false;
  /// Stops the per-frame key polling from the start (the buttons still work).
  bool disableAtStart = true;
  std::vector<std::string> elements;
  /// Value operations run on every change, in order.
  std::vector<std::string> onValueChanged;
  engine::Handle<engine::Text> label;
  engine::Handle<engine::Text> labeHelper;
  engine::Handle<engine::Animator> selectorAnimator;

  void PreviousClick();
  void ForwardClick();
  /// The element on show ("" when the list is empty).
  std::string currentElement() const;

  bool RunUiAction(std::string_view action, std::string_view argument) override;
  void OnFrame() override;

 protected:
  template <typename Derived, typename Builder>
  static void RegisterCommonFields(Builder& type);
  /// Runs one value operation; false when the selector has none of that name.
  virtual bool RunValueOperation(std::string_view operation) = 0;
  /// Where the forward step goes after the last element.
  virtual int ForwardWrapIndex() const = 0;
  /// Writes "Index" after a click (with a save for the device-settings selector).
  virtual void StoreIndex() = 0;
  void FindParts();
  void ShowElement(int i);
  void RaiseValueChanged();
  void StartCommon();
};

template <typename Derived, typename Builder>
void OptionSelector::RegisterCommonFields(Builder& type) {
  // The builder takes members of the registered type itself.
  const auto own = [](auto OptionSelector::*member) {
    using Member = std::remove_reference_t<decltype(std::declval<OptionSelector&>().*member)>;
    return static_cast<Member Derived::*>(member);
  };
  type.Field("previousKey", own(&OptionSelector::previousKey))
      .Field("forwardKey", own(&OptionSelector::forwardKey))
      .Field("useGamepadButtons", own(&OptionSelector::useGamepadButtons))
      .Field("previousButton", own(&OptionSelector::previousButton))
      .Field("forwardButton", own(&OptionSelector::forwardButton))
      .Field("index", own(&OptionSelector::index))
      .Field("defaultIndex", own(&OptionSelector::defaultIndex))
      .Field("invokeEventAtStart", own(&OptionSelector::invokeEventAtStart))
      .Field("disableAtStart", own(&OptionSelector::disableAtStart))
      .Field("elements", own(&OptionSelector::elements))
      .Field("onValueChanged", own(&OptionSelector::onValueChanged))
      .Field("label", own(&OptionSelector::label))
      .Field("labeHelper", own(&OptionSelector::labeHelper))
      .Field("selectorAnimator", own(&OptionSelector::selectorAnimator));
}

}  // namespace vorn
