#include "heist/CityPlayerCar.h"

#include <algorithm>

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
#include "race/car/VornPlayerControls.h"
#include "race/car/VornRaceStandings.h"
#include "race/common/RaceState.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/setup/PlayerCarPaint.h"
#include "race/setup/VornPlaceCars.h"

namespace vorn {

namespace {
/// Earliest start time (s) the touch pedals treat as a race under way.
constexpr float kEarliestStart = 1.0f;
}  // namespace

void CityPlayerCar::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<CityPlayerCar>("CityPlayerCar")
      .Field("carsFolder", &CityPlayerCar::carsFolder)
      .Field("carShader", &CityPlayerCar::carShader)
      .Field("shaderColorPropertyName", &CityPlayerCar::shaderColorPropertyName)
      .Field("decalTextures", &CityPlayerCar::decalTextures);
}

void CityPlayerCar::OnCreate() {
  // Free roaming: nothing holds the brake waiting for a start.
  RaceState::Of(world()).canRace = true;
  // The city has started when the car is placed. The race's touch pedals keep an automatic gearbox
  // in first gear while the start time is below kEarliestStart, which would stop the car backing up.
  RaceState::Of(world()).raceStartTime = std::max(world().time().time(), kEarliestStart);
  Spawn();
}

void CityPlayerCar::OnDestroy() {
  RaceState::Of(world()).canRace = false;
  RaceState::Of(world()).raceStartTime = 0.0f;
  if (followed_ && VornRaceStandings::CurrentCar(world()) == followed_) {
    VornRaceStandings::CurrentCar(world()) = {};
  }
}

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
  Paint(*made);
  AssignControls(*made);
  car = made;
}

void CityPlayerCar::Paint(engine::GameObject& made) {
  // The race set-up's paint settings when the menu carried them here, else this component's.
  const VornLevelLoadVariables* settings = VornLevelLoadVariables::Instance(world());
  const bool raceSettings = settings && !settings->carShader.empty();
  const std::vector<std::string>& shaders = raceSettings ? settings->carShader : carShader;
  const std::vector<std::string>& properties = raceSettings ? settings->shaderColorPropertyName : shaderColorPropertyName;
  const std::vector<engine::TextureRef> decals = decalTextures.empty() ? PlayerCarPaint::ShippedDecals() : decalTextures;
  PlayerCarPaint::ApplySaved(made, shaders, properties, decals, engine::ProfileStore::Default());
}

void CityPlayerCar::AssignControls(engine::GameObject& made) {
  VornCarControllerAI* ai = made.GetComponentInChildren<VornCarControllerAI>(true);
  if (!ai) {
    return;
  }
  // The touch controls and the camera keys follow this car, as they follow the player's race car.
  VornRaceStandings::CurrentCar(world()) = ai;
  followed_ = ai;
  if (const VornLevelLoadVariables* settings = VornLevelLoadVariables::Instance(world())) {
    VornPlaceCars::AssignPlayerControls(*ai, settings->firstPlayerSettings);
  }
  const engine::ProfileStore& store = engine::ProfileStore::Default();
  if (!store.HasKey(ProfileKeys::kMobileControllerIndex)) {
    return;
  }
  VornPlayerControls* controls = nullptr;
  if (const VornCarControllInput* input = ai->carInputs.Get()) {
    controls = input->PlayerControls().Get();
  }
  if (!controls) {
    controls = made.GetComponentInChildren<VornPlayerControls>(true);
  }
  if (controls) {
    controls->mobileControlSelected = store.GetInt(ProfileKeys::kMobileControllerIndex);
    controls->InitializeInputs();
  }
}

}  // namespace vorn
