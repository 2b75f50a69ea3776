/*
 * Fills a fixed set of label rows from the statistics' sorted car list, row i showing the car at
 * index i. UpdateStandings does all the work; OnStart calls it once and OnFrame repeats it every
 * refreshInterval. It reads the list afresh each time and stores nothing about the cars, so a
 * change of order shows at the next update.
 */
#include "race/common/RaceState.h"
#include "race/hud/SimpleVornRaceStandings.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/control/VornStatistics.h"

namespace vorn {

void StandingSlot::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<StandingSlot>("StandingSlot")
      .Field("nameText", &StandingSlot::nameText)
      .Field("timeText", &StandingSlot::timeText)
      .Field("placeText", &StandingSlot::placeText);
}

void SimpleVornRaceStandings::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<SimpleVornRaceStandings>("SimpleVornRaceStandings")
      .Field("standingSlots", &SimpleVornRaceStandings::standingSlots)
      .Field("refreshInterval", &SimpleVornRaceStandings::refreshInterval)
      .Field("lapWhileRacing", &SimpleVornRaceStandings::lapWhileRacing)
      .Field("currentCarColor", &SimpleVornRaceStandings::currentCarColor)
      .Field("rowColor", &SimpleVornRaceStandings::rowColor)
      .Field("hideEmptyRows", &SimpleVornRaceStandings::hideEmptyRows);
}

void SimpleVornRaceStandings::OnStart() { UpdateStandings(); }

void SimpleVornRaceStandings::OnFrame() {
  // An interval of zero or less turns the timed refresh off. The rows then change only when
  // UpdateStandings is called.
  if (refreshInterval <= 0.0f) return;
  sinceRefresh_ += world().time().deltaTime();
  if (sinceRefresh_ < refreshInterval) return;
  sinceRefresh_ = 0.0f;
  UpdateStandings();
}

// The name is chosen in order: the driver's own name, then "You" for the player, then a number
// from the grid position. That position counts from 0, so 0 gives "Car 1".
std::string SimpleVornRaceStandings::RowName(const VornCarControllerAI& car) {
  if (!car.driverName.empty()) return car.driverName;
  if (car.IsPlayer || car.gameObject().CompareTag("Player")) return "You";
  return "Car " + std::to_string(car.myGridPosition + 1);
}

void SimpleVornRaceStandings::UpdateStandings() {
  const VornStatistics* statistics = VornStatistics::Instance(world());
  if (!statistics) return;
  const auto& players = statistics->OpponentsVar;  // the live, sorted list
  const VornCarControllerAI* followed = VornStatistics::CurrentCar(world()).Get();
  // A currentCarColor with zero alpha turns colouring off altogether: rowColor isn't applied
  // either, and the labels keep the colours they have.
  const bool highlight = currentCarColor.a > 0.0f;
  for (size_t i = 0; i < standingSlots.size(); ++i) {
    StandingSlot& slot = standingSlots[i];
    // Rows beyond the end of the list, and entries whose car is gone, both give null and are
    // treated as empty.
    const VornCarControllerAI* car = i < players.size() ? players[i].Get() : nullptr;
    if (hideEmptyRows) {
      for (auto* label : {slot.nameText.Get(), slot.timeText.Get(), slot.placeText.Get()}) {
        // Enabled both ways, so a row hidden earlier comes back when a car fills it.
        if (label && label->enabled() != (car != nullptr)) label->SetEnabled(car != nullptr);
      }
    }
    // With hideEmptyRows off, an empty row keeps its last text.
    if (!car) continue;
    const engine::Color color = highlight && car == followed ? currentCarColor : rowColor;
    if (engine::Text* name = slot.nameText.Get()) {
      name->text = RowName(*car);
      if (highlight) name->color = color;
    }
    if (engine::Text* time = slot.timeText.Get()) {
      const VornNavigateTWaypoints* navigator = car->NavigateTWaypoints.Get();
      if (lapWhileRacing && !car->endRace) {
        // The lap stays between 1 and the race's total: with 3 laps, lap 4 reads "Lap 3" and lap 0
        // reads "Lap 1". A car without a navigator shows lap 1.
        time->text = "Lap " + std::to_string(navigator ? std::max(1, std::min(navigator->Lap(), RaceState::Of(world()).totalLaps)) : 1);
      } else {
        // Reached by cars whose race has ended, and by every car when lapWhileRacing is off.
        time->text = car->GetTotalTimeString();
      }
      if (highlight) time->color = color;
    }
    if (engine::Text* place = slot.placeText.Get()) {
      // The place comes from the row's index, not from the car's racePosition, so the numbers run
      // on without repeats.
      place->text = std::to_string(i + 1);
      if (highlight) place->color = color;
    }
  }
}

}  // namespace vorn
