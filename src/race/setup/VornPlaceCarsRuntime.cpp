// Cars brought into or taken out of a running race, obstacles, and the capture-the-flag preparation.
// The race manager's list, every car's opponent list and the standings are kept in step. The race
// camera's target list is the fourth; its calls are skipped when the scene has no race camera.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/data/SceneFiles.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/common/RaceState.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornCarDamage.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/control/VornCarCamera.h"
#include "race/control/VornStatistics.h"
#include "race/setup/VornPlaceCars.h"
#include "race/track/VornManager.h"
#include "race/track/VornObstacle.h"
#include "race/track/VornWPManager.h"

namespace vorn {

namespace {

using Driver = engine::Handle<VornCarControllerAI>;

// Compares the cars behind the handles. ai must not be null, since a handle whose car is gone
// would then count as a match.
bool Contains(const std::vector<Driver>& list, const VornCarControllerAI* ai) {
  return std::any_of(list.begin(), list.end(), [ai](const Driver& car) { return car.Get() == ai; });
}

// Brings an angle into [0, 360). fmod keeps the sign, so -90 stays -90 and becomes 270, and 725
// becomes 5. The last test is for tiny negative angles: adding 360 to them rounds to exactly 360,
// which has to be 0.
float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

void AddToCamera(VornCarCamera* camera, VornCarControllerAI& ai) {
  if (camera) {
    camera->AddOpponent(ai.carInputs.Get());
  }
}

void EnableNavigator(VornCarControllerAI& ai, float lapCounterWidth) {
  if (VornNavigateTWaypoints* navigator = ai.NavigateTWaypoints.Get()) {
    navigator->SetEnabled(true);
    navigator->lapCounterWidth = lapCounterWidth;
  }
}

}  // namespace

// Makes a car known to the manager and to the cars already racing. Both lists are checked first,
// so linking a car again adds no second entry. The new car's own opponent list is not filled here.
void VornPlaceCars::LinkCar(VornCarControllerAI& ai) {
  VornManager* manager = VornManager::Instance(world());
  if (!manager) {
    engine::Log::Warning("No VornManager in the scene: \"" + ai.GetCarName() + "\" was not added to the race.");
    return;
  }
  // The copy is taken before the append, so a newly added car is not visited below and does not
  // become its own opponent.
  const std::vector<Driver> before = manager->opponentsVar;
  if (!Contains(manager->opponentsVar, &ai)) {
    manager->opponentsVar.emplace_back(&ai);
  }
  for (const Driver& car : before) {
    VornCarControllerAI* other = car.Get();
    if (!other) {
      continue;
    }
    if (!Contains(other->OpponentsVar, &ai)) {
      other->OpponentsVar.emplace_back(&ai);
    }
    // The count is refreshed even for a car that had the opponent listed already.
    other->UpdateOppQuantity();
  }
}

// Must run once the car stands in its final orientation, because the starting velocity points
// along its forward direction. With another start type only the flag is cleared; speedOverride and
// the velocity stay as they are.
void VornPlaceCars::ApplyRollingStart(VornCarControllerAI& ai) {
  const VornLevelLoadVariables* settings = Settings();
  if (settings && settings->raceStartType == RaceStartType::Rolling) {
    ai.rollingStart = true;
    ai.speedOverride = settings->rollingStartSpeedRestriction;
    if (auto* body = ai.gameObject().GetComponent<engine::Rigidbody>()) {
      body->SetVelocity(ai.transform().forward() * settings->rollingStartInitialSpeed);
    }
  } else {
    ai.rollingStart = false;
  }
}

// Creates a car on the grid and enters it in the manager's list, the standings and the camera. It
// returns null when the grid or the pits have no place left, or when the template gives no car.
// Driver tuning, controls and paint are left to AddNewPlayerCar and AddNewAICar, which call this
// first.
VornCarControllerAI* VornPlaceCars::AddNewCar(const engine::TemplateRef& car, bool isAI) {
  const GridEntries entries = EntriesOf(gridPositionsCars.Get());
  VornManager* manager = VornManager::Instance(world());
  // The lowest free slot is taken, so a slot given back by RemoveCar_2 is filled before higher
  // ones. With none free, lastGridPosition keeps the value left by the previous call.
  for (size_t i = 0; i < usedGridPosition.size(); ++i) {
    if (!usedGridPosition[i]) {
      usedGridPosition[i] = true;
      lastGridPosition = static_cast<int>(i);
      break;
    }
  }
  // The + 1 steps over the container in entry 0. A grid of 4 slots has 5 entries: slot 3 uses
  // entry 4, and a position of 4 is refused.
  if (lastGridPosition + 1 >= static_cast<int>(entries.size())) {
    return nullptr;
  }
  const VornWPManager* track = VornWPManager::Instance(world());
  if (track && track->pitsActive && track->finalPitNumber < pitNumber) {
    return nullptr;
  }
  // The handle may no longer lead to a transform; the car then appears at the origin without
  // rotation.
  const engine::Transform* entry = entries[static_cast<size_t>(lastGridPosition + 1)].Get();
  engine::GameObject* instance = engine::Instantiate(world(), car, entry ? entry->position() : engine::Vector3::Zero(),
                                                     entry ? entry->rotation() : engine::Quaternion::Identity());
  if (!instance) {
    return nullptr;
  }
  instance->SetActive(true);
  VornCarControllerAI* ai = instance->GetComponentInChildren<VornCarControllerAI>(true);
  if (!ai) {
    // Nothing refers to the instance yet, since the lists are filled only further down, so it can
    // be destroyed at once.
    world().DestroyImmediate(*instance);
    return nullptr;
  }
  if (manager) {
    LinkCar(*ai);
  }
  if (VornCarControllInput* input = ai->carInputs.Get()) {
    input->carPilot = !isAI;
  }
  ai->IsPlayer = !isAI;
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->AddOpponent(ai);
  }
  AddToCamera(RaceCamera(), *ai);
  ai->pitNumber = pitNumber;
  // RemoveCar_2 reads this slot to give it back. It must be stored before lastGridPosition moves
  // on.
  ai->myGridPosition = lastGridPosition;
  ++pitNumber;
  ++lastGridPosition;
  // A car that joins late gets the start time of the race, not the moment it was added.
  ai->SetStartTime(RaceState::Of(world()).raceStartTime);
  return ai;
}

