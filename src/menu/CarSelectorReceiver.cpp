/*
 * Reads the saved car index once at start, takes the object's children in order as the car list,
 * hides them and shows the one at that index.
 */
#include "menu/CarSelectorReceiver.h"

#include "profile/ProfileKeys.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/ProfileStore.h"

namespace vorn {

void CarSelectorReceiver::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<CarSelectorReceiver>("CarSelectorReceiver");
}

void CarSelectorReceiver::OnStart() {
  index = engine::ProfileStore::Default().GetInt(ProfileKeys::kCarSelected);
  carList.clear();
  for (engine::Transform* child : transform().children()) carList.emplace_back(&child->gameObject());
  for (const auto& car : carList) {
    if (engine::GameObject* o = car.Get()) o->SetActive(false);
  }
  // An index outside the list, or an object without children, leaves no car shown.
  if (index >= 0 && index < static_cast<int>(carList.size())) {
    if (engine::GameObject* o = carList[static_cast<size_t>(index)].Get()) o->SetActive(true);
  }
}

}  // namespace vorn
