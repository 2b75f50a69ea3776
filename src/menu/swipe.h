#pragma once
// A snapping horizontal carousel: its children are the items, a scrollbar scrolls them, the item
// nearest the scroll position grows and takes the selected colour, the others shrink. A button
// named after an item slides the carousel to it.

#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/UiActionTarget.h"

namespace engine {
class Button;
class ComponentRegistry;
class GameObject;
class Scrollbar;
}  // namespace engine

namespace vorn {

class swipe final : public engine::Component, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Element 0 unselected, element 1 selected.
  std::vector<engine::Color> colors;
  engine::Handle<engine::Scrollbar> scrollbar;
  /// Object whose children are the item images.
  engine::Handle<engine::GameObject> imageContent;
  float scroll_pos = 0.0f;
  std::vector<float> pos;
  bool runIt = false;
  float time = 0.0f;
  engine::Handle<engine::Button> takeTheBtn;
  int btnNumber = 0;

  /// Item positions along the scrollbar for n items: i / (n - 1); one item sits at 0.
  static std::vector<float> ItemPositions(int n);
  /// The item whose position lies within half a step of the scroll position (-1 for none).
  static int NearestItem(const std::vector<float>& positions, float scrollPosition);
  /// The item selected now (-1 when the carousel is empty).
  int selectedItem() const { return selected_; }

  void WhichBtnClicked(engine::Button& button);
  bool RunUiAction(std::string_view action, std::string_view argument) override;
  void OnFrame() override;

 private:
  int selected_ = -1;
};

}  // namespace vorn