// Copies the level's rules onto one car, while choice selects the parts that differ between
// players, AI cars and the grid. Parts not chosen keep the values the car already has.
void VornPlaceCars::ApplyLevelSettings(VornCarControllerAI& ai, engine::GameObject& car,
                                       const VornLevelLoadVariables& settings, LevelSettingsChoice choice) {
  VornDrivetrain* train = ai.drivetrain.Get();
  if (train) {
    train->fuelConsumptionMultiplier = static_cast<float>(settings.fuelComsumptionMultiplier);
  }
  // The damage switch is set on a car with a drivetrain, or on any car when the caller does not
  // ask for one.
  if (train || !choice.damageNeedsDrivetrain) {
    if (auto* damage = car.GetComponentInChildren<VornCarDamage>(true)) {
      damage->disableDamage = settings.disableDamage;
    }
  }
  ai.resetTime = settings.respawnTime;
  ai.resetTime1 = settings.unstuckTime;
  ai.respawnAtWP = settings.respawnAtWP;
  ai.respawn = settings.respwanActive;
  ai.respawnHeight = settings.respawnHeight;
  ai.respawnOutOfLimitMaxDistance = settings.respawnOutOfLimitMaxDistance;
  ai.overrideNitroInput = choice.aiNitro ? settings.overrideNitroInputAI : settings.overrideNitroInputPlayer;
  if (choice.threeWideStyle) {
    ai.threeWideStyle = settings.threeWideStyle;
  }
  if (choice.gridRules) {
    ai.captureTheFlagHitStrength = settings.captureTheFlagHitStrength;
    ai.alwaysRespawn = settings.alwaysRespawnAI;
    ai.respawnSpeed = settings.respawnSpeed;
  }
}

