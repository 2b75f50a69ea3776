#include "race/common/RaceState.h"
#include "race/player/DriveHint.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/math/Color.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Gui.h"
#include "platform/ui/GuiStyle.h"
#include "platform/window/Screen.h"
#include "race/player/AndroidPlayerControl.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornStatistics.h"

namespace vorn {

void DriveHint::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<DriveHint>("DriveHint")
      .Field("holdAfterStart", &DriveHint::holdAfterStart)
      .Field("fadeSeconds", &DriveHint::fadeSeconds);
}

float DriveHint::Opacity(float now, float raceStart) const {
  if (raceStart < 0.0f) {
    return 1.0f;
  }
  const float fading = now - raceStart - holdAfterStart;
  if (fading <= 0.0f) {
    return 1.0f;
  }
  return fadeSeconds > 0.0f ? std::clamp(1.0f - fading / fadeSeconds, 0.0f, 1.0f) : 0.0f;
}

const char* DriveHint::Text() const {
  const VornCarControllerAI* car = VornStatistics::CurrentCar(world()).Get();
  return car && car->gameObject().GetComponent<AndroidPlayerControl>() ? kTouchText : kKeysText;
}

void DriveHint::OnGui() {
  if (!engine::Gui::InPass()) {
    return;
  }
  const bool started = RaceState::Of(world()).canRace || RaceState::Of(world()).raceStartTime != 0.0f;
  const float alpha = Opacity(world().time().time(), started ? RaceState::Of(world()).raceStartTime : -1.0f);
  if (alpha <= 0.0f || !VornStatistics::CurrentCar(world())) {
    return;
  }
  const auto width = static_cast<float>(engine::Screen::Of(world()).width());
  const auto height = static_cast<float>(engine::Screen::Of(world()).height());
  // Labels 28 px at 1080 px height, scaled with the screen.
  engine::GuiStyle style;
  style.fontSize = std::max(18, static_cast<int>(height * 28.0f / 1080.0f));
  style.alignment = engine::TextAnchor::MiddleCenter;
  style.textColor = {1.0f, 1.0f, 1.0f, alpha};
  style.background = {16.0f / 255.0f, 19.0f / 255.0f, 24.0f / 255.0f, 0.75f * alpha};
  style.wordWrap = false;  // the texts break their own lines, so they stay centred
  const float panelWidth = std::min(0.62f * width, 1400.0f * height / 1080.0f);
  const float panelHeight = 2.6f * static_cast<float>(style.fontSize);
  // Centred, its bottom edge above the bottom panels of the HUD (the speedometer reaches 31 % of the
  // height up from the bottom) and the touch pedals, at every screen shape.
  const engine::Rect panel{(width - panelWidth) * 0.5f, height * (1.0f - kClearOfBottomPanels) - panelHeight, panelWidth,
                           panelHeight};
  engine::Gui::Box(panel, Text(), &style);
}

}  // namespace vorn
