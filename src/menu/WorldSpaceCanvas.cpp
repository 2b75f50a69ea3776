/*
 * Shows the name tag of the selected car and hides the others. OnStart schedules the building of
 * the car list from this object's children; from then on each frame compares the stored selection
 * with every car's position in that list.
 */
#include "menu/WorldSpaceCanvas.h"

#include "menu/FloatingText.h"
#include "profile/ProfileKeys.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/ProfileStore.h"

namespace vorn {

void WorldSpaceCanvas::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<WorldSpaceCanvas>("WorldSpaceCanvas").Field("index", &WorldSpaceCanvas::index);
}

void WorldSpaceCanvas::OnStart() {
  index = engine::ProfileStore::Default().GetInt(ProfileKeys::kCarSelected);
  // The delayed call holds a handle instead of a bare pointer, so it does nothing if this
  // component is gone by then.
  Invoke([handle = engine::Handle<WorldSpaceCanvas>(this)] {
    if (WorldSpaceCanvas* self = handle.Get()) self->InitializeCars();
  }, kListDelaySeconds);
}

void WorldSpaceCanvas::InitializeCars() { PopulateCarList(); }

void WorldSpaceCanvas::PopulateCarList() {
  carList.clear();
  // The position in the list is the car's number in the profile, so the order of the children must
  // match the numbering used for the selection.
  for (engine::Transform* child : transform().children()) carList.emplace_back(&child->gameObject());
  listBuilt_ = true;
}

void WorldSpaceCanvas::OnFrame() {
  if (listBuilt_) UpdateNametagStates();
}

void WorldSpaceCanvas::UpdateNametagStates() {
  const int selected = engine::ProfileStore::Default().GetInt(ProfileKeys::kCarSelected);
  // A stored number outside the list matches no car, and then every tag is switched off.
  for (size_t i = 0; i < carList.size(); ++i) {
    if (engine::GameObject* car = carList[i].Get()) SetNametagState(*car, static_cast<int>(i) == selected);
  }
}

void WorldSpaceCanvas::SetNametagState(engine::GameObject& car, bool enableNametag) {
  if (FloatingText* tag = car.GetComponentInChildren<FloatingText>(true)) {
    tag->EnableOrDisableNametag(enableNametag);
  } else {
    engine::Log::Warning("FloatingText component not found on car " + car.name());
  }
}

}  // namespace vorn