// Second half of adding a player during a race: level rules, gear and assist options, key
// assignment, tuning, paint and navigation. Without settings the car stays as it was.
// ai.playerNumber must be set before the call, because the choice of paint depends on it.
void VornPlaceCars::ConfigureRuntimePlayer(VornCarControllerAI& ai, const VornPlayerSettings& controls,
                                           const std::string& driverName) {
  const VornLevelLoadVariables* settings = Settings();
  if (!settings) {
    return;
  }
  VornCarControllInput* input = ai.carInputs.Get();
  // A player's car added during the race: the player's nitro override, and the damage switch only
  // onto a car with a drivetrain, as on the grid.
  ApplyLevelSettings(ai, ai.gameObject(), *settings, {.aiNitro = false, .damageNeedsDrivetrain = true});
  if (VornDrivetrain* train = ai.drivetrain.Get()) {
    train->automatic = controls.automaticGearShifting;
    train->automaticClucth = controls.automaticClutch;
  }
  if (input) {
    input->controllerInputDigital = controls.controlDigital;
    input->startEngine = controls.startEngineOnStart;
  }
  ai.driverName = controls.playerName();
  ai.pitsAutopilot = controls.pitsAutoPilot;
  ai.autoBrake = controls.autoBrake;
  ai.autoSteering = controls.autoSteering;
  ai.autoThrottle = controls.autoThrottle;
  AssignPlayerControls(ai, controls);
  // loadAI stores driverName in ai.driverName, so this is the name the car ends up with.
  loadAI(ai, driverName, settings->driverSettings);
  // The same paint as on the grid: the chosen colour, and for the profile's own player the colour,
  // pearl and decal saved in the paint shop. With one player every player car made again is that
  // player's; with several, the first player is the profile's. The shared rules know the car by its tag.
  engine::GameObject& car = ai.transform().root().gameObject();
  const bool profilePlayer = (ai.playerNumber == 0 || settings->otherPlayers.empty()) && !settings->AIcarDemo;
  SetPlayerCarShaderColors(car, controls, profilePlayer);
  // In the AI demo no car is tagged as a player's.
  if (!settings->AIcarDemo) {
    car.SetTag("Player");
  }
  EnableNavigator(ai, settings->lapCounterWidth);
}

// AddNewCar places and lists the car; the rest makes it a player's. When it returns null,
// playerCounts is not advanced, so no player number is lost.
VornCarControllerAI* VornPlaceCars::AddNewPlayerCar(const engine::TemplateRef& car, const VornPlayerSettings& controls,
                                                    const std::string& driverName) {
  VornCarControllerAI* ai = AddNewCar(car, false);
  if (!ai) {
    return nullptr;
  }
  if (VornCarControllInput* input = ai->carInputs.Get()) {
    input->carPilot = true;
  }
  ai->IsPlayer = true;
  ApplyRollingStart(*ai);
  // The number is given before ConfigureRuntimePlayer, which treats player 0 as the owner of the
  // profile when it paints the car.
  ai->playerNumber = playerCounts;
  ++playerCounts;
  ai->SetEnabled(true);
  ConfigureRuntimePlayer(*ai, controls, driverName);
  return ai;
}

// Adds a player's car that exists already. It does the listing that AddNewCar would do, but
// creates nothing, takes no grid slot and does not test the number of pits. Position and
// myGridPosition stay as the caller left them, so the car must be in place before the call.
VornCarControllerAI* VornPlaceCars::AddNewPlayerCar_2(VornCarControllerAI* player, const VornPlayerSettings& controls,
                                                      const std::string& driverName) {
  if (!player) {
    return nullptr;
  }
  LinkCar(*player);
  if (VornCarControllInput* input = player->carInputs.Get()) {
    input->carPilot = true;
  }
  player->IsPlayer = true;
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->AddOpponent(player);
  }
  AddToCamera(RaceCamera(), *player);
  player->pitNumber = pitNumber;
  ApplyRollingStart(*player);
  ++pitNumber;
  player->SetStartTime(RaceState::Of(world()).raceStartTime);
  player->playerNumber = playerCounts;
  ++playerCounts;
  player->SetEnabled(true);
  ConfigureRuntimePlayer(*player, controls, driverName);
  return player;
}

