/*
 * Writes each reported lap time into one label and, once there is a best to compare with, the gap
 * to it into a second label that hides itself after a second. Laps come in through OnLapChange,
 * called directly or by the statistics' lap event after OnEnable has subscribed. The best is held
 * in bestLapTimeInSeconds, where the float maximum stands for "no lap yet"; a restart event puts
 * it back there.
 */
#include "race/hud/VornLapTimeComparison.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornStatistics.h"
#include "race/hud/LapTimeTexts.h"

namespace vorn {

void VornLapTimeComparison::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornLapTimeComparison>("VornLapTimeComparison")
      .Field("playerBestLapTime", &VornLapTimeComparison::playerBestLapTime)
      .Field("lapTimeDifferenceDisplay", &VornLapTimeComparison::lapTimeDifferenceDisplay)
      .Field("followCurrentCarLaps", &VornLapTimeComparison::followCurrentCarLaps);
}

void VornLapTimeComparison::OnStart() {
  if (!playerBestLapTime || !lapTimeDifferenceDisplay) {
    engine::Log::Error(kMissingLabels);
    return;
  }
  lapTimeDifferenceDisplay->gameObject().SetActive(false);
}

void VornLapTimeComparison::OnEnable() {
  // subscribed_ keeps a repeated enable from adding the handlers twice, and is set only when the
  // statistics were there to subscribe to.
  if (!followCurrentCarLaps || subscribed_) return;
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->onCurrentCarLapCompleted.Add(this, &VornLapTimeComparison::OnCarLap);
    VornStatistics::OnRaceRestarted(world()).Add(this, &VornLapTimeComparison::OnRestart);
    subscribed_ = true;
  }
}

void VornLapTimeComparison::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  VornStatistics::OnRaceRestarted(world()).Remove(this, &VornLapTimeComparison::OnRestart);
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->onCurrentCarLapCompleted.Remove(this, &VornLapTimeComparison::OnCarLap);
  }
}

void VornLapTimeComparison::OnCarLap(int) {
  if (const VornCarControllerAI* car = VornStatistics::CurrentCar(world()).Get()) OnLapChange(car->EllapsedTime);
}

void VornLapTimeComparison::OnLapChange(float t) {
  engine::Text* label = playerBestLapTime.Get();
  if (!label || !lapTimeDifferenceDisplay) return;
  label->text = lap_time_texts::ComparisonFormat(t);
  // Taken before the best is overwritten, so the first lap shows no gap. Laps of 62.0, 60.5 and
  // 61.0 give no gap, 1.5 faster and 0.5 slower, leaving the best at 60.5; an equal time changes
  // nothing.
  const bool haveBest = bestLapTimeInSeconds != std::numeric_limits<float>::max();
  if (t < bestLapTimeInSeconds) {
    if (haveBest) ShowDifference(lap_time_texts::DifferenceText(false, bestLapTimeInSeconds - t), lap_time_texts::kFaster);
    bestLapTimeInSeconds = t;
  } else if (t > bestLapTimeInSeconds && haveBest) {
    ShowDifference(lap_time_texts::DifferenceText(true, t - bestLapTimeInSeconds), lap_time_texts::kSlower);
  }
}

void VornLapTimeComparison::ShowDifference(const std::string& text, engine::Color color) {
  engine::Text* difference = lapTimeDifferenceDisplay.Get();
  difference->text = text;
  difference->color = color;
  difference->gameObject().SetActive(true);
  auto& tweens = engine::TweenService::Of(world());
  // A hide still pending from the previous lap would otherwise cut the new text short.
  tweens.Cancel(hide_);
  // The callback captures the handle rather than this, and looks the label up again when it fires.
  engine::Handle<engine::Text> shown = lapTimeDifferenceDisplay;
  hide_ = tweens.Value(&gameObject(), 0.0f, 1.0f, 1.0f)
              .OnComplete([shown] {
                if (engine::Text* d = shown.Get()) d->gameObject().SetActive(false);
              })
              .id();
}

}  // namespace vorn
