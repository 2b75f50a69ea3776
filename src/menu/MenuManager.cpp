/*
 * Holds the two volumes and moves them, along with the player's name, car and control type,
 * between the profile store and the level-load settings. Loading fills memory from the store,
 * edits to a volume, the name or the car mark it unsaved, and saving writes it back and clears the
 * mark. The mark is checked again after a scene load and on destruction, so pending edits reach
 * the store before a reload replaces them. Volumes go out to listeners through two static events,
 * while the sliders are updated silently.
 */
#include "menu/MenuManager.h"

#include <algorithm>

#include "profile/ProfileKeys.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Slider.h"
#include "race/car/VornCarSounds.h"
#include "race/control/VornStatistics.h"
#include "race/common/VornLevelLoadVariables.h"

namespace vorn {

void MenuManager::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<MenuManager>("MenuManager")
      .Field("dontDestroyOnLoad", &MenuManager::dontDestroyOnLoad)
      .Field("defaultLaps", &MenuManager::defaultLaps)
      .Field("teamSelectedByPlayer", &MenuManager::teamSelectedByPlayer)
      .Field("carChooseSceneName", &MenuManager::carChooseSceneName)
      .Field("mainMenuSceneName", &MenuManager::mainMenuSceneName)
      .Field("fxVolSlider", &MenuManager::fxVolSlider)
      .Field("musicVolSlider", &MenuManager::musicVolSlider);
}

MenuManager* MenuManager::Instance(engine::World& world) {
  // The search runs only while this world's handle is empty, and its find is kept for later calls.
  // The result is null when the world has no manager.
  engine::Handle<MenuManager>& kept = Kept(world);
  if (!kept) {
    kept = engine::Handle<MenuManager>(world.FindObjectOfType<MenuManager>());
  }
  return kept.Get();
}

VornLevelLoadVariables* MenuManager::Settings() const { return VornLevelLoadVariables::Instance(world()); }

void MenuManager::SetFXVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  // Compared after clamping, so asking for 1.2 when the volume is already 1 marks nothing. The OR
  // keeps an earlier pending change marked, and the event is raised even when the value stays the
  // same.
  unsaved_ = unsaved_ || volume != fxVolume_;
  fxVolume_ = volume;
  onAudioVolumeChanges.Invoke(fxVolume_);
}

void MenuManager::SetMusicVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  unsaved_ = unsaved_ || volume != musicVolume_;
  musicVolume_ = volume;
  onMusicVolumeChanges.Invoke(musicVolume_);
}

void MenuManager::OnCreate() {
  // The manager kept from an earlier visit stays the instance; the one a later visit brings goes
  // with its scene, or every visit would leave one more manager behind for the whole run.
  engine::Handle<MenuManager>& keptHandle = Kept(world());
  const MenuManager* kept = keptHandle.Get();
  // An earlier manager counts only if it is another object and is itself set to survive scene
  // loads. If it would go with its scene, this one may be kept instead.
  const bool keptSurvives = kept && kept != this && kept->gameObject().surviveSceneLoads();
  if (dontDestroyOnLoad && !keptSurvives) {
    world().DontDestroyOnLoad(gameObject());
  }
  LoadSettings();
  if (!keptHandle) {
    keptHandle = engine::Handle<MenuManager>(this);
  }
}

void MenuManager::OnEnable() {
  // The handler captures this, so its id is stored for OnDisable to remove it. A handler left
  // behind would call into a manager that is gone.
  sceneLoadedId_ = world().scenes().SceneLoaded.Add([this](const engine::SceneInfo& scene) { OnSceneLoaded(scene); });
}

void MenuManager::OnDisable() {
  world().scenes().SceneLoaded.Remove(sceneLoadedId_);
  sceneLoadedId_ = {};
}

void MenuManager::OnDestroy() {
  // A manager that goes with its scene while it holds changes keeps them for the next scene.
  if (unsaved_) {
    SaveSettings();
  }
}