// Counterpart of ConfigureRuntimePlayer for a car driven by the computer: it takes the controls
// away from the player, then applies level rules, tuning, paint and navigation. Without settings
// nothing is changed, not even the pilot flag.
void VornPlaceCars::ConfigureRuntimeAI(VornCarControllerAI& ai, engine::Color carColor, const std::string& driverName,
                                       const std::vector<DriversSettings>* levels) {
  const VornLevelLoadVariables* settings = Settings();
  if (!settings) {
    return;
  }
  if (VornCarControllInput* input = ai.carInputs.Get()) {
    input->carPilot = false;
    input->controllerInputDigital = false;
  }
  ai.IsPlayer = false;
  ai.SetEnabled(true);
  ai.pitsAutopilot = false;
  // An AI car added during the race takes the damage switch even without a drivetrain (a car
  // driven by the platform's physics has none), and none of the grid's own rules.
  ApplyLevelSettings(ai, ai.gameObject(), *settings,
                     {.aiNitro = true, .damageNeedsDrivetrain = false, .threeWideStyle = true});
  // The current and the wanted gear are set together so that the two agree.
  if (VornDrivetrain* train = ai.drivetrain.Get()) {
    train->gear = VornDrivetrain::kFirst;
    train->gearWanted = VornDrivetrain::kFirst;
  }
  // A list given by the caller replaces the level's drivers as a whole; null selects the list in
  // the settings.
  loadAI(ai, driverName, levels ? *levels : settings->driverSettings);
  createDepthPointForCamera(ai.transform());
  PaintCar(ai.gameObject(), carColor);
  EnableNavigator(ai, settings->lapCounterWidth);
}

// The rolling start comes after AddNewCar, which has by then placed and turned the car. A null
// specificDriverSetting leaves the tuning to the level's own list.
VornCarControllerAI* VornPlaceCars::AddNewAICar(const engine::TemplateRef& car, engine::Color carColor,
                                                const std::string& driverName,
                                                const std::vector<DriversSettings>* specificDriverSetting) {
  VornCarControllerAI* ai = AddNewCar(car, true);
  if (!ai) {
    return nullptr;
  }
  ApplyRollingStart(*ai);
  ConfigureRuntimeAI(*ai, carColor, driverName, specificDriverSetting);
  return ai;
}

// Adds an AI car that exists already. Like AddNewPlayerCar_2 it lists the car and takes a pit
// number but no grid slot. Player numbers are not touched.
VornCarControllerAI* VornPlaceCars::AddNewAICar_2(VornCarControllerAI* ai, engine::Color carColor,
                                                  const std::string& driverName,
                                                  const std::vector<DriversSettings>* specificDriverSetting) {
  if (!ai) {
    return nullptr;
  }
  LinkCar(*ai);
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->AddOpponent(ai);
  }
  AddToCamera(RaceCamera(), *ai);
  ai->pitNumber = pitNumber;
  ++pitNumber;
  ai->SetStartTime(RaceState::Of(world()).raceStartTime);
  ApplyRollingStart(*ai);
  ConfigureRuntimeAI(*ai, carColor, driverName, specificDriverSetting);
  return ai;
}

// Puts an object on the track that the other cars have to reckon with. It enters the manager's
// list only: it gets no grid slot and no pit number, and joins neither the standings nor the
// camera.
VornCarControllerAI* VornPlaceCars::AddObstacle(const engine::TemplateRef& car, engine::Vector3 position,
                                                engine::Vector3 eulerDegrees) {
  engine::GameObject* instance = engine::Instantiate(world(), car, position, engine::Quaternion::Euler(eulerDegrees));
  if (!instance) {
    return nullptr;
  }
  instance->SetActive(true);
  VornManager* manager = VornManager::Instance(world());
  // Copied before the new entry is added, so only the cars that were there before refresh their
  // count.
  const std::vector<Driver> before = manager ? manager->opponentsVar : std::vector<Driver>{};
  VornCarControllerAI* ai = instance->GetComponentInChildren<VornCarControllerAI>(true);
  // A template without a controller is given one, because the manager's list holds controllers.
  if (!ai) {
    ai = instance->AddComponent<VornCarControllerAI>();
  }
  if (manager) {
    manager->opponentsVar.emplace_back(ai);
  }
  for (const Driver& other : before) {
    if (other) {
      other->UpdateOppQuantity();
    }
  }
  return ai;
}

VornCarControllerAI* VornPlaceCars::AddNewObstacle_2(const engine::TemplateRef& car, bool /*hitMe*/,
                                                     engine::Vector3 position, engine::Vector3 eulerDegrees) {
  VornCarControllerAI* ai = AddObstacle(car, position, eulerDegrees);
  if (!ai) {
    return nullptr;
  }
  if (VornNavigateTWaypoints* navigator = ai->NavigateTWaypoints.Get()) {
    navigator->SetEnabled(true);
  }
  if (VornCarControllInput* input = ai->carInputs.Get()) {
    input->carPilot = false;
  }
  // The controller stays enabled, but neither the pilot flag nor IsPlayer marks the obstacle as a
  // player's car.
  ai->IsPlayer = false;
  ai->SetEnabled(true);
  if (VornManager* manager = VornManager::Instance(world())) {
    manager->opponentsVar.emplace_back(ai);
  }
  if (VornNavigateTWaypoints* navigator = ai->NavigateTWaypoints.Get()) {
    navigator->SetEnabled(true);
  }
  return ai;
}

