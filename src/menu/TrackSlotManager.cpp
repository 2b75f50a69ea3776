/*
 * Offers the configured tracks as slots and records the clicked scene as the one to race. OnStart
 * fills the slots and marks the track named in the profile. A click runs SetTrackToRace, which
 * hands the scene to the menu manager or, without one, to the level-load settings, then stores the
 * name and refreshes the mark from it. RaceType's track buttons write the same profile key.
 */
#include "menu/TrackSlotManager.h"

#include "menu/MenuManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/store/ProfileStore.h"
#include "profile/ProfileKeys.h"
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
      .Field("sceneName", &TrackDetail::sceneName)
      .Field("info", &TrackDetail::info);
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
  MarkStoredTrack();
  // The championship system is kept for the whole run once built: only a championship being
  // raced hands the track choice to it (returning to the menu ends one).
  if (disableMeAtStart || (ChampionShipSystem::Instance(world()) && ChampionShipSystem::currentChampionShip)) {
    // Done last, so the slots are already filled if the object is activated later.
    gameObject().SetActive(false);
  }
}

void TrackSlotManager::MarkStoredTrack() {
  const std::string stored = engine::ProfileStore::Default().GetString(ProfileKeys::kRaceTrackName);
  int chosen = -1;
  for (size_t i = 0; i < tracks.size(); ++i) {
    // There is no early exit, so the last of several tracks with the same scene is marked. Without
    // a match chosen stays -1.
    if (tracks[i].sceneName == stored) chosen = static_cast<int>(i);
  }
  MarkChosen(chosen);
}

void TrackSlotManager::PopulateSlots() {
  // Slot i belongs to track i, and the shorter list ends the loop.
  for (size_t i = 0; i < tracks.size() && i < slots.size(); ++i) {
    VornSlotDetail* slot = slots[i].Get();
    if (!slot) continue;
    if (VornSlotComponent* name = slot->GetSlotComponent("trackname")) name->SetText(tracks[i].name);
    if (VornSlotComponent* logo = slot->GetSlotComponent("logo")) logo->SetImage(tracks[i].logo);
    if (VornSlotComponent* facts = slot->GetSlotComponent("facts")) facts->SetText(tracks[i].info);
    if (auto* button = slot->gameObject().GetComponent<engine::Button>()) {
      // Filling the slots again must not leave two handlers on one button.
      button->onClick.RemoveAllListeners();
      // The handler holds its own copy of the scene name, so it does not depend on the tracks list
      // staying unchanged.
      button->onClick.AddListener([handle = engine::Handle<TrackSlotManager>(this), scene = tracks[i].sceneName] {
        if (TrackSlotManager* self = handle.Get()) self->SetTrackToRace(scene);
      });
    }
  }
  FitSlotTexts();
}

void TrackSlotManager::SetTrackToRace(const std::string& sceneName) {
  if (MenuManager* manager = MenuManager::Instance(world())) {
    manager->SetTrack(sceneName);  // a single race: no championship
  } else {
    // Without a menu manager the championship is dropped here, since a track picked this way is
    // for a single race.
    ChampionShipSystem::currentChampionShip.reset();
    if (VornLevelLoadVariables* settings = VornLevelLoadVariables::Instance(world())) settings->trackToRace = sceneName;
  }
  // Must come before MarkStoredTrack, which reads the name back from the profile; the other way
  // round the mark would stay on the previous track.
  engine::ProfileStore::Default().SetString(ProfileKeys::kRaceTrackName, sceneName);
  MarkStoredTrack();
}

}  // namespace vorn
