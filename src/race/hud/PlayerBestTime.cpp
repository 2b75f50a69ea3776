/*
 * Keeps the best lap time and shows how each later lap compares with it. Laps reach UpdateLapTime
 * from a direct caller or, when following is on, from the statistics' lap event through OnCarLap.
 * A restart clears the best time, and firstLapCompleted tells whether there is anything to compare
 * with.
 */
#include "race/hud/PlayerBestTime.h"

#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornStatistics.h"
#include "race/hud/LapTimeTexts.h"

namespace vorn {

void PlayerBestTime::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<PlayerBestTime>("PlayerBestTime")
      .Field("playerBestLapTime", &PlayerBestTime::playerBestLapTime)
      .Field("lapTimeDifferenceDisplay", &PlayerBestTime::lapTimeDifferenceDisplay)
      .Field("followCurrentCarLaps", &PlayerBestTime::followCurrentCarLaps);
}

void PlayerBestTime::OnStart() {
  if (engine::Text* difference = lapTimeDifferenceDisplay.Get()) difference->gameObject().SetActive(false);
}

void PlayerBestTime::OnEnable() {
  // followCurrentCarLaps is read only here, so it must be set before the component is enabled.
  if (!followCurrentCarLaps || subscribed_) return;
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->onCurrentCarLapCompleted.Add(this, &PlayerBestTime::OnCarLap);
    VornStatistics::OnRaceRestarted(world()).Add(this, &PlayerBestTime::OnRestart);
    subscribed_ = true;
  }
}

void PlayerBestTime::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  // The restart event is reached through the world, so this listener is removed even if the
  // statistics are gone.
  VornStatistics::OnRaceRestarted(world()).Remove(this, &PlayerBestTime::OnRestart);
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->onCurrentCarLapCompleted.Remove(this, &PlayerBestTime::OnCarLap);
  }
}

void PlayerBestTime::OnCarLap(int) {
  if (const VornCarControllerAI* car = VornStatistics::CurrentCar(world()).Get()) UpdateLapTime(car->EllapsedTime);
}

// With the flag cleared, the next lap becomes the best whatever its time, and shows no difference.
void PlayerBestTime::OnRestart() {
  bestLapTimeInSeconds = std::numeric_limits<float>::max();
  firstLapCompleted = false;
}

void PlayerBestTime::UpdateLapTime(float t) {
  // Equalling the best is not a new best: the difference is 0, which ShowDifference shows as
  // "+0.00 sec" in green.
  if (firstLapCompleted && t >= bestLapTimeInSeconds) {
    ShowDifference(t - bestLapTimeInSeconds);
    return;
  }
  if (engine::Text* label = playerBestLapTime.Get()) label->text = lap_time_texts::BestTimeFormat(t);
  // Kept before it is overwritten, as the difference is taken from the old best: 62.0 followed by
  // 61.25 gives -0.75, shown as "+0.75 sec".
  const float previous = bestLapTimeInSeconds;
  bestLapTimeInSeconds = t;
  if (!firstLapCompleted) {
    firstLapCompleted = true;
    return;
  }
  ShowDifference(t - previous);
}

void PlayerBestTime::ShowDifference(float d) {
  engine::Text* difference = lapTimeDifferenceDisplay.Get();
  if (!difference) return;
  const bool slower = d > 0.0f;
  difference->text = lap_time_texts::DifferenceText(slower, std::fabs(d));
  difference->color = slower ? lap_time_texts::kSlower : lap_time_texts::kFaster;
  difference->gameObject().SetActive(true);
  auto& tweens = engine::TweenService::Of(world());
  // Without this, the timer of the previous lap could hide the new text before its two seconds are
  // over.
  tweens.Cancel(hide_);
  // The callback holds its own copy of the handle and checks it, so it does not depend on this
  // component or the label still existing.
  engine::Handle<engine::Text> shown = lapTimeDifferenceDisplay;
  // The tweened value is not used; the tween serves as a two-second timer.
  hide_ = tweens.Value(&gameObject(), 0.0f, 1.0f, 2.0f)
              .OnComplete([shown] {
                if (engine::Text* d2 = shown.Get()) d2->gameObject().SetActive(false);
              })
              .id();
}

}  // namespace vorn
