/*
 * Fills a table of text labels with driver names and total times once, in OnStart, and does not
 * follow later changes. Row i gets car i of the list that the statistics return.
 */
#include "race/hud/GetDataFromVorn.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornStatistics.h"

namespace vorn {

void PlayerUI::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<PlayerUI>("PlayerUI")
      .Field("playerNameText", &PlayerUI::playerNameText)
      .Field("elapsedTimeText", &PlayerUI::elapsedTimeText);
}

void GetDataFromVorn::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<GetDataFromVorn>("GetDataFromVorn").Field("playerUIArray", &GetDataFromVorn::playerUIArray);
}

void GetDataFromVorn::OnStart() {
  // Without statistics the car list is empty, so a table with rows ends in the mismatch message,
  // while an empty table passes and the loop does nothing.
  const VornStatistics* statistics = VornStatistics::Instance(world());
  const std::vector<VornCarControllerAI*> cars = statistics ? statistics->GetAllDrivers() : std::vector<VornCarControllerAI*>{};
  if (cars.size() != playerUIArray.size()) {
    engine::Log::Error(kMismatch);
    return;
  }
  for (size_t i = 0; i < cars.size(); ++i) {
    // Each label is checked by itself, so a row that has just one of the two still shows it.
    if (engine::Text* name = playerUIArray[i].playerNameText.Get()) name->text = cars[i]->driverName;
    if (engine::Text* time = playerUIArray[i].elapsedTimeText.Get()) time->text = cars[i]->GetTotalTimeString();
  }
}

}  // namespace vorn
