/*
 * Shows one child object at a time and steps through them in a ring. OnStart fills carList from
 * the children, hides them and shows the one at index. From then on each toggle hides the car at
 * index, moves index and shows the new car, so changing index from elsewhere would leave the old
 * car visible.
 */
#include "menu/RG_CarSelector.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace vorn {

void RG_CarSelector::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<RG_CarSelector>("RG_CarSelector").Field("index", &RG_CarSelector::index);
}

void RG_CarSelector::Show(int i, bool active) {
  if (i < 0 || i >= static_cast<int>(carList.size())) return;
  if (engine::GameObject* car = carList[static_cast<size_t>(i)].Get()) car->SetActive(active);
}

void RG_CarSelector::OnStart() {
  carList.clear();
  for (engine::Transform* child : transform().children()) carList.emplace_back(&child->gameObject());
  for (int i = 0; i < static_cast<int>(carList.size()); ++i) Show(i, false);
  // An index outside the list falls back to 0; without children Show rejects 0 as well.
  if (index < 0 || index >= static_cast<int>(carList.size())) index = 0;
  Show(index, true);
  world().time().SetTargetFrameRate(60);
}

void RG_CarSelector::ToggleLeft() {
  if (carList.empty()) return;
  Show(index, false);
  // With 4 cars, index 0 steps to 3.
  index = index - 1 < 0 ? static_cast<int>(carList.size()) - 1 : index - 1;
  Show(index, true);
}

void RG_CarSelector::ToggleRight() {
  if (carList.empty()) return;
  Show(index, false);
  index = index + 1 >= static_cast<int>(carList.size()) ? 0 : index + 1;
  Show(index, true);
}

bool RG_CarSelector::RunUiAction(std::string_view action, std::string_view /*argument*/) {
  if (action == "ToggleLeft") {
    ToggleLeft();
  } else if (action == "ToggleRight") {
    ToggleRight();
  } else {
    return false;
  }
  return true;
}

}  // namespace vorn