void MenuManager::OnStart() {
  // LoadSettings raises an event only for a volume found in the store. Here both go out in any
  // case, so listeners also hear the default of 1 and those added since OnCreate catch up.
  onAudioVolumeChanges.Invoke(fxVolume_);
  onMusicVolumeChanges.Invoke(musicVolume_);
  UpdateSlidersValues();
}

void MenuManager::OnSceneLoaded(const engine::SceneInfo& /*scene*/) {
  // Reloading the stored settings would throw away what the player changed since the last save
  // (a volume dragged, a name typed): those changes are saved first.
  if (unsaved_) {
    SaveSettings();
  }
  // Loading comes before the steps below because it refreshes the volumes that the events, the
  // sliders and the cars are then given.
  LoadSettings();
  onAudioVolumeChanges.Invoke(fxVolume_);
  onMusicVolumeChanges.Invoke(musicVolume_);
  UpdateSlidersValues();
  ApplyEffectsVolumeToCars();
}

void MenuManager::ApplyEffectsVolumeToCars() {
  if (!VornStatistics::Instance(world())) {
    return;  // not a race scene
  }
  // Every car of the race, the player's included: the effects volume is the player's choice for
  // all the race's sounds, not only the opponents'.
  for (VornCarSounds* sounds : world().FindObjectsOfType<VornCarSounds>()) {
    sounds->masterVolume = fxVolume_;
  }
}

// A key missing from the store leaves the current value alone, so on a first run both volumes stay
// at 1. Control type and car are skipped when there are no level-load settings to receive them.
void MenuManager::LoadSettings() {
  engine::ProfileStore& store = engine::ProfileStore::Default();
  VornLevelLoadVariables* settings = Settings();
  if (settings && store.HasKey(ProfileKeys::kControl)) {
    settings->firstPlayerSettings.controlAsigments.mobileControlSelected = store.GetInt(ProfileKeys::kControl);
  }
  if (store.HasKey(ProfileKeys::kPlayerName)) {
    const std::string name = store.GetString(ProfileKeys::kPlayerName);
    // Without level-load settings the name goes under a second key, the one GetCurrentPlayerName
    // reads in the same situation.
    if (settings) {
      settings->firstPlayerSettings.SetPlayerName(name);
    } else {
      store.SetString(ProfileKeys::kSomeSaveName, name);
    }
  }
  if (settings && store.HasKey(ProfileKeys::kDefaultCar)) {
    settings->firstPlayerSettings.selectedCar = store.GetString(ProfileKeys::kDefaultCar);
  }
  if (store.HasKey(ProfileKeys::kFxVolume)) {
    // Stored values are bounded like those from the setters, so a stored 1.5 is taken as 1.
    fxVolume_ = std::clamp(store.GetFloat(ProfileKeys::kFxVolume), 0.0f, 1.0f);
    onAudioVolumeChanges.Invoke(fxVolume_);
  }
  if (store.HasKey(ProfileKeys::kMusicVolume)) {
    musicVolume_ = std::clamp(store.GetFloat(ProfileKeys::kMusicVolume), 0.0f, 1.0f);
    onMusicVolumeChanges.Invoke(musicVolume_);
  }
  // This drops the mark for any pending edit, so a caller that wants to keep edits must save
  // before loading, as OnSceneLoaded does.
  unsaved_ = false;
}

void MenuManager::SaveSettings() {
  engine::ProfileStore& store = engine::ProfileStore::Default();
  // Name, car and control type live in the level-load settings. When these are absent their keys
  // are left untouched, and only the volumes are written.
  if (const VornLevelLoadVariables* settings = Settings()) {
    store.SetInt(ProfileKeys::kControl, settings->firstPlayerSettings.controlAsigments.mobileControlSelected);
    store.SetString(ProfileKeys::kPlayerName, settings->firstPlayerSettings.playerName());
    store.SetString(ProfileKeys::kDefaultCar, settings->firstPlayerSettings.selectedCar);
  }
  store.SetFloat(ProfileKeys::kFxVolume, fxVolume_);
  store.SetFloat(ProfileKeys::kMusicVolume, musicVolume_);
  unsaved_ = false;
}