// Takes the rotation as a quaternion. Its angles are brought into [0, 360) degrees before they are
// passed on, so -90 arrives as 270.
VornCarControllerAI* VornPlaceCars::AddNewObstacle(const engine::TemplateRef& car, bool hitMe, engine::Vector3 position,
                                                   engine::Quaternion rotation) {
  const engine::Vector3 euler = rotation.EulerAngles();
  return AddNewObstacle_2(car, hitMe, position, {Wrap360(euler.x), Wrap360(euler.y), Wrap360(euler.z)});
}

bool VornPlaceCars::RemoveCar(VornCarControllerAI* car) { return RemoveCar_2(car, true); }

// Takes a car out in two stages. The manager, the other cars, the camera and the standings drop it
// first; the grid slot, the pit number and the object itself follow only when removed is set. A
// false result for an existing car thus leaves its object in the world.
bool VornPlaceCars::RemoveCar_2(VornCarControllerAI* car, bool destroy) {
  if (!car) {
    return false;
  }
  VornManager* manager = VornManager::Instance(world());
  std::vector<Driver> remaining;
  if (manager) {
    // Every entry for the car goes, even if it was listed more than once.
    std::erase_if(manager->opponentsVar, [car](const Driver& listed) { return listed.Get() == car; });
    remaining = manager->opponentsVar;
  }
  bool removed = false;
  for (const Driver& listed : remaining) {
    VornCarControllerAI* other = listed.Get();
    if (!other || other == car) {
      continue;
    }
    const size_t before = other->OpponentsVar.size();
    std::erase_if(other->OpponentsVar, [car](const Driver& opponent) { return opponent.Get() == car; });
    other->UpdateOppQuantity();
    removed = other->OpponentsVar.size() != before;
  }
  if (VornCarCamera* camera = RaceCamera()) {
    camera->RemoveOpponent(car->carInputs.Get());
  }
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->RemoveOpponent(car);
  }
  // Without a manager there are no remaining cars to look through, so removed is still false and
  // the method ends here.
  if (!removed) {
    return false;
  }
  // Both counters take back the step made when the car was added.
  --lastGridPosition;
  --pitNumber;
  const int slot = car->myGridPosition;
  // A car that was not placed by AddNewCar may carry no valid slot, so the number is checked
  // before it is used as an index.
  if (slot >= 0 && slot < static_cast<int>(usedGridPosition.size())) {
    usedGridPosition[static_cast<size_t>(slot)] = false;
  }
  // With destroy false the caller keeps the object, for example to bring it back with
  // AddNewAICar_2. Otherwise the whole hierarchy goes, from the root down.
  if (destroy) {
    world().Destroy(car->transform().root().gameObject());
  }
  return true;
}

// Enters an existing car in the four lists and records whether it is a network car. Grid slot, pit
// number, start time and tuning are left alone, unlike in the AddNew methods. The result is true
// for any car that is not null, even when the standings or the camera were missing and only a
// warning was written.
bool VornPlaceCars::RegisterNewCar(VornCarControllerAI* car, bool isNetworkCar) {
  if (!car) {
    engine::Log::Warning("Early exit, the VornCarControllerAI reference is null");
    return false;
  }
  car->isNetworkCar = isNetworkCar;
  VornManager* manager = VornManager::Instance(world());
  // The copy leaves out a car that is added just below, so it does not get itself as an opponent.
  const std::vector<Driver> before = manager ? manager->opponentsVar : std::vector<Driver>{};
  if (manager && !Contains(manager->opponentsVar, car)) {
    manager->opponentsVar.emplace_back(car);
    engine::Log::Message("Adding car to the main manager car list");
  }
  for (const Driver& listed : before) {
    VornCarControllerAI* other = listed.Get();
    if (other && !Contains(other->OpponentsVar, car)) {
      other->OpponentsVar.emplace_back(car);
      other->UpdateOppQuantity();
      engine::Log::Message("Adding car to the other cars that are already on the scene");
    }
  }
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->AddOpponent(car);
    engine::Log::Message("Adding the car instance to the VornStatistics list");
  } else {
    engine::Log::Warning("VornStatistics instance not found, car not added to VornStatistics.Instance list");
  }
  if (VornCarCamera* camera = RaceCamera()) {
    camera->AddOpponent(car->carInputs.Get());
    engine::Log::Message("Adding the car instance to the VornCarCamera list");
  } else {
    engine::Log::Warning("VornCarCamera instance not found, car not added to camera list");
  }
  return true;
}

