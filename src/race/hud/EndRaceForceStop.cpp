/*
 * Stops cars whose race has ended and prepares the cars for being handed back. OnStart finds the
 * manager and statistics, sets the road width and equips the listed cars; the restart event equips
 * them again. The physics step then watches the standings for cars with endRace set.
 */
#include "race/hud/EndRaceForceStop.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornStatistics.h"
#include "race/hud/GiveBackCarControl.h"
#include "race/track/VornManager.h"

namespace vorn {

void EndRaceForceStop::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<EndRaceForceStop>("EndRaceForceStop").Field("lapCountWidth", &EndRaceForceStop::lapCountWidth);
}

void EndRaceForceStop::OnStart() {
  mainManager = engine::Handle<VornManager>(VornManager::Instance(world()));
  statistics = engine::Handle<VornStatistics>(VornStatistics::Instance(world()));
  if (VornManager* manager = mainManager.Get()) manager->roadWidth = lapCountWidth;
  // Must follow the statistics lookup above, since EquipCars returns at once without it.
  EquipCars();
  VornStatistics::OnRaceRestarted(world()).Add(this, &EndRaceForceStop::EquipCars);
  listens_ = true;
}

void EndRaceForceStop::OnDestroy() {
  if (listens_) VornStatistics::OnRaceRestarted(world()).Remove(this, &EndRaceForceStop::EquipCars);
}

void EndRaceForceStop::EquipCars() {
  const VornStatistics* stats = statistics.Get();
  if (!stats) return;
  for (VornCarControllerAI* car : stats->GetAllDrivers()) {
    // The check lets EquipCars run after every restart without adding a second component to a car
    // that kept its first.
    if (!car->gameObject().GetComponent<GiveBackCarControl>()) car->gameObject().AddComponent<GiveBackCarControl>();
  }
}

void EndRaceForceStop::OnFixedStep() {
  const VornStatistics* stats = statistics.Get();
  if (!stats) return;
  for (const auto& handle : stats->OpponentsVar) {
    VornCarControllerAI* car = handle.Get();
    // The enabled test makes the stop a one-time act: once the driver is off, later steps skip the
    // car and do not overwrite its inputs. A driver switched on again while endRace is still set
    // would be stopped again.
    if (!car || !car->endRace || !car->enabled()) continue;
    car->SetEnabled(false);
    if (VornCarControllInput* input = car->carInputs.Get()) {
      input->setThrottleInput(0.0f);
      input->setBrakeInput(1.0f);
      input->setHandBrakeInput(1.0f);
    }
  }
}

}  // namespace vorn
