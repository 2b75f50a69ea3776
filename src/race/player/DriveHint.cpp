/*
 * Works out in every frame how visible the start hint is and which of its two panels carries it.
 * OnFrame turns the race state into an opacity, Touch decides the panel, Shown picks the texts,
 * and Show applies the result to one panel at a time. No choice is remembered between frames, so a
 * switch to touch controls or to another layout while the hint is up appears at once.
 */
#include "race/player/DriveHint.h"

#include <algorithm>
#include <string>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornUIMobileControls.h"
#include "race/common/RaceState.h"
#include "race/control/VornStatistics.h"
#include "race/player/AndroidPlayerControl.h"

namespace vorn {

namespace {

// The text is assigned only when it differs, so the calls made in each frame do not keep rewriting
// the label. A missing child or one without a Text is skipped.
void SetLabel(const engine::GameObject& panel, std::string_view child, std::string_view text) {
  if (engine::Transform* found = panel.transform().Find(child)) {
    if (engine::Text* label = found->gameObject().GetComponent<engine::Text>(); label && label->text != text) {
      label->text = std::string(text);
    }
  }
}

}  // namespace

void DriveHint::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<DriveHint>("DriveHint")
      .Field("holdAfterStart", &DriveHint::holdAfterStart)
      .Field("fadeSeconds", &DriveHint::fadeSeconds)
      .Field("keysPanel", &DriveHint::keysPanel)
      .Field("touchPanel", &DriveHint::touchPanel);
}

// With the default 3 s hold and 1 s fade, a race started at 10 gives 1 until 13, 0.5 at 13.5 and 0
// from 14 on. A fade time of zero or less drops to 0 right after the hold, which also avoids
// dividing by zero.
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

bool DriveHint::Touch() const {
  const VornCarControllerAI* car = VornStatistics::CurrentCar(world()).Get();
  return car && car->gameObject().GetComponent<AndroidPlayerControl>();
}

DriveHint::Table DriveHint::Shown() const {
  if (!Touch()) {
    return kKeys;
  }
  const VornUIMobileControls* controls = VornUIMobileControls::Instance(world());
  const VornUIMobileControlsLayout* layout = controls ? controls->CurrentLayout() : nullptr;
  // Tilt is the fallback when no layout can be found.
  return layout && !layout->tiltSteering ? kTouchButtons : kTouchTilt;
}

void DriveHint::OnFrame() {
  const RaceState& race = RaceState::Of(world());
  // Either sign is enough, so the hint goes on fading if canRace is cleared after a start time has
  // been recorded.
  const bool started = race.canRace || race.raceStartTime != 0.0f;
  const float alpha = VornStatistics::CurrentCar(world()) ? Opacity(world().time().time(), started ? race.raceStartTime : -1.0f)
                                                          : 0.0f;
  if (alpha <= 0.0f) {
    // Gone for the rest of the race: nothing to look up.
    Show(keysPanel, 0.0f, kKeys);
    // The table is a mere placeholder here: Show returns before it reaches the labels when alpha
    // is 0.
    Show(touchPanel, 0.0f, kKeys);
    return;
  }
  const bool touch = Touch();
  const Table table = Shown();
  Show(keysPanel, touch ? 0.0f : alpha, table);
  Show(touchPanel, touch ? alpha : 0.0f, table);
}

void DriveHint::Show(const engine::Handle<engine::GameObject>& panel, float alpha, const Table& table) {
  engine::GameObject* object = panel.Get();
  if (!object) {
    return;
  }
  const bool shown = alpha > 0.0f;
  if (object->activeSelf() != shown) {
    object->SetActive(shown);
  }
  if (!shown) {
    return;
  }
  // The group that carries the opacity is added the first time a panel without one is shown, and
  // found again after that.
  engine::CanvasGroup* fade = object->GetComponent<engine::CanvasGroup>();
  if (!fade) {
    fade = object->AddComponent<engine::CanvasGroup>();
  }
  fade->alpha = alpha;
  SetLabel(*object, "Keys", table.keys);
  SetLabel(*object, "Actions", table.actions);
}

}  // namespace vorn
