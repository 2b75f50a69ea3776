/*
 * Shows a full-screen progress display for a minimum time and then asks for the next scene. Load
 * checks the name and resets the timer, OnFrame advances it and queues the scene once, and OnGui
 * draws the current progress. The percentage measures that waiting time, not the work of loading,
 * which is requested only when the bar is full.
 */
#include "platform/ui/LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Gui.h"
#include "platform/window/Screen.h"

namespace engine {
namespace {

struct LoadingLook {
  const char* name;
  Color background;
  Color bar;
  Color text;
};

// The first entry is the fallback in LookNamed, and OnStart's warning calls it "Default", so it
// must stay first.
constexpr LoadingLook kLooks[] = {
    {"Default", {0.10f, 0.10f, 0.12f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
    {"Race", {0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.55f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
    {"Light", {0.95f, 0.95f, 0.95f, 1.0f}, {0.15f, 0.15f, 0.2f, 1.0f}, {0.1f, 0.1f, 0.1f, 1.0f}},
};

// Runs on each drawn pass, so it falls back silently; OnStart gives the warning once.
const LoadingLook& LookNamed(const std::string& name) {
  for (const LoadingLook& look : kLooks) {
    if (name == look.name) {
      return look;
    }
  }
  return kLooks[0];
}

}  // namespace

void LoadingScreen::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<LoadingScreen>("LoadingScreen")
      .Field("sceneToLoad", &LoadingScreen::sceneToLoad)
      .Field("style", &LoadingScreen::style)
      .Field("minimumSeconds", &LoadingScreen::minimumSeconds)
      .Field("title", &LoadingScreen::title);
}

void LoadingScreen::OnStart() {
  bool known = false;
  for (const LoadingLook& look : kLooks) {
    known = known || style == look.name;
  }
  if (!known) {
    Log::Warning("Loading screen style \"" + style + "\" is unknown; \"Default\" is used.");
  }
  // With no scene name the component stays idle and draws nothing until Load is called.
  if (!sceneToLoad.empty()) {
    Load(sceneToLoad);
  }
}

bool LoadingScreen::Load(const std::string& sceneName) {
  // Tested before any state changes, so a bad name leaves a load already in progress untouched.
  if (!world().scenes().Exists(sceneName)) {
    Log::Error("The loading screen cannot load \"" + sceneName + "\": there is no such scene.");
    return false;
  }
  pending_ = sceneName;
  loading_ = true;
  // A new load clears the queued mark and the timer, so calling Load again starts the wait over
  // with the new scene.
  queued_ = false;
  shownSeconds_ = 0.0f;
  progress_ = 0.0f;
  return true;
}

void LoadingScreen::OnFrame() {
  if (!loading_ || queued_) {
    return;
  }
  // Unscaled time keeps the bar moving when game time is slowed or paused.
  shownSeconds_ += world().time().unscaledDeltaTime();
  // A zero or negative minimum skips the division and finishes on the first frame. With a minimum
  // of 2 seconds, 0.5 seconds shown gives 0.25.
  progress_ = minimumSeconds <= 0.0f ? 1.0f : std::min(1.0f, shownSeconds_ / minimumSeconds);
  if (progress_ >= 1.0f) {
    // Stops later frames from requesting the scene again; loading_ stays true, so the full bar
    // remains on screen.
    queued_ = true;
    world().scenes().LoadScene(pending_);
  }
}

void LoadingScreen::OnGui() {
  if (!loading_) {
    return;
  }
  const LoadingLook& look = LookNamed(style);
  const auto w = static_cast<float>(Screen::Of(world()).width());
  const auto h = static_cast<float>(Screen::Of(world()).height());
  GuiStyle panel;
  panel.background = look.background;
  Gui::Box({0, 0, w, h}, "", &panel);
  GuiStyle text;
  text.textColor = look.text;
  text.fontSize = static_cast<int>(std::max(16.0f, h / 20.0f));
  text.alignment = TextAnchor::MiddleCenter;
  // Rounding down keeps 99.9% from reading as 100% before the wait is over.
  const int percent = static_cast<int>(std::floor(progress_ * 100.0f));
  Gui::Label({0, h * 0.4f, w, h * 0.1f}, title + " " + std::to_string(percent) + "%", &text);
  const Rect bar{w * 0.2f, h * 0.55f, w * 0.6f, std::max(8.0f, h * 0.03f)};
  GuiStyle track;
  track.background = {look.bar.r, look.bar.g, look.bar.b, 0.25f};
  Gui::Box(bar, "", &track);
  GuiStyle fill;
  fill.background = look.bar;
  // Drawn last, over the faint track. On a 1280 by 720 screen the track is 768 pixels wide, so
  // progress 0.25 fills 192.
  Gui::Box({bar.x, bar.y, bar.width * progress_, bar.height}, "", &fill);
}

}  // namespace engine
