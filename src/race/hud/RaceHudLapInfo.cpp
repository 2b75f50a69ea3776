/*
 * Writes the lap counter and race clock of the followed car. Two paths meet in Refresh: OnFrame
 * calls it every refreshInterval, and the statistics' lap event calls it at once through OnLap.
 * OnEnable and OnDisable keep that subscription paired by means of subscribed_. Refresh rewrites
 * the clock each time but the lap text only when the lap number differs from shownLap_.
 */
#include "race/common/RaceState.h"
#include "race/hud/RaceHudLapInfo.h"

#include <limits>

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/control/VornStatistics.h"

namespace vorn {

void RaceHudLapInfo::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<RaceHudLapInfo>("RaceHudLapInfo")
      .Field("lapText", &RaceHudLapInfo::lapText)
      .Field("timeText", &RaceHudLapInfo::timeText)
      .Field("timePrefix", &RaceHudLapInfo::timePrefix)
      .Field("refreshInterval", &RaceHudLapInfo::refreshInterval);
}

std::string RaceHudLapInfo::LapText(int lap, int laps) {
  // A time trial runs laps without end: its lap has no total to show.
  if (laps == std::numeric_limits<int>::max()) return "Lap " + std::to_string(std::max(lap, 1));
  const int total = std::max(laps, 1);
  // With 3 laps, lap 4 after the finish still reads "Lap 3/3" and lap 0 reads "Lap 1/3". A total
  // of at least 1 also keeps the clamp's bounds in order.
  return "Lap " + std::to_string(std::clamp(lap, 1, total)) + "/" + std::to_string(total);
}

void RaceHudLapInfo::OnEnable() {
  // Guards against a double subscription. If no statistics exist yet the flag stays false, so the
  // next enable tries again, and the timed refresh still updates the lap until then.
  if (subscribed_) return;
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->onCurrentCarLapCompleted.Add(this, &RaceHudLapInfo::OnLap);
    subscribed_ = true;
  }
}

void RaceHudLapInfo::OnDisable() {
  if (!subscribed_) return;
  // Cleared even when the statistics are already gone, so a later enable can subscribe anew.
  subscribed_ = false;
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->onCurrentCarLapCompleted.Remove(this, &RaceHudLapInfo::OnLap);
  }
}

void RaceHudLapInfo::OnFrame() {
  sinceRefresh_ += world().time().unscaledDeltaTime();
  if (sinceRefresh_ < refreshInterval) return;
  sinceRefresh_ = 0.0f;
  Refresh();
}

void RaceHudLapInfo::Refresh() {
  const VornCarControllerAI* car = VornStatistics::CurrentCar(world()).Get();
  if (!car) return;
  const VornNavigateTWaypoints* navigator = car->NavigateTWaypoints.Get();
  // A car without a navigator counts as being on lap 1.
  const int lap = navigator ? navigator->Lap() : 1;
  if (lap != shownLap_) {
    shownLap_ = lap;
    if (engine::Text* label = lapText.Get()) label->text = LapText(lap, RaceState::Of(world()).totalLaps);
  }
  if (engine::Text* label = timeText.Get()) {
    // The clock reads zero until canRace is set, whatever time the car itself reports.
    label->text = timePrefix + (RaceState::Of(world()).canRace ? car->GetCurrentTotalRaceTimeString() : std::string("00:00:00"));
  }
}

}  // namespace vorn
