/*
 * Connects the menu's buttons and two volume sliders to the menu manager, which holds the settings
 * themselves. The sliders are handed over on creation and again on start, and from then on a moved
 * slider calls a volume setter here that looks the manager up anew. Quit and SetLaps are answered
 * here, while other UI actions pass on to the manager.
 */
#include "menu/MainMenuUIMAnager.h"

#include "menu/MenuManager.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Slider.h"

namespace vorn {

void MainMenuUIMAnager::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<MainMenuUIMAnager>("MainMenuUIMAnager")
      .Field("FXVolSlider", &MainMenuUIMAnager::FXVolSlider)
      .Field("MusicVolSlider", &MainMenuUIMAnager::MusicVolSlider);
}

MenuManager* MainMenuUIMAnager::Manager() const {
  MenuManager* manager = MenuManager::Instance(world());
  if (!manager) {
    engine::Log::Warning("There is no menu manager in the scene.");
  }
  return manager;
}

void MainMenuUIMAnager::OnCreate() { ConnectSliders(); }

// The manager may be created after this object in the same scene: the sliders are handed over
// again on the first frame.
void MainMenuUIMAnager::OnStart() { ConnectSliders(); }

void MainMenuUIMAnager::ConnectSliders() {
  MenuManager* manager = MenuManager::Instance(world());
  if (!manager) {
    return;
  }
  // The manager can outlive a scene and still hold an earlier scene's sliders, so its handles are
  // replaced before the volumes are written into them.
  manager->fxVolSlider = FXVolSlider;
  manager->musicVolSlider = MusicVolSlider;
  manager->UpdateSlidersValues();
  // Both OnCreate and OnStart come through here. Without this flag each slider would get a second
  // listener and set its volume twice per change.
  if (connected_) {
    return;
  }
  connected_ = true;
  if (engine::Slider* slider = FXVolSlider.Get()) {
    slider->onValueChanged.AddListener([this](float value) { FXVolume(value); });
  }
  if (engine::Slider* slider = MusicVolSlider.Get()) {
    slider->onValueChanged.AddListener([this](float value) { MusicVolume(value); });
  }
}

void MainMenuUIMAnager::FXVolume(float volume) {
  if (MenuManager* manager = Manager()) manager->SetFXVolume(volume);
}

void MainMenuUIMAnager::MusicVolume(float volume) {
  if (MenuManager* manager = Manager()) manager->SetMusicVolume(volume);
}

void MainMenuUIMAnager::Quit() {
  // The manager is fetched directly and not through Manager(), so quitting without one logs no
  // warning.
  if (MenuManager* manager = MenuManager::Instance(world()); manager && manager->hasUnsavedSettings()) {
    manager->SaveSettings();
  }
  world().Quit();
}

bool MainMenuUIMAnager::RunUiAction(std::string_view action, std::string_view argument) {
  if (action == "Quit") {
    Quit();
    return true;
  }
  // Answered as handled without any effect. Passed on, it would come back false, as the manager
  // does not know this action.
  if (action == "SetLaps") {
    return true;
  }
  MenuManager* manager = Manager();
  return manager && manager->RunUiAction(action, argument);
}

}  // namespace vorn
