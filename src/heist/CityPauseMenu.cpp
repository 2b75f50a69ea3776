/*
 * Stops the world by setting its time scale to zero, and draws the buttons that start it again or
 * leave for the menu scene. Escape arrives through OnFrame and the on-screen buttons through
 * OnGui, and both end in the same Pause and Resume pair. The pair shares paused_ and the time
 * scale saved when the pause began. Leaving for the menu and destroying the component go through
 * Resume too, so the time scale is put back on those ways out as well.
 */
#include "heist/CityPauseMenu.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/math/Rect.h"
#include "platform/scene/World.h"
#include "platform/ui/Gui.h"
#include "platform/ui/GuiStyle.h"
#include "platform/window/Screen.h"

namespace vorn {

namespace {

// Panels #101318 at 80 %, white text, the accent amber for the main action.
const engine::Color kPanel{0x10 / 255.0f, 0x13 / 255.0f, 0x18 / 255.0f, 0.8f};
const engine::Color kDim{0.0f, 0.0f, 0.0f, 0.45f};
const engine::Color kAccent{1.0f, 0xB0 / 255.0f, 0.0f, 1.0f};

// Also the base of the "Paused" panel's style, which then changes the alignment and adds top
// padding.
engine::GuiStyle ButtonStyle(int fontSize, engine::Color background, engine::Color text) {
  engine::GuiStyle style;
  style.fontSize = fontSize;
  style.fontStyle = engine::FontStyle::Bold;
  style.alignment = engine::TextAnchor::MiddleCenter;
  style.background = background;
  style.textColor = text;
  return style;
}

}  // namespace

void CityPauseMenu::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<CityPauseMenu>("CityPauseMenu").Field("mainMenuScene", &CityPauseMenu::mainMenuScene);
}

// A second call while paused must return early: it would save the stopped scale of 0 as the one to
// go back to.
void CityPauseMenu::Pause() {
  if (paused_) {
    return;
  }
  paused_ = true;
  timeScaleBefore_ = world().time().timeScale();
  world().time().SetTimeScale(0.0f);
}

void CityPauseMenu::Resume() {
  if (!paused_) {
    return;
  }
  paused_ = false;
  // A saved scale of 0.5 comes back as 0.5, but a saved 0 becomes 1, so resuming leaves time
  // running even if it stood still before the pause.
  world().time().SetTimeScale(timeScaleBefore_ > 0.0f ? timeScaleBefore_ : 1.0f);
}

// The scene is looked up before anything changes, so when it is missing the menu stays open and
// the time scale stays as it was.
bool CityPauseMenu::GoToMainMenu() {
  if (!world().scenes().Exists(mainMenuScene)) {
    engine::Log::Error("Main Menu: the scene \"" + mainMenuScene + "\" is missing; staying in the city.");
    return false;
  }
  Resume();
  return world().scenes().LoadScene(mainMenuScene);
}

void CityPauseMenu::OnFrame() {
  if (engine::Input::Of(world()).GetKeyDown(engine::KeyCode::Escape)) {
    paused_ ? Resume() : Pause();
  }
}

void CityPauseMenu::OnGui() {
  const float width = static_cast<float>(engine::Screen::Of(world()).width());
  const float height = static_cast<float>(engine::Screen::Of(world()).height());
  // On a 720 px tall screen this is 0.667, so the 200 by 100 Pause button comes out about 133 by
  // 67 px.
  const float unit = height / 1080.0f;  // sizes are given for a 1080 px tall screen
  const float margin = std::max(8.0f, 0.03f * height);
  // A height of 720 px gives 22; 480 px would give 15 and is raised to 18 to stay readable.
  const int fontSize = std::max(18, static_cast<int>(34.0f * unit));
  const engine::GuiStyle pauseStyle = ButtonStyle(fontSize, kPanel, engine::Color::White());
  if (!paused_) {
    const engine::Rect pauseButton{width - margin - 200.0f * unit, margin, 200.0f * unit, 100.0f * unit};
    if (engine::Gui::Button(pauseButton, "Pause", &pauseStyle)) {
      Pause();
    }
    return;
  }
  engine::GuiStyle dim;
  dim.background = kDim;
  engine::Gui::Box({0.0f, 0.0f, width, height}, "", &dim);
  const float panelWidth = 560.0f * unit;
  const float panelHeight = 420.0f * unit;
  const engine::Rect panel{(width - panelWidth) * 0.5f, (height - panelHeight) * 0.5f, panelWidth, panelHeight};
  engine::GuiStyle panelStyle = ButtonStyle(std::max(22, static_cast<int>(56.0f * unit)), kPanel, engine::Color::White());
  panelStyle.alignment = engine::TextAnchor::UpperCenter;
  panelStyle.padding.top = static_cast<int>(30.0f * unit);
  engine::Gui::Box(panel, "Paused", &panelStyle);
  // The panel's 560 units less 40 on either side leave 480 for the buttons. They take 140 to 240
  // and 270 to 370 of its 420 units of height, below the title.
  const float buttonWidth = panelWidth - 80.0f * unit;
  const float buttonHeight = 100.0f * unit;
  const float left = panel.x + 40.0f * unit;
  const engine::GuiStyle resumeStyle = ButtonStyle(fontSize, kAccent, engine::Color::Black());
  const engine::GuiStyle menuStyle = ButtonStyle(fontSize, engine::Color{0.22f, 0.25f, 0.30f, 1.0f}, engine::Color::White());
  if (engine::Gui::Button({left, panel.y + 140.0f * unit, buttonWidth, buttonHeight}, "Resume", &resumeStyle)) {
    Resume();
  }
  if (engine::Gui::Button({left, panel.y + 270.0f * unit, buttonWidth, buttonHeight}, "Main Menu", &menuStyle)) {
    GoToMainMenu();
  }
}

// Covers being destroyed while paused; when not paused, Resume returns at once.
void CityPauseMenu::OnDestroy() { Resume(); }

}  // namespace vorn
