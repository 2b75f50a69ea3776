#include "menu/TrackSlotManager.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/setup/VornSlotDetail.h"

namespace vorn {

void TrackDetail::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<TrackDetail>("TrackDetail")
      .Field("logo", &TrackDetail::logo)
      .Field("name", &TrackDetail::name)
      .Field("sceneName", &TrackDetail::sceneName);
}

void TrackSlotManager::Register(engine::ComponentRegistry& registry) {
  TrackDetail::Register(registry);
  auto type = registry.RegisterComponent<TrackSlotManager>("TrackSlotManager");
  RegisterSlotFields<TrackSlotManager>(type);
  type.Field("disableMeAtStart", &TrackSlotManager::disableMeAtStart).Field("tracks", &TrackSlotManager::tracks);
}

void TrackSlotManager::OnStart() {
  InitSlots(static_cast<int>(tracks.size()));
  PopulateSlots();
  if (disableMeAtStart || ChampionShipSystem::Instance(world())) gameObject().SetActive(false);
}

void TrackSlotManager::PopulateSlots() {
  for (size_t i = 0; i < tracks.size() && i < slots.size(); ++i) {
    VornSlotDetail* slot = slots[i].Get();
    if (!slot) continue;
    if (VornSlotComponent* name = slot->GetSlotComponent("trackname")) name->SetText(tracks[i].name);
    if (VornSlotComponent* logo = slot->GetSlotComponent("logo")) logo->SetImage(tracks[i].logo);
    if (auto* button = slot->gameObject().GetComponent<engine::Button>()) {
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([handle = engine::Handle<TrackSlotManager>(this), scene = tracks[i].sceneName] {
        if (TrackSlotManager* self = handle.Get()) self->SetTrackToRace(scene);
      });
    }
  }
}

void TrackSlotManager::SetTrackToRace(const std::string& sceneName) {
  if (VornLevelLoadVariables* settings = VornLevelLoadVariables::Instance(world())) settings->trackToRace = sceneName;
}

}  // namespace vorn