// Turns the race into a cop race in which everyone is a cop, then places the flag. It does nothing
// in other race modes. It has to run before the grid is worked out, since GetOtherPlayersPositions
// reads the cop settings changed here.
void VornPlaceCars::SetCaptureTheFlagMode() {
  VornLevelLoadVariables* settings = Settings();
  if (!settings || settings->raceModes != static_cast<int>(VornManager::RaceModes::CaptureTheFlag)) {
    return;
  }
  settings->activateCopMode = true;
  // All AI cars become cops below, so the cop lists are filled with the ordinary cars and the same
  // models are used.
  settings->copCarsFolders = settings->carsFolders;
  settings->copsForRace = settings->CarsForRace;
  settings->preloadedCopsCarsPath = settings->preloadedCarsPath;
  // The largest finite float, so no finite speed lies above it.
  settings->copPatrolSpeed = FLT_MAX;
  settings->dontAddCops = false;
  // The statistics took their copy of dontAddCops just before this preparation: left as it was, a
  // police car nobody drives (the player's own car in the AI demo) would race outside the standings.
  if (VornStatistics* statistics = VornStatistics::Instance(world())) statistics->dontAddCops = false;
  // Cops at random positions would be left out of the grid slots. Switched off, each car here
  // keeps a place on the grid.
  settings->spawnCopsAtRandomPos = false;
  settings->numberOfCops = settings->numberOfAiCars;
  settings->firstPlayerSettings.imACop = true;
  for (VornPlayerSettings& other : settings->otherPlayers) {
    other.imACop = true;
  }
  const VornWPManager* track = VornWPManager::Instance(world());
  const int index = settings->flagInitialWaypoint;
  // The settings above are already changed, so without a flag template or a valid waypoint the
  // race still runs with cops, only without a flag.
  if (settings->flag.empty()) {
    engine::Log::Warning("Capture the flag: the level-load settings name no flag template; no flag was placed.");
    return;
  }
  // The order matters: the track and the bounds are tested before the entry is read, and the entry
  // itself may be empty.
  if (!track || index < 0 || index >= static_cast<int>(track->waypointsSerialized.size()) ||
      !track->waypointsSerialized[static_cast<size_t>(index)]) {
    engine::Log::Warning("Capture the flag: waypoint " + std::to_string(index) +
                         " (flagInitialWaypoint) is not on the track; no flag was placed.");
    return;
  }
  const engine::Transform& waypoint = *track->waypointsSerialized[static_cast<size_t>(index)];
  const engine::Vector3 position = waypoint.position();
  const engine::Quaternion rotation = waypoint.rotation();
  engine::GameObject* measured = engine::Instantiate(world(), settings->flag, engine::Vector3::Zero(),
                                                     engine::Quaternion::Identity());
  if (!measured) {
    return;
  }
  // The copy measured for its height becomes the flag itself.
  const float height = ObjectSize(*measured).y;
  // ObjectSize has left the flag at the origin, so its place is set only now. Raising it by half
  // its height puts a flag with its pivot in the middle onto the waypoint: at y = 10 and a height
  // of 3 the pivot goes to 11.5. The offset is along the world's vertical, whatever the waypoint's
  // rotation.
  measured->transform().SetPositionAndRotation(position + engine::Vector3{0.0f, height * 0.5f, 0.0f}, rotation);
  // A template that brings its own obstacle component keeps it, so the flag does not get a second
  // one.
  VornObstacle* obstacle = measured->GetComponent<VornObstacle>();
  if (!obstacle) {
    obstacle = measured->AddComponent<VornObstacle>();
  }
  obstacle->hitObject = true;
}

}  // namespace vorn
