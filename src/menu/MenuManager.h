#pragma once
// The main-menu manager: carries the menu's settings (volumes, player name, control type, car,
// track, team, championship) into the level-load settings the race scene reads, and moves
// between the menu scenes and the race. One per menu scene, optionally kept across scene loads;
// the first one created stays the instance.

#include <string>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/UiActionTarget.h"
#include "platform/scene/World.h"

namespace engine {
class ComponentRegistry;
class Slider;
struct SceneInfo;
}  // namespace engine

namespace vorn {

class VornLevelLoadVariables;

class MenuManager final : public engine::Component, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);

  bool dontDestroyOnLoad = false;
  /// Kept for scenes; the laps come from the laps selector.
  int defaultLaps = 10;
  int teamSelectedByPlayer = 0;
  std::string carChooseSceneName;
  std::string mainMenuSceneName;
  engine::Handle<engine::Slider> fxVolSlider;
  engine::Handle<engine::Slider> musicVolSlider;

  /// Volume events, each carrying the new volume 0..1.
  static inline engine::Event<float> onAudioVolumeChanges;
  static inline engine::Event<float> onMusicVolumeChanges;

  /// The registered manager; when none is registered the first one in the loaded scenes.
  static MenuManager* Instance(engine::World& world);

  float FXVolume() const { return fxVolume_; }
  float MusicVolume() const { return musicVolume_; }
  /// Keeps the volume (0..1) and raises its event.
  void SetFXVolume(float volume);
  void SetMusicVolume(float volume);

  void SetTrack(const std::string& trackname);
  void GoToCarSelectionScene();
  void GoToMainMenuScene();
  void LoadSelectedTrack();
  void SetPlayerName(const std::string& name);
  std::string GetCurrentPlayerName() const;
  void SetSelectedCar(const std::string& carName);
  void SetPlayerTeam(int team);
  void SetChampionShipToRace(int championship);
  void SaveSettings();
  void LoadSettings();
  void UpdateSlidersValues();
  void SaveChampionshipPoints(const std::string& /*name*/) {}
  void LoadChampionshipPoints(const std::string& /*name*/) {}

  /// In a race scene: every car's sounds take the effects volume.
  void ApplyEffectsVolumeToCars();

  /// True when a setting changed in memory since the last SaveSettings or LoadSettings.
  bool hasUnsavedSettings() const { return unsaved_; }

  bool RunUiAction(std::string_view action, std::string_view argument) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded(const engine::SceneInfo& scene);
  VornLevelLoadVariables* Settings() const;
  void LoadScene(const std::string& name, const char* what);
  // The championship system's part (MenuManagerChampionship.cpp).
  void ClearChampionship();
  void SetChampionshipTeam(int team);

  float fxVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
  bool unsaved_ = false;
  engine::EventHandlerId sceneLoadedId_;
  // The instance kept for each world: a second world in the process finds its own.
  struct KeptInstance {
    engine::Handle<MenuManager> handle;
  };
  static engine::Handle<MenuManager>& Kept(const engine::World& world) { return world.State<KeptInstance>().handle; }
};

}  // namespace vorn
