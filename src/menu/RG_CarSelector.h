#pragma once
// A browse-only car viewer: its children are the cars; left and right step through them with
// wrap-around, nothing is bought or selected.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/UiActionTarget.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace vorn {

class RG_CarSelector final : public engine::Component, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);

  std::vector<engine::Handle<engine::GameObject>> carList;
  int index = 0;
  int currentSelectedPly = -1;

  void ToggleLeft();
  void ToggleRight();
  bool RunUiAction(std::string_view action, std::string_view argument) override;
  void OnStart() override;

 private:
  void Show(int i, bool active);
};

}  // namespace vorn