void MenuManager::UpdateSlidersValues() {
  if (engine::Slider* slider = fxVolSlider.Get()) {
    // A normal set would run the slider's value-changed listener, which leads back into
    // SetFXVolume and raises the volume event once more.
    slider->SetValueWithoutNotify(fxVolume_);
  }
  if (engine::Slider* slider = musicVolSlider.Get()) {
    slider->SetValueWithoutNotify(musicVolume_);
  }
}

// The second argument only words the error: "car choice" with an empty name logs "No car choice
// scene is set."
void MenuManager::LoadScene(const std::string& name, const char* what) {
  if (name.empty()) {
    engine::Log::Error(std::string("No ") + what + " scene is set.");
    return;
  }
  if (!world().scenes().LoadScene(name)) {
    engine::Log::Error("There is no scene named \"" + name + "\".");
  }
}

void MenuManager::GoToCarSelectionScene() { LoadScene(carChooseSceneName, "car choice"); }
void MenuManager::GoToMainMenuScene() { LoadScene(mainMenuSceneName, "main menu"); }

void MenuManager::LoadSelectedTrack() {
  const VornLevelLoadVariables* settings = Settings();
  // Absent settings are turned into an empty name, so they end in the same logged error as a track
  // that was not chosen.
  LoadScene(settings ? settings->trackToRace : std::string(), "track");
}

void MenuManager::SetTrack(const std::string& trackname) {
  // The championship is cleared even when there are no settings to write the track to. The track
  // is not among the values SaveSettings stores, so the unsaved mark stays as it is.
  ClearChampionship();
  if (VornLevelLoadVariables* settings = Settings()) {
    settings->trackToRace = trackname;
  }
}

void MenuManager::SetPlayerName(const std::string& name) {
  if (VornLevelLoadVariables* settings = Settings()) {
    settings->firstPlayerSettings.SetPlayerName(name);
  } else {
    engine::ProfileStore::Default().SetString(ProfileKeys::kSomeSaveName, name);
  }
  unsaved_ = true;
}

std::string MenuManager::GetCurrentPlayerName() const {
  if (const VornLevelLoadVariables* settings = Settings()) {
    return settings->firstPlayerSettings.playerName();
  }
  return engine::ProfileStore::Default().GetString(ProfileKeys::kSomeSaveName);
}

void MenuManager::SetSelectedCar(const std::string& carName) {
  if (VornLevelLoadVariables* settings = Settings()) {
    settings->firstPlayerSettings.selectedCar = carName;
    // Marked inside the branch, because without settings the car is not kept anywhere and there is
    // nothing to save.
    unsaved_ = true;
  }
}

void MenuManager::SetPlayerTeam(int team) {
  teamSelectedByPlayer = team;
  SetChampionshipTeam(team);
}

// Actions are matched by their exact text. A known one returns true whatever its outcome, so
// GoToMainMenuScene with no scene set still counts as handled; only an unknown name returns false.
bool MenuManager::RunUiAction(std::string_view action, std::string_view argument) {
  if (action == "SetTrack") {
    SetTrack(std::string(argument));
  } else if (action == "GoToCarSelectionScene") {
    GoToCarSelectionScene();
  } else if (action == "GoToMainMenuScene") {
    GoToMainMenuScene();
  } else if (action == "LoadSelectedTrack") {
    LoadSelectedTrack();
  } else if (action == "SetPlayerTeam") {
    SetPlayerTeam(engine::UiActionTarget::ArgumentAsInt(argument));
  } else if (action == "SetChampionShipToRace") {
    SetChampionShipToRace(engine::UiActionTarget::ArgumentAsInt(argument));
  } else if (action == "SaveSettings") {
    SaveSettings();
  } else if (action == "LoadSettings") {
    LoadSettings();
  } else {
    return false;
  }
  return true;
}

}  // namespace vorn
