/*
 * Pauses the race by setting the time scale, the listener volume and the driver labels' cover
 * together, and draws the menu in immediate mode. OnFrame turns Escape into Pause or Unpause, and
 * OnGui does nothing unless pauseEnabled is set. Buttons are drawn and answered in the same call,
 * so a click takes effect while the menu is still being laid out.
 */
#include "race/hud/PauseMenu.h"

#include <algorithm>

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
#include "race/setup/ChampionShipSystem.h"
#include "race/setup/VornDriverNameLabel.h"

namespace vorn {

void PauseMenu::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<PauseMenu>("PauseMenu")
      .Field("mainMenuSceneName", &PauseMenu::mainMenuSceneName)
      .Field("pauseMenuFont", &PauseMenu::pauseMenuFont)
      .Field("fontSize", &PauseMenu::fontSize);
}

// Puts the shared settings back to running, so that a pause left over from before does not start
// the race frozen or silent.
void PauseMenu::OnStart() {
  pauseEnabled = false;
  VornDriverNameLabel::SetCovered(world(), VornDriverNameLabel::Cover::PauseMenu, false);
  world().time().SetTimeScale(1.0f);
  engine::AudioListener::SetVolume(1.0f);
}

void PauseMenu::Pause() {
  pauseEnabled = true;
  VornDriverNameLabel::SetCovered(world(), VornDriverNameLabel::Cover::PauseMenu, true);
  engine::AudioListener::SetVolume(0.0f);
  world().time().SetTimeScale(0.0f);
}

void PauseMenu::Unpause() {
  pauseEnabled = false;
  VornDriverNameLabel::SetCovered(world(), VornDriverNameLabel::Cover::PauseMenu, false);
  // The next pause then opens without the quality list.
  showGraphicsDropDown = false;
  world().time().SetTimeScale(1.0f);
  engine::AudioListener::SetVolume(1.0f);
}

void PauseMenu::OnFrame() {
  // The key is polled here, so resuming relies on OnFrame still being called while the time scale
  // is 0.
  if (!engine::Input::Of(world()).GetKeyDown(engine::KeyCode::Escape)) return;
  if (pauseEnabled) {
    Unpause();
  } else {
    Pause();
  }
}

