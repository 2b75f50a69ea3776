// Car templates and their lookups, the player's car, racing numbers, name labels and the
// camera's depth point.

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFiles.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "profile/ProfileKeys.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornPlayerControls.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/control/VornObjectDepthPointFinder.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/setup/PlayerCarPaint.h"
#include "race/setup/VornPlaceCars.h"

namespace vorn {

namespace {

// Each template goes into both lists as the same shared pointer, not as a second load.
// GetPlayerCar relies on that when it looks for the player's template in the AI list by pointer.
// Both lists are appended to, so the caller clears whichever one must start empty.
void AppendFolder(std::string_view folder, VornPlaceCars::TemplateList& a, VornPlaceCars::TemplateList& b) {
  for (const auto& found : engine::Resources::LoadAllTemplates(folder)) {
    a.push_back(found);
    b.push_back(found);
  }
}

void AppendRefs(const std::vector<engine::TemplateRef>& refs, VornPlaceCars::TemplateList& a,
                VornPlaceCars::TemplateList& b) {
  for (const engine::TemplateRef& ref : refs) {
    // A reference that fails to load is skipped, so no null entry reaches either list from here.
    if (auto loaded = engine::Resources::LoadTemplate(ref)) {
      a.push_back(loaded);
      b.push_back(loaded);
    }
  }
}

}  // namespace

// Fills the three pools from the level-load settings in two stages: the shared default folder
// first, then the police and AI sources, which replace their own pool but only add to the players'
// pool. With no settings all three come back empty.
void VornPlaceCars::LoadCarObjects(TemplateList& players, TemplateList& cops, TemplateList& ais) {
  players.clear();
  cops.clear();
  ais.clear();
  const VornLevelLoadVariables* settings = Settings();
  if (!settings) {
    return;
  }
  // In preloaded mode this default is left out, so a pool stays empty unless the folders or
  // references below fill it.
  if (!settings->preloadCarsEnabled) {
    const TemplateList cars = engine::Resources::LoadAllTemplates(kCarsFolder);
    players = cars;
    cops = cars;
    ais = cars;
  }
  // One configured source is enough to drop the default police pool. The players' pool is not
  // cleared, so players can also pick these cars, and a template already loaded from the default
  // folder is then listed twice.
  if (!settings->copCarsFolders.empty() || !settings->copsForRace.empty()) {
    cops.clear();
    for (const std::string& folder : settings->copCarsFolders) {
      AppendFolder(folder, cops, players);
    }
    AppendRefs(settings->copsForRace, cops, players);
  }
  if (!settings->carsFolders.empty() || !settings->CarsForRace.empty()) {
    ais.clear();
    for (const std::string& folder : settings->carsFolders) {
      AppendFolder(folder, ais, players);
    }
    AppendRefs(settings->CarsForRace, ais, players);
  }
}

// The path is taken by value because the separators are rewritten in place; the caller's list
// keeps its original spelling, which GetPlayerCar compares against aiCarsList.
std::shared_ptr<const engine::Template> VornPlaceCars::LoadByPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return engine::Resources::LoadTemplate(path);
}

std::optional<std::string> VornPlaceCars::GetCarItem(std::string_view carName, const std::vector<std::string>& paths) {
  if (paths.empty()) {
    return std::nullopt;
  }
  for (const std::string& path : paths) {
    // A substring match, so list order decides: for "GT", the path "Cars/GT_Red" wins over a later
    // "Cars/GT".
    if (path.find(carName) != std::string::npos) {
      return path;
    }
  }
  return paths.front();
}

std::shared_ptr<const engine::Template> VornPlaceCars::GetCar(std::string_view carName,
                                                              const std::vector<std::string>& paths) {
  const std::optional<std::string> path = GetCarItem(carName, paths);
  return path ? LoadByPath(*path) : nullptr;
}

// Unlike GetCarItem this compares the whole name, so "GT" does not pick "GT_Red". With no match
// the first template is used, and only an empty list gives null.
std::shared_ptr<const engine::Template> VornPlaceCars::GetCar_2(std::string_view carName, const TemplateList& templates) {
  for (const auto& candidate : templates) {
    if (candidate && candidate->name() == carName) {
      return candidate;
    }
  }
  return templates.empty() ? nullptr : templates.front();
}

