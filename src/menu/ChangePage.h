#pragma once
// A keyboard page switcher: each release of `keycode` shows the next of three pages (two with
// `switchPage`), selecting that page's top button for keyboard and gamepad navigation.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace vorn {

class ChangePage final : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<engine::GameObject> block1, block1TopButton;
  std::vector<engine::Handle<engine::GameObject>> page1Content;
  engine::Handle<engine::GameObject> block2, block2TopButton;
  std::vector<engine::Handle<engine::GameObject>> page2Content;
  engine::Handle<engine::GameObject> block3, block3TopButton;
  std::vector<engine::Handle<engine::GameObject>> page3Content;
  /// engine::KeyCode value.
  int keycode = 0;
  bool enableSelection = true;
  bool switchPage = false;
  int currentActive = 1;

  /// Shows page p (1..3).
  void ShowPage(int p);
  void OnFrame() override;
};

}  // namespace vorn
