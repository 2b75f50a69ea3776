#include "race/hud/PauseMenu.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/Gui.h"
#include "platform/window/Screen.h"
#include "race/hud/InGameUIManager.h"

namespace vorn {

void PauseMenu::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<PauseMenu>("PauseMenu")
      .Field("mainMenuSceneName", &PauseMenu::mainMenuSceneName)
      .Field("pauseMenuFont", &PauseMenu::pauseMenuFont)
      .Field("fontSize", &PauseMenu::fontSize);
}

void PauseMenu::OnStart() {
  pauseEnabled = false;
  world().time().SetTimeScale(1.0f);
  engine::AudioListener::SetVolume(1.0f);
}

void PauseMenu::Pause() {
  pauseEnabled = true;
  engine::AudioListener::SetVolume(0.0f);
  world().time().SetTimeScale(0.0f);
}

void PauseMenu::Unpause() {
  pauseEnabled = false;
  showGraphicsDropDown = false;
  world().time().SetTimeScale(1.0f);
  engine::AudioListener::SetVolume(1.0f);
}

void PauseMenu::OnFrame() {
  if (!engine::Input::Of(world()).GetKeyDown(engine::KeyCode::Escape)) return;
  if (pauseEnabled) {
    Unpause();
  } else {
    Pause();
  }
}

void PauseMenu::OnGui() {
  if (!pauseEnabled) return;
  skin_.font = pauseMenuFont;
  skin_.box.font = pauseMenuFont;
  skin_.button.font = pauseMenuFont;
  skin_.button.fontSize = fontSize;
  skin_.box.fontSize = fontSize + 4;
  skin_.box.background = {0.063f, 0.075f, 0.094f, 0.9f};
  skin_.button.background = {0.16f, 0.18f, 0.22f, 0.95f};
  engine::Gui::SetSkin(&skin_);
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  const float cx = static_cast<float>(w / 2);
  const float cy = static_cast<float>(h / 2);
  // The scene behind dims while the game stands still.
  engine::GuiStyle dim;
  dim.background = {0.0f, 0.0f, 0.0f, 0.45f};
  engine::Gui::Box({0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}, "", &dim);
  engine::Gui::Box({cx - 100.0f, cy - 100.0f, 250.0f, 200.0f}, "Pause Menu");
  if (engine::Gui::Button({cx - 100.0f, cy - 50.0f, 250.0f, 50.0f}, "Main Menu")) {
    if (!world().scenes().Exists(mainMenuSceneName)) {
      engine::Log::Error("Pause menu: the menu scene \"" + mainMenuSceneName + "\" does not exist; the race stays paused.");
    } else {
      Unpause();
      PrepareToLeaveRace(world());
      world().scenes().LoadScene(mainMenuSceneName);
    }
  }
  if (engine::Gui::Button({cx - 100.0f, cy, 250.0f, 50.0f}, "Change Graphics Quality")) {
    showGraphicsDropDown = !showGraphicsDropDown;
  }
  if (showGraphicsDropDown) {
    const auto& names = engine::QualitySettings::names();
    for (size_t i = 0; i < names.size(); ++i) {
      if (engine::Gui::Button({cx + 150.0f, cy + 50.0f * static_cast<float>(i), 250.0f, 50.0f}, names[i])) {
        engine::QualitySettings::SetQualityLevel(static_cast<int>(i));
      }
    }
    if (engine::Input::Of(world()).GetKeyDown(engine::KeyCode::Escape)) showGraphicsDropDown = false;
  }
  if (engine::Gui::Button({cx - 100.0f, cy + 50.0f, 250.0f, 50.0f}, "Quit Game")) {
    world().Quit();
  }
}

}  // namespace vorn
