/*
 * Checks four keys each frame, acting on release, and turns them into restarts, a log listing or
 * the race start. R leaves the whole restart to VornPlaceCars, while Y runs ResetCarsOnGrid, which
 * moves the existing cars itself. Both ask ChampionShipSystem::MayRestartRace before they change
 * anything.
 */
#include "race/hud/RestartRace.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornCarCamera.h"
#include "race/control/VornStatistics.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/setup/VornPlaceCars.h"

namespace vorn {

void RestartRace::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<RestartRace>("RestartRace");
}

void RestartRace::OnStart() { placeCars = engine::Handle<VornPlaceCars>(VornPlaceCars::Instance(world())); }

void RestartRace::OnFrame() {
  const engine::Input& input = engine::Input::Of(world());
  if (input.GetKeyUp(engine::KeyCode::R)) {
    VornPlaceCars* placer = VornPlaceCars::Instance(world());
    // The tests run left to right, so the cars are placed only after permission is given, and the
    // initial view is asked for only when the placement succeeded.
    if (placer && ChampionShipSystem::MayRestartRace(world(), "Key R") && placer->RestartRaceAutoPositionCarsOnGrid()) {
      VornCarCamera::InitialView(world()) = true;
    }
  }
  if (input.GetKeyUp(engine::KeyCode::Space)) {
    if (const VornStatistics* statistics = VornStatistics::Instance(world())) {
      for (const VornCarControllerAI* car : statistics->GetAllDrivers()) {
        engine::Log::Message(car->GetCarName() + "  " + std::to_string(car->myGridPosition) + " " + std::to_string(car->racePosition));
      }
    }
  }
  if (input.GetKeyUp(engine::KeyCode::Alpha1)) {
    if (VornStatistics* statistics = VornStatistics::Instance(world())) statistics->StartTheRace();
  }
  if (input.GetKeyUp(engine::KeyCode::Y)) ResetCarsOnGrid();
}

// All refusals come before the first car is moved, so a false result means every car is still
// where it was.
bool RestartRace::ResetCarsOnGrid() {
  if (!ChampionShipSystem::MayRestartRace(world(), "Key Y")) {
    return false;
  }
  VornPlaceCars* placer = placeCars.Get();
  // The handle filled in OnStart may be empty, so the instance is looked up again before giving
  // up.
  if (!placer) placer = VornPlaceCars::Instance(world());
  if (!placer) {
    engine::Log::Warning("Restart keys: the scene has no car placement; the cars stay where they are.");
    return false;
  }
  const VornPlaceCars::GridEntries grid = placer->GetGridPositions();
  const std::vector<VornCarControllerAI*> cars = world().FindObjectsOfType<VornCarControllerAI>();
  // Entry 0 isn't used as a slot, so 8 cars need at least 9 entries.
  if (grid.size() < cars.size() + 1) {
    // The size is unsigned, so subtracting 1 from an empty grid would wrap to a huge number.
    engine::Log::Error("Restart keys: the grid has " + std::to_string(grid.empty() ? 0 : grid.size() - 1) + " slots for " +
                       std::to_string(cars.size()) + " cars; the cars stay where they are.");
    return false;
  }
  for (size_t i = 0; i < cars.size(); ++i) {
    const engine::Transform* slot = grid[i + 1].Get();
    // An empty slot leaves just its own car in place; the others are still moved.
    if (!slot) continue;
    engine::Transform& car = cars[i]->transform();
    car.SetPositionAndRotation(slot->position(), slot->rotation());
    if (engine::Rigidbody* body = cars[i]->gameObject().GetComponent<engine::Rigidbody>()) {
      // Without this a car would carry its old motion and spin away from the slot.
      body->SetVelocity(engine::Vector3::Zero());
      body->SetAngularVelocity(engine::Vector3::Zero());
    }
  }
  // Runs after all cars are moved, so the statistics restart with the cars on the grid. The result
  // is true even when no statistics exist.
  if (VornStatistics* statistics = VornStatistics::Instance(world())) statistics->RestartRaceWithoutDestroyingCars();
  return true;
}

}  // namespace vorn
