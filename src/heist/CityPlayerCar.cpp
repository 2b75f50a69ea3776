#include "heist/CityPlayerCar.h"

#include "profile/ProfileKeys.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFiles.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornDrivetrain.h"
#include "race/common/RaceState.h"

namespace vorn {

void CityPlayerCar::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<CityPlayerCar>("CityPlayerCar").Field("carsFolder", &CityPlayerCar::carsFolder);
}

void CityPlayerCar::OnCreate() {
  // Free roaming: nothing holds the brake waiting for a start.
  RaceState::Of(world()).canRace = true;
  Spawn();
}

void CityPlayerCar::OnDestroy() { RaceState::Of(world()).canRace = false; }

void CityPlayerCar::Spawn() {
  const auto templates = engine::Resources::LoadAllTemplates(carsFolder);
  if (templates.empty()) {
    engine::Log::Error("CityPlayerCar: there are no car templates in \"" + carsFolder + "\"; the city has no player car.");
    return;
  }
  const std::string selected = engine::ProfileStore::Default().GetString(ProfileKeys::kSelectedCars);
  std::shared_ptr<const engine::Template> chosen;
  for (const auto& candidate : templates) {
    if (candidate && candidate->name() == selected) {
      chosen = candidate;
    }
  }
  if (!chosen) {
    chosen = templates.front();
    if (!selected.empty()) {
      engine::Log::Warning("CityPlayerCar: the selected car \"" + selected + "\" has no template; \"" +
                           chosen->name() + "\" is used.");
    }
  }
  engine::GameObject* made =
      engine::Instantiate(world(), chosen->ref(), transform().position(), transform().rotation());
  if (!made) {
    engine::Log::Error("CityPlayerCar: the car \"" + chosen->name() + "\" could not be made.");
    return;
  }
  made->SetTag("Player");
  engine::Log::Message("City: the player drives the " + chosen->name() + ".");
  // No track here: the lap and waypoint follower has nothing to follow.
  for (VornNavigateTWaypoints* navigator : made->GetComponentsInChildren<VornNavigateTWaypoints>(true)) {
    navigator->SetEnabled(false);
  }
  if (VornCarControllerAI* ai = made->GetComponentInChildren<VornCarControllerAI>(true)) {
    ai->IsPlayer = true;
    if (VornCarControllInput* input = ai->carInputs.Get()) {
      input->carPilot = true;
    }
  }
  if (VornCarControllInput* input = made->GetComponentInChildren<VornCarControllInput>(true)) {
    input->carPilot = true;
  }
  // Ready to drive off: first gear engaged, as the race set-up leaves its cars on the grid.
  if (VornDrivetrain* drivetrain = made->GetComponentInChildren<VornDrivetrain>(true)) {
    drivetrain->gear = VornDrivetrain::kFirst;
    drivetrain->gearWanted = VornDrivetrain::kFirst;
  }
  car = made;
}

}  // namespace vorn