void PauseMenu::OnGui() {
  if (!pauseEnabled) return;
  const auto w = static_cast<float>(engine::Screen::Of(world()).width());
  const auto h = static_cast<float>(engine::Screen::Of(world()).height());
  // Laid out in pixels of a 1080 px high screen and scaled with the height: the same size to the
  // eye on a desktop and a phone, buttons about 9 mm high (96 px at 1080).
  const float unit = h / 1080.0f;
  // The default size of 16 gives 24 px on a screen 1080 px high. At 720 it would give about 16 px,
  // so the minimum of 18 applies.
  const int buttonFont = std::max(18, static_cast<int>(static_cast<float>(fontSize) * 1.5f * unit));
  skin_.font = pauseMenuFont;
  skin_.box.font = pauseMenuFont;
  skin_.button.font = pauseMenuFont;
  skin_.button.fontSize = buttonFont;
  skin_.box.fontSize = std::max(20, static_cast<int>(48.0f * unit));
  skin_.box.alignment = engine::TextAnchor::UpperCenter;
  skin_.box.padding.top = static_cast<int>(24.0f * unit);
  skin_.box.background = {0.063f, 0.075f, 0.094f, 0.9f};
  skin_.button.alignment = engine::TextAnchor::MiddleCenter;
  skin_.button.background = {0.16f, 0.18f, 0.22f, 0.95f};
  // The skin is handed over by address, which is why it is a member and not a local.
  engine::Gui::SetSkin(&skin_);
  // The scene behind dims while the game stands still.
  engine::GuiStyle dim;
  dim.background = {0.0f, 0.0f, 0.0f, 0.45f};
  // Drawn before the panel, so that the panel lies on top of the dimming.
  engine::Gui::Box({0.0f, 0.0f, w, h}, "", &dim);

  const float buttonWidth = 520.0f * unit;
  const float buttonHeight = 96.0f * unit;
  const float gap = 20.0f * unit;
  const float pad = 40.0f * unit;
  const float title = 100.0f * unit;
  const float panelWidth = buttonWidth + 2.0f * pad;
  // At 1080 px this is 100 + 3 * 96 + 2 * 20 + 40 = 468 px. A fourth button needs another button
  // height and gap here.
  const float panelHeight = title + 3.0f * buttonHeight + 2.0f * gap + pad;
  // With the quality list open the menu moves left so both stay centred together.
  const float listWidth = 360.0f * unit;
  // On a 1920 x 1080 screen the shift is -190, so the 600 px panel starts at 470 and the list ends
  // at 1450, leaving 470 px on either side.
  const float shift = showGraphicsDropDown ? -(listWidth + gap) * 0.5f : 0.0f;
  const float left = (w - panelWidth) * 0.5f + shift;
  const float top = (h - panelHeight) * 0.5f;
  engine::Gui::Box({left, top, panelWidth, panelHeight}, "Pause Menu");
  const auto row = [&](int i) {
    return engine::Rect{left + pad, top + title + static_cast<float>(i) * (buttonHeight + gap), buttonWidth, buttonHeight};
  };
  if (engine::Gui::Button(row(0), "Main Menu")) {
    // Checked before anything is resumed, so a missing scene leaves the pause intact. A
    // championship race must pass this check too, although it then leaves by its own route.
    if (!world().scenes().Exists(mainMenuSceneName)) {
      engine::Log::Error("Pause menu: the menu scene \"" + mainMenuSceneName + "\" does not exist; the race stays paused.");
    } else {
      // Unpause also uncovers the driver labels, which PrepareToLeaveRace does not do; that call
      // adds the payment of owed rewards.
      Unpause();
      PrepareToLeaveRace(world());
      // From a championship race the championship ends on the way out, as with the HUD's Menu
      // button: the garage then shows the player's own cars again, not the team's.
      ChampionShipSystem* championships = ChampionShipSystem::Instance(world());
      if (championships && ChampionShipSystem::currentChampionShip) {
        championships->LoadMainMenuScene();
      } else {
        world().scenes().LoadScene(mainMenuSceneName);
      }
    }
  }
  if (engine::Gui::Button(row(1), "Change Graphics Quality")) {
    showGraphicsDropDown = !showGraphicsDropDown;
  }
  if (showGraphicsDropDown) {
    const auto& names = engine::QualitySettings::names();
    const float itemHeight = 72.0f * unit;
    // Each entry takes its height plus half a gap, with one more half gap at the top: at 1080 px,
    // six levels need 6 * 82 + 10 = 502 px.
    const float listHeight = static_cast<float>(names.size()) * (itemHeight + gap * 0.5f) + gap * 0.5f;
    const float listLeft = left + panelWidth + gap;
    // A list taller than the screen starts at the top edge, so its first entries stay reachable.
    const float listTop = std::max(0.0f, (h - listHeight) * 0.5f);
    engine::Gui::Box({listLeft, listTop, listWidth, listHeight}, "");
    for (size_t i = 0; i < names.size(); ++i) {
      const engine::Rect item{listLeft + gap * 0.5f, listTop + gap * 0.5f + static_cast<float>(i) * (itemHeight + gap * 0.5f),
                              listWidth - gap, itemHeight};
      if (engine::Gui::Button(item, names[i])) {
        // The position in the names list is the quality level itself. The list stays open after a
        // choice, so levels can be compared.
        engine::QualitySettings::SetQualityLevel(static_cast<int>(i));
      }
    }
    if (engine::Input::Of(world()).GetKeyDown(engine::KeyCode::Escape)) showGraphicsDropDown = false;
  }
  if (engine::Gui::Button(row(2), "Quit Game")) {
    world().Quit();
  }
}

}  // namespace vorn