// Resolves the car name, picks its template by path or from the loaded pool, and spawns it on the
// slot of the current player. randomPos must already hold an entry at index playerCounts; that
// counter is read here but not advanced.
engine::GameObject* VornPlaceCars::GetPlayerCar(std::string_view /*selectedCar*/) {
  const VornLevelLoadVariables* settings = Settings();
  if (!settings) {
    return nullptr;
  }
  std::string carName = engine::ProfileStore::Default().GetString(ProfileKeys::kSelectedCars);
  // In a championship the player drives for a team, in the team's car.
  if (const ChampionShipSystem* system = ChampionShipSystem::currentChampionShip ? ChampionShipSystem::Instance(world()) : nullptr) {
    for (const ChampionShipDrivers& driver : system->championShipDrivers) {
      // The loop does not stop at a match, so the last driver marked as player with a car set
      // decides. Without one, the name saved in the profile stands.
      if (driver.imPlayer && !driver.AIcarsDrivers.car.empty()) carName = driver.AIcarsDrivers.car;
    }
  }
  std::shared_ptr<const engine::Template> chosen;
  if (settings->preloadCarsEnabled) {
    if (settings->uniquePlayersCars) {
      // GetCar below repeats this lookup with the same arguments, so the path taken from the AI
      // list is the one the player gets. Only its first occurrence is erased; a car listed twice
      // stays available to the AI once.
      if (const auto path = GetCarItem(carName, carsList)) {
        if (auto it = std::find(aiCarsList.begin(), aiCarsList.end(), *path); it != aiCarsList.end()) {
          aiCarsList.erase(it);
        }
      }
    }
    chosen = GetCar(carName, carsList);
  } else {
    chosen = GetCar_2(carName, playersCarObjectList);
    if (settings->uniquePlayersCars && chosen) {
      // Compares pointers, not names: the entry is found only if both pools hold the same template
      // object, as they do when one load filled both.
      if (auto it = std::find(aiCarObjectList.begin(), aiCarObjectList.end(), chosen); it != aiCarObjectList.end()) {
        aiCarObjectList.erase(it);
      }
    }
  }
  if (!chosen) {
    return nullptr;
  }
  // The grid list begins with the container itself, so slot numbers are shifted by one: slot 4 is
  // entry 5.
  const size_t entry = static_cast<size_t>(randomPos[static_cast<size_t>(playerCounts)] + 1);
  const engine::Transform* slot = gridPositions()[entry].Get();
  // If the slot's transform no longer exists, the car is spawned at the origin without rotation.
  return engine::Instantiate(world(), chosen->ref(), slot ? slot->position() : engine::Vector3::Zero(),
                             slot ? slot->rotation() : engine::Quaternion::Identity());
}

void VornPlaceCars::PlayerControlsAsigment(VornPlayerControls& playerControls,
                                           const VornControlAsigment& controlAsigments) {
  // The car's own clutch button and its choice to keep its own controls stay as they are.
  const std::string clutchButton = playerControls.clutchButton;
  const bool useCarInputControls = playerControls.useCarInputControls;
  // Assigns only the base part, overwriting every assignment field at once; that is why the two
  // kept values are saved before and put back after.
  static_cast<VornControlAsigment&>(playerControls) = controlAsigments;
  playerControls.clutchButton = clutchButton;
  playerControls.useCarInputControls = useCarInputControls;
  // Must come last, so the inputs are set up from the final values, including the two restored
  // ones.
  playerControls.InitializeInputs();
}

void VornPlaceCars::AssignPlayerControls(VornCarControllerAI& ai, const VornPlayerSettings& settings) {
  if (settings.controlAsigments.useCarInputControls) {
    return;
  }
  VornPlayerControls* controls = nullptr;
  if (const VornCarControllInput* input = ai.carInputs.Get()) {
    controls = input->PlayerControls().Get();
  }
  if (!controls) {
    // Starts at the root so that controls placed above or beside the AI component in the hierarchy
    // are found as well.
    controls = ai.transform().root().gameObject().GetComponentInChildren<VornPlayerControls>(true);
  }
  if (controls) {
    PlayerControlsAsigment(*controls, settings.controlAsigments);
  }
}

void VornPlaceCars::SetPlayerCarShaderColors(engine::GameObject& car, const VornPlayerSettings& settings,
                                            bool profilePlayer) {
  // Only the first selected colour is used; with none selected the car is not repainted here. This
  // has to run before the saved paint, which goes on top.
  if (!settings.selectedCarColor.empty()) {
    PaintCar(car, engine::Color(settings.selectedCarColor.front()));
  }
  const VornLevelLoadVariables* level = Settings();
  if (profilePlayer && level && !level->carShader.empty()) {
    PlayerCarPaint::ApplySaved(car, level->carShader, level->shaderColorPropertyName, PlayerCarPaint::ShippedDecals(),
                               engine::ProfileStore::Default());
  }
}

// The caller's index is shared between cars and moves on only when a random number is handed out,
// so cars with a fixed number use up no list entry.
void VornPlaceCars::AssignCarNumber(bool random, VornCarControllerAI& ai, int& carNumbersIndexer,
                                    const std::vector<int>& randomCarNumbers, const std::string& carNumber) {
  if (!random) {
    ai.carNumber = carNumber;
    return;
  }
  const int size = static_cast<int>(randomCarNumbers.size());
  if (carNumbersIndexer >= 0 && carNumbersIndexer < size) {
    ai.carNumber = std::to_string(randomCarNumbers[static_cast<size_t>(carNumbersIndexer)]);
  } else {
    // More cars take a random number than the list holds: count on above the number range.
    const VornLevelLoadVariables* settings = Settings();
    const int highest = settings ? settings->carNumberMax : 0;
    // Continues past the highest number so it cannot repeat one from the list's range: with a
    // maximum of 99 and 20 listed numbers, index 20 gives 100 and index 21 gives 101.
    const int number = highest + 1 + (carNumbersIndexer - size);
    engine::Log::Warning("The racing number list is used up; \"" + ai.GetCarName() + "\" gets number " +
                         std::to_string(number) + ".");
    ai.carNumber = std::to_string(number);
  }
  ++carNumbersIndexer;
}

void VornPlaceCars::AddDriverNameLabel(engine::GameObject& car) {
  engine::Transform& carTransform = car.transform();
  // ObjectSize leaves the car at the origin with zero rotation, so its grid pose is saved here and
  // restored at the end.
  const engine::Vector3 position = carTransform.position();
  const engine::Quaternion rotation = carTransform.rotation();
  const VornLevelLoadVariables* settings = Settings();
  if (settings && settings->addDriverNamesOnTopOfCars && !settings->driverNameslabel.path.empty()) {
    if (engine::GameObject* label =
            engine::Instantiate(world(), settings->driverNameslabel, engine::Vector3::Zero(), rotation)) {
      // Measured before the label becomes a child, otherwise the label's own renderers would count
      // towards the height. A car 1.5 high with a y offset of 0.3 carries its label at 1.8.
      const float height = ObjectSize(car).y;
      label->transform().SetParent(&carTransform);
      label->transform().SetLocalPosition(
          {settings->labelOffset.x, height + settings->labelOffset.y, settings->labelOffset.z});
      label->transform().SetLocalRotation(engine::Quaternion::Identity());
    }
  }
  carTransform.SetPositionAndRotation(position, rotation);
}

// Hangs a helper object on the car, created in the car's own scene, at a fixed local offset so
// that it follows every move and turn. The finder component is added once the pose is set.
void VornPlaceCars::createDepthPointForCamera(engine::Transform& carTransform) {
  engine::GameObject& depth = world().CreateGameObject("Depth", carTransform.gameObject().sceneHandle());
  depth.transform().SetParent(&carTransform, false);
  depth.transform().SetLocalPosition({0.0f, 2.0f, 25.0f});
  depth.transform().SetLocalEulerAngles(engine::Vector3::Zero());
  depth.AddComponent<VornObjectDepthPointFinder>();
}

}  // namespace vorn
