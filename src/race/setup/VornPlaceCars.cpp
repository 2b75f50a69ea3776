/*
 * Places the cars of a race on the starting grid as soon as the component is created, and again on
 * a restart. One pass copies the level-load settings to the track, camera, manager and statistics,
 * works out how many cars fit, checks that the needed objects exist, then walks the grid step by
 * step, the players first and police and AI cars after them. Both kinds of step read their slot
 * from randomPos and share one running index into the car numbers, and a step that fails ends the
 * placement. The settings record is also written to: the opponent count and the race mode may be
 * changed in it. The order inside the pass matters, because the spawn steps rely on maxCars,
 * pitNumber, the car lists and the track's police mode being set before them.
 */
#include "race/common/RaceState.h"
#include "race/setup/VornPlaceCars.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFiles.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "profile/ProfileKeys.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornCarDamage.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/control/VornCarCamera.h"
#include "race/control/VornStatistics.h"
#include "race/control/VornraceLineRenderer.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/track/VornManager.h"
#include "race/track/TrackInfo.h"
#include "race/track/VornWPManager.h"

namespace vorn {

namespace {

using RaceModes = VornManager::RaceModes;

// Switches on the car's waypoint navigator and gives it the lap counter width from the level
// settings. A car without a navigator is left as it is.
void EnableNavigator(VornCarControllerAI& ai, float lapCounterWidth) {
  if (VornNavigateTWaypoints* navigator = ai.NavigateTWaypoints.Get()) {
    navigator->SetEnabled(true);
    navigator->lapCounterWidth = lapCounterWidth;
  }
}

}  // namespace

void VornPlaceCars::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornPlaceCars>("VornPlaceCars")
      .Field("gridPositionsCars", &VornPlaceCars::gridPositionsCars)
      .Field("gridPositionsCarsRollingStart", &VornPlaceCars::gridPositionsCarsRollingStart);
}

// The whole field is placed during creation, so the level-load settings, the race manager and the
// track manager must be in the world by then. Without them ValidateNeededInstances warns and no
// car is placed.
void VornPlaceCars::OnCreate() {
  // Belongs to its race scene: the singleton base's survival of scene loads is not wanted here.
  PlaceCarsAutomatically();
}

// Looked up afresh on each call and null when the scene has no settings record, so callers check
// it before use.
VornLevelLoadVariables* VornPlaceCars::Settings() { return VornLevelLoadVariables::Instance(world()); }

// ---------------------------------------------------------------- preparation

void VornPlaceCars::InitializeLocalProperties() {
  // playerCounts is the number of the player whose turn it is, not a total: 0 is the first player.
  // PlaceCarsAutomatically compares it with the step number, so it has to be back at 0 before each
  // placement.
  playerCounts = 0;
  maxCars = kMaxGridCars;
  lastGridPosition = 0;
}

// Brings every setting to its place before a car is made. It runs at the start of each placement,
// restarts included, so the lists and limits are built anew each time.
void VornPlaceCars::InitializeAllFromLevelloadObjectSettings() {
  InitializeLocalProperties();
  if (VornManager* manager = VornManager::Instance(world())) {
    // Cars that already stand in the scene count as opponents too. The cars placed later add
    // themselves in their own spawn step.
    for (VornCarControllerAI* ai : world().FindObjectsOfType<VornCarControllerAI>()) {
      manager->opponentsVar.emplace_back(ai);
    }
  }
  // Entry 0 of the grid list is not a slot, so the number of slots is one less than this count.
  const int entries = static_cast<int>(gridPositions().size());
  InitializeUsedGridPositions(entries);
  VornLevelLoadVariables* settings = Settings();
  if (!settings) {
    // Nothing to copy: the validation that follows reports the missing record.
    return;
  }
  SetVornWPManagerSettings();
  SetCameraSettings();
  SetVornManagerSettings();
  SetActiveRacingLine();
  SetVornStatisticsSettings();
  copCarsList = CreateCarsList(settings->preloadedCopsCarsPath, false, false, true);
  carsList = CreateCarsList(settings->preloadedCarsPath, true, false, false);
  // Built again for each placement, which brings back the paths that uniqueAICars took out of the
  // list during an earlier one.
  aiCarsList = CreateCarsList(settings->preloadedCarsPath, false, true, false);
  SetCaptureTheFlagMode();
  SetMaxCars(entries);
}

// Joins the paths of the enabled groups in their order. The police list takes every enabled group,
// while the player and AI lists also need the group's own switch, so one group can feed both.
// Duplicates stay: a path listed twice has two entries in the draw.
std::vector<std::string> VornPlaceCars::CreateCarsList(const std::vector<VornCarsPaths>& groups, bool isForPlayer,
                                                       bool isForAI, bool isForCops) {
  std::vector<std::string> paths;
  for (const VornCarsPaths& group : groups) {
    if (!group.enabled) {
      continue;
    }
    if (isForCops || (isForPlayer && group.enabledForPlayers) || (isForAI && group.enabledForAI)) {
      paths.insert(paths.end(), group.preloadedCarsPath.begin(), group.preloadedCarsPath.end());
    }
  }
  return paths;
}

// Works out how many cars this race can hold and trims the opponent count to match. maxCars starts
// at kMaxGridCars and only falls while the drivers, pit boxes, grid slots and names are checked in
// turn. The trimmed count goes back into the settings record itself, so later readers see it
// instead of the number first asked for.
void VornPlaceCars::SetMaxCars(int gridEntries) {
  VornLevelLoadVariables* settings = Settings();
  if (!settings) {
    return;
  }
  const int others = static_cast<int>(settings->otherPlayers.size());
  // Counts set from code bypass the file's range check: a negative one places no opponents, and
  // every sum below stays far from the int limits.
  settings->numberOfAiCars = std::clamp(settings->numberOfAiCars, 0, kMaxGridCars);
  maxCars = std::clamp(maxCars, 0, kMaxGridCars);
  // Kept from before any trimming, for the warning at the end. The 1 is the first player: 7
  // opponents and 2 other players make 10 cars.
  carsAskedFor = settings->numberOfAiCars + others + 1;
  fieldLimit.clear();
  // Each limit that lowers the field names itself; the last one to bind is the one reported.
  const auto limitTo = [&](int cars, std::string why) {
    if (maxCars > cars) {
      maxCars = cars;
      // A limit that still leaves room for the cars asked for is not worth reporting. With 6 cars
      // asked for and 10 pit boxes, maxCars falls to 10 but no reason is stored.
      if (cars < carsAskedFor) fieldLimit = std::move(why);
    }
  };
  if (settings->assignCarsToAIDrivers && maxCars > static_cast<int>(settings->carsDrivers.size())) {
    limitTo(static_cast<int>(settings->carsDrivers.size()) + others + 1,
            std::to_string(settings->carsDrivers.size()) + " drivers are assigned to cars");
  }
  if (const VornWPManager* track = VornWPManager::Instance(world()); track && track->pitsActive) {
    // The first car placed gets this pit number, and the placement loop counts it up by one after
    // each car. Both end numbers are boxes, so pits 3 to 12 give 12 - 3 + 1 = 10 of them.
    pitNumber = track->initalPitNumber;
    const int boxes = track->finalPitNumber - pitNumber + 1;
    limitTo(boxes, "the pit lane has " + std::to_string(boxes) + " pit boxes");
  }
  // A grid list of 9 entries has 8 slots. An empty list gives -1 here, which is raised to 0
  // further down and reported as a field of no cars.
  limitTo(gridEntries - 1, "the grid has " + std::to_string(std::max(gridEntries - 1, 0)) + " slots");
  const int names = static_cast<int>(settings->driversNames.size());
  if (maxCars > names + 1) {
    limitTo(names + others + 1, "there are " + std::to_string(names) + " driver names");
  }
  // Leaves room for the players. With a limit of 8 cars, 12 opponents and no other players, 8 - 0
  // - 1 = 7 opponents remain. In the AI demo the first player's car is not set aside, so 8 remain.
  if (settings->numberOfAiCars > maxCars) {
    settings->numberOfAiCars = settings->AIcarDemo ? maxCars - others : maxCars - others - 1;
  }
  // Shrinks the field when fewer cars are asked for than would fit, so the loop does not run on
  // into empty steps. 5 opponents and a lone player turn a limit of 20 into 6.
  if (settings->numberOfAiCars + 1 < maxCars) {
    maxCars = settings->numberOfAiCars + others + 1;
  }
  maxCars = std::max(maxCars, 0);
  settings->numberOfAiCars = std::max(settings->numberOfAiCars, 0);
  // The two warnings exclude each other. The second needs a stored reason to end its sentence, so
  // it is left out when kMaxGridCars alone held the field down.
  if (maxCars == 0) {
    engine::Log::Warning(kZeroMaxCarsWarning);
  } else if (maxCars < carsAskedFor && !fieldLimit.empty()) {
    engine::Log::Warning("Race set-up: " + std::to_string(carsAskedFor) + " cars are asked for but " +
                         std::to_string(maxCars) + " can be placed: " + fieldLimit + ".");
  }
}

// Keeps one flag per slot, not per grid entry: 9 entries make 8 flags, and 0 or 1 entry makes
// none. The flags have the same range as the slots SlotOfStep lets through, so a slot from there
// can index them directly.
void VornPlaceCars::InitializeUsedGridPositions(int count) {
  usedGridPosition.assign(static_cast<size_t>(count > 1 ? count - 1 : 0), false);
}

// Checks all three objects before warning, so one message names everything that is missing. The
// spawn steps and PlaceCarsAutomatically use the settings without a null check of their own
// because this has passed.
bool VornPlaceCars::ValidateNeededInstances() {
  const bool hasSettings = Settings() != nullptr;
  const bool hasManager = VornManager::Instance(world()) != nullptr;
  const bool hasTrack = VornWPManager::Instance(world()) != nullptr;
  if (hasSettings && hasManager && hasTrack) {
    return true;
  }
  std::string text = "You are trying to use the AI system without ";
  if (!hasSettings) text += "VornLevelLoadVariables ";
  if (!hasManager) text += "VornManager ";
  if (!hasTrack) text += "VornWPManager ";
  engine::Log::Warning(text);
  return false;
}

bool VornPlaceCars::ValidateDriversNamesLength() {
  const VornLevelLoadVariables* settings = Settings();
  if (!settings) {
    return false;
  }
  // Names are only needed when there are opponents to name and those do not come with assigned
  // drivers, who bring their own. A false result stops the placement before any car is made, the
  // player's included.
  if (!settings->driversNames.empty() || settings->numberOfAiCars <= 0 || settings->assignCarsToAIDrivers) {
    return true;
  }
  engine::Log::Warning("You are trying to spawn " + std::to_string(settings->numberOfAiCars) +
                       std::string(kNoNamesWarningTail));
  return false;
}

// ---------------------------------------------------------------- settings propagation

void VornPlaceCars::SetVornWPManagerSettings() {
  const VornLevelLoadVariables* settings = Settings();
  VornWPManager* track = VornWPManager::Instance(world());
  if (!settings || !track) {
    return;
  }
  track->dnfCarsOnOtherLayer = settings->dnfCarsOnOtherLayer;
  track->dnfLayer = settings->dnfLayer;
  // SpawnAiStep reads this flag from the track, not from the settings, to decide whether a car is
  // a police car, so it has to be copied before the first car is placed.
  track->copModeActive = settings->activateCopMode;
}

// The initial view is kept per world, not in the camera object. It is written only when a race
// camera sits under the set-up's root, and a restart writes it again so the race opens with the
// same view.
void VornPlaceCars::SetCameraSettings() {
  const VornLevelLoadVariables* settings = Settings();
  if (settings && RaceCamera()) {
    VornCarCamera::InitialView(world()) = settings->initialPreviewOnRace;
  }
}

// Searches from the top of this object's own hierarchy and includes inactive objects, so a camera
// that is switched off is still found. Returns null when the hierarchy holds none.
VornCarCamera* VornPlaceCars::RaceCamera() const {
  return transform().root().gameObject().GetComponentInChildren<VornCarCamera>(true);
}

void VornPlaceCars::SetVornManagerSettings() {
  const VornLevelLoadVariables* settings = Settings();
  VornManager* manager = VornManager::Instance(world());
  if (!settings || !manager) {
    return;
  }
  manager->raceModes = static_cast<RaceModes>(settings->raceModes);
  manager->lastManStandingIsByTime = settings->lastManStandingIsByTime;
  manager->lastManStandingCounterTime = settings->lastManStandingCounterTime;
}

void VornPlaceCars::SetActiveRacingLine() {
  const VornLevelLoadVariables* settings = Settings();
  // Only ever hides the line. With the setting off nothing is switched on here, and the pieces
  // stay as the scene has them.
  if (!settings || !settings->disableRacingLine) {
    return;
  }
  // The line is many pieces, and it lives under the track, not under the set-up's root: every
  // piece in the scene goes dark.
  for (VornraceLineRenderer* piece : world().FindObjectsOfType<VornraceLineRenderer>(true)) {
    piece->gameObject().SetActive(false);
  }
}

// Keeps a stored count from 1 up to just below kTimeTrialLaps. Zero, negative counts, and
// kTimeTrialLaps itself or more give the default.
int VornPlaceCars::TimeTrialLaps(int savedLaps) {
  return savedLaps >= 1 && savedLaps < ProfileKeys::kTimeTrialLaps ? savedLaps : kTimeTrialDefaultLaps;
}

// Settles the game mode, the race mode and the number of laps together, since each depends on the
// one before. Only the time trial and racing modes set totalLaps; with another stored mode it
// keeps its value.
void VornPlaceCars::SetVornStatisticsSettings() {
  VornLevelLoadVariables* settings = Settings();
  VornStatistics* statistics = VornStatistics::Instance(world());
  if (!settings || !statistics) {
    return;
  }
  statistics->startRaceManually = settings->startRaceManually;
  engine::ProfileStore& store = engine::ProfileStore::Default();
  std::string gameMode = store.GetString(ProfileKeys::kGameMode);
  const TrackInfo* info = world().FindObjectOfType<TrackInfo>();
  if (info && info->timeTrial && gameMode != ProfileKeys::kGameModeTimeTrack) {
    // A track built for one car against the clock races as a time trial whatever mode was last
    // chosen (a scene started on its own): the finish screen and the HUD read the same saved mode.
    engine::Log::Message("Race set-up: \"" + world().scenes().activeScene().name +
                         "\" is a time-trial track; it runs as a time trial.");
    store.SetString(ProfileKeys::kGameMode, ProfileKeys::kGameModeTimeTrack);
    gameMode = ProfileKeys::kGameModeTimeTrack;
  }
  // A profile that never chose a mode races, as the menu's mode line and the finish screen take
  // it: left alone, the laps would be whatever the last race (a time trial's endless laps, even)
  // left behind.
  if (gameMode.empty()) gameMode = std::string(ProfileKeys::kGameModeRacing);
  // The laps chosen in the menu; with none stored (a fresh profile, or after the time-trial button
  // deleted them) the level-load settings' own laps, which the laps selector starts on.
  const int storedLaps = store.GetInt(ProfileKeys::kLapsCount, ProfileKeys::kLapsDefaultRaceSetup);
  // A stored count of 3 gives 3 laps. A stored 0 with 5 laps in the settings gives 5, and when
  // both are below 1 the fixed default is used, so a race always has a lap count to run.
  const int chosenLaps = storedLaps >= 1       ? storedLaps
                         : settings->laps >= 1 ? settings->laps
                                               : ProfileKeys::kLapsDefaultFireworks;
  if (gameMode == ProfileKeys::kGameModeTimeTrack) {
    RaceState::Of(world()).totalLaps = TimeTrialLaps(storedLaps);
  } else if (gameMode == ProfileKeys::kGameModeRacing) {
    const VornWPManager* track = VornWPManager::Instance(world());
    // Without a track manager the track counts as closed, so the lap rules apply and not the
    // single run.
    const bool closedTrack = !track || track->AutoClose;
    const auto mode = static_cast<RaceModes>(settings->raceModes);
    if (mode != RaceModes::Sprint && closedTrack) {
      // A championship races each track over its own laps; a single race over the chosen ones.
      RaceState::Of(world()).totalLaps = ChampionShipSystem::currentChampionShip ? std::max(settings->laps, 1) : chosenLaps;
      if (mode == RaceModes::LastManStanding) {
        const int cops = settings->activateCopMode && settings->dontAddCops ? settings->numberOfCops : 0;
        // One lap fewer than there are cars: 7 opponents and a lone player give 7 laps for 8 cars.
        // Police cars are taken off only when police mode and dontAddCops are both on, so 2 of
        // them among those 7 leave 5 laps.
        RaceState::Of(world()).totalLaps =
            settings->numberOfAiCars + static_cast<int>(settings->otherPlayers.size()) - cops;
      }
    } else {
      const int lapsAsked = storedLaps;
      // A sprint is one run by choice; laps asked for on a point-to-point track are not raced.
      if (lapsAsked > 1 && !closedTrack && mode != RaceModes::Sprint) {
        engine::Log::Warning("Race set-up: " + std::to_string(lapsAsked) +
                             " laps are asked for, but the track runs point to point: one run from the start "
                             "to the finish line is raced (a sprint).");
      }
      // Modes that need laps cannot run on an open track, so they become a sprint in the settings
      // and, just below, in the manager, which was given the old mode earlier in the pass. Other
      // modes keep their name but still get a single lap.
      if (mode == RaceModes::Circuit || mode == RaceModes::LastManStanding) {
        settings->raceModes = static_cast<int>(RaceModes::Sprint);
      }
      if (VornManager* manager = VornManager::Instance(world())) {
        manager->raceModes = static_cast<RaceModes>(settings->raceModes);
      }
      RaceState::Of(world()).totalLaps = 1;
    }
  }
  statistics->dontAddCops = settings->dontAddCops;
}

// ---------------------------------------------------------------- placement

void VornPlaceCars::PlaceCarsAutomatically() {
  // A fault shared by every car (a missing template) is said once, with the number of cars.
  const engine::LogRepeatScope sameErrorsOnce;
  InitializeAllFromLevelloadObjectSettings();
  if (!ValidateNeededInstances() || !ValidateDriversNamesLength()) {
    return;
  }
  // Safe to dereference only because ValidateNeededInstances has just found the record.
  VornLevelLoadVariables& settings = *Settings();
  // By now the settings are passed on and the field size is known. Only the making of cars is left
  // to other code.
  if (settings.instantiateCarsManually) {
    return;
  }
  playersCarObjectList.clear();
  copsCarObjectList.clear();
  aiCarObjectList.clear();
  LoadCarObjects(playersCarObjectList, copsCarObjectList, aiCarObjectList);

  const int players = static_cast<int>(settings.otherPlayers.size()) + 1;
  GetOtherPlayersPositions(randomPos, players, maxCars, settings.randomGrid);
  const std::vector<int> numbers = GetRandomCarsNumbers();
  // Handed to each step by reference, so a car goes on in the number list where the car before it
  // stopped.
  int numberIndex = 0;

  const bool havePlayerTemplates =
      !playersCarObjectList.empty() || (settings.preloadCarsEnabled && !carsList.empty());
  if (havePlayerTemplates && maxCars >= 1) {
    AiStepCounters counters;
    for (int step = 0; step < maxCars; ++step) {
      // The players take the first steps. With 2 players, playerCounts goes 0, 1 and then stays at
      // 1, so steps 0 and 1 place players and step 2 onwards goes to police and AI cars.
      if (playerCounts == step) {
        if (!SpawnPlayerStep(step, settings, numbers, numberIndex)) {
          break;
        }
      } else if (!SpawnAiStep(step, settings, counters, numbers, numberIndex)) {
        break;
      }
      // Reached only when the step placed a car, so a failed step moves neither the last grid
      // position nor the pit number.
      lastGridPosition = step;
      ++pitNumber;
    }
  }
  engine::Resources::UnloadUnused();
  // Runs after the loop even if that stopped early, as the cars placed up to then still take part.
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->InitializeDriverList();
  }
}

// Runs the race set-up again in the same scene. Returns false, with nothing touched, when the
// championship rules refuse a restart. True means the restart was carried out, not that every car
// found a place.
bool VornPlaceCars::RestartRaceAutoPositionCarsOnGrid() {
  if (!ChampionShipSystem::MayRestartRace(world(), "Restart")) {
    return false;
  }
  SetCameraSettings();
  if (VornManager* manager = VornManager::Instance(world())) {
    manager->Initialize();
  }
  VornStatistics* statistics = VornStatistics::Instance(world());
  if (statistics) {
    // The old cars go before the placement starts, because that registers every car controller it
    // finds in the world as an opponent.
    statistics->DestroyAllCars();
  }
  InitializeLocalProperties();
  PlaceCarsAutomatically();
  if (statistics) {
    statistics->Initialize();
  }
  return true;
}

// Turns a place in the order of cars into a grid slot through randomPos. Returns nothing, after a
// warning, when the list has no such entry or the slot is not on the grid, and the caller then
// ends the placement.
std::optional<int> VornPlaceCars::SlotOfStep(int index, std::string_view what) {
  if (index < 0 || index >= static_cast<int>(randomPos.size())) {
    engine::Log::Warning("Grid placement: no grid slot was chosen for " + std::string(what) + " (slot list entry " +
                         std::to_string(index) + " of " + std::to_string(randomPos.size()) +
                         "); placement stops here.");
    return std::nullopt;
  }
  const int slot = randomPos[static_cast<size_t>(index)];
  // Slot n stands at grid entry n + 1, so the entry after the slot must exist. With 9 entries,
  // slot 7 passes (entry 8) and slot 8 is refused.
  if (slot < 0 || slot + 1 >= static_cast<int>(gridPositions().size())) {
    engine::Log::Warning("Grid placement: slot " + std::to_string(slot) + " for " + std::string(what) +
                         " is not a grid slot (the grid has " + std::to_string(usedGridPosition.size()) +
                         "); placement stops here.");
    return std::nullopt;
  }
  return slot;
}

// Makes one player's car and applies that player's settings. It returns false, which ends the
// placement, when there is no slot, no car or no controller on the car.
bool VornPlaceCars::SpawnPlayerStep(int step, VornLevelLoadVariables& settings, const std::vector<int>& numbers,
                                    int& numberIndex) {
  const int players = static_cast<int>(settings.otherPlayers.size()) + 1;
  const std::optional<int> stepSlot = SlotOfStep(step, "player " + std::to_string(playerCounts));
  const std::optional<int> playerSlot = SlotOfStep(playerCounts, "player " + std::to_string(playerCounts));
  if (!stepSlot || !playerSlot) {
    return false;
  }
  usedGridPosition[static_cast<size_t>(*stepSlot)] = true;
  engine::GameObject* car = GetPlayerCar();
  if (!car) {
    engine::Log::Warning("Grid placement: the car of player " + std::to_string(playerCounts) +
                         " could not be made; placement stops here.");
    return false;
  }
  car->SetActive(true);
  // The label can be added before the driver has a name: it looks up its driver and compares the
  // name each frame, so a name set further down still reaches it.
  AddDriverNameLabel(*car);
  VornCarControllerAI* ai = car->GetComponentInChildren<VornCarControllerAI>(true);
  if (!ai) {
    engine::Log::Warning("Grid placement: the player car \"" + car->name() +
                         "\" has no VornCarControllerAI; it was removed and placement stops here.");
    world().DestroyImmediate(*car);
    return false;
  }
  ai->SetRollingStartSettings();
  ai->SetGeneralSettings();
  if (VornManager* manager = VornManager::Instance(world())) {
    manager->opponentsVar.emplace_back(ai);
  }
  EnableNavigator(*ai, settings.lapCounterWidth);
  VornCarControllInput* input = ai->carInputs.Get();
  if (input) {
    input->carPilot = true;
  }
  ai->IsPlayer = true;
  ai->pitNumber = pitNumber;
  ai->myGridPosition = *playerSlot;
  ai->playerNumber = playerCounts;
  ai->SetEnabled(true);
  // In the AI demo the car set up as the player's is handed back to the computer: no pilot, no
  // player flag and no \"Player\" tag.
  if (settings.AIcarDemo) {
    if (input) {
      input->carPilot = false;
    }
    ai->IsPlayer = false;
  } else {
    // The shared rules (fireworks at the line, police chases, the car camera) know the player's car by its tag.
    car->SetTag("Player");
  }
  // The first player has settings of their own, and the others are stored from index 0, so player
  // 1 reads otherPlayers[0].
  const VornPlayerSettings& s =
      playerCounts == 0 ? settings.firstPlayerSettings : settings.otherPlayers[static_cast<size_t>(playerCounts - 1)];
  if (input) {
    input->SetPlayerSettings(s);
  }
  // The first player's settings go through the controller's own method. For the others the values
  // are copied one by one, and the damage switch and gearbox choices only reach a car that has a
  // drivetrain.
  if (playerCounts == 0) {
    ai->SetPlayerSettings(s);
  } else {
    ai->driverName = s.playerName();
    ai->pitsAutopilot = s.pitsAutoPilot;
    ai->autoBrake = s.autoBrake;
    ai->autoSteering = s.autoSteering;
    ai->autoThrottle = s.autoThrottle;
    ai->copMode = s.imACop;
    if (VornDrivetrain* train = ai->drivetrain.Get()) {
      if (auto* damage = car->GetComponentInChildren<VornCarDamage>(true)) {
        damage->disableDamage = settings.disableDamage;
      }
      train->automatic = s.automaticGearShifting;
      train->automaticClucth = s.automaticClutch;
    }
  }
  AssignCarNumber(settings.playerRandomCarNumber, *ai, numberIndex, numbers, s.carNumber);
  AssignPlayerControls(*ai, s);
  loadAI(*ai, s.playerName(), settings.driverSettings);
  SetPlayerCarShaderColors(*car, s, playerCounts == 0 && !settings.AIcarDemo);
  createDepthPointForCamera(car->transform());
  // Comes last because the lines above read playerCounts as this player's number. It stops at the
  // last player instead of passing the end, so a lone player leaves it at 0.
  playerCounts = playerCounts + 1 < players ? playerCounts + 1 : players - 1;
  return true;
}

// Places one police or AI car: draws a car, finds its slot, picks the template, makes the car,
// then sets it up and gives it a driver. A false result ends the placement.
bool VornPlaceCars::SpawnAiStep(int step, VornLevelLoadVariables& settings, AiStepCounters& counters,
                                const std::vector<int>& numbers, int& numberIndex) {
  const int players = static_cast<int>(settings.otherPlayers.size()) + 1;
  const std::string what = "spawn step " + std::to_string(step);
  engine::Random& random = world().random();
  int aiPick = random.Range(0, static_cast<int>(aiCarObjectList.size()));
  int copPick = random.Range(0, static_cast<int>(copsCarObjectList.size()));
  // The picks must come from the lists ChooseAiTemplate will read, which are the path lists when
  // preloading is on. They are drawn anew in each step because uniqueAICars shortens the AI list
  // as cars are taken.
  if (settings.preloadCarsEnabled) {
    copPick = random.Range(0, static_cast<int>(copCarsList.size()));
    aiPick = random.Range(0, static_cast<int>(aiCarsList.size()));
  }
  if (!settings.spawnCopsAtRandomPos) {
    const std::optional<int> taken = SlotOfStep(playerCounts + counters.aiPlaced, what);
    if (!taken) {
      return false;
    }
    usedGridPosition[static_cast<size_t>(*taken)] = true;
  }
  // The players hold the first entries of the slot list, so the computer's cars start behind them:
  // with 2 players, driver 0 takes entry 2.
  const std::optional<int> slot = SlotOfStep(counters.driverIndex + players, what);
  if (!slot) {
    return false;
  }
  const engine::Transform* entry = gridPositions()[static_cast<size_t>(*slot + 1)].Get();
  engine::Vector3 position = entry ? entry->position() : engine::Vector3::Zero();
  engine::Quaternion rotation = entry ? entry->rotation() : engine::Quaternion::Identity();

  const VornWPManager* track = VornWPManager::Instance(world());
  // Police cars come first: with 2 of them, the first two steps after the players make police cars
  // and the rest make AI cars.
  const bool isCop = track && track->copModeActive && counters.copsPlaced < settings.numberOfCops;
  std::shared_ptr<const engine::Template> carTemplate;
  // Position and rotation are passed by reference, since a police car may be moved from its slot
  // to a waypoint. That has to happen before the car is made from them.
  if (!ChooseAiTemplate(settings, counters, isCop, copPick, aiPick, position, rotation, carTemplate)) {
    return false;  // the AI pool is empty (or used up by uniqueAICars)
  }
  if (!carTemplate) {
    engine::Log::Warning("Grid placement: no template for the " + std::string(isCop ? "police" : "AI") + " car of " +
                         what + "; placement stops here.");
    return false;
  }
  engine::GameObject* car = engine::Instantiate(world(), carTemplate->ref(), position, rotation);
  if (!car) {
    return false;
  }
  VornCarControllerAI* ai = car->GetComponentInChildren<VornCarControllerAI>(true);
  if (!ai) {
    engine::Log::Warning("Grid placement: the car \"" + car->name() +
                         "\" has no VornCarControllerAI; it was removed and placement stops here.");
    world().DestroyImmediate(*car);
    return false;
  }
  ConfigureGridAI(*ai, *car, settings, isCop, *slot);
  AssignGridDriver(*ai, settings, counters, numbers, numberIndex);
  createDepthPointForCamera(car->transform());
  SetAICarColor(*car, counters.driverIndex, counters.copsPlaced);
  // Moved on only once the car is finished, because its slot, driver and colour are all chosen by
  // the same index.
  counters.driverIndex = IncreaseSpecificAIIndex(counters.driverIndex);
  return true;
}

// Picks the template and counts the car as police or AI. False means the AI pool has nothing left.
// A police car with no template still returns true with carTemplate empty, and the caller logs
// that case.
bool VornPlaceCars::ChooseAiTemplate(VornLevelLoadVariables& settings, AiStepCounters& counters, bool isCop, int copPick,
                                     int aiPick, engine::Vector3& position, engine::Quaternion& rotation,
                                     std::shared_ptr<const engine::Template>& carTemplate) {
  const VornWPManager* track = VornWPManager::Instance(world());
  const auto driverAt = [&settings](int index) -> const AICarsDrivers* {
    if (index < 0 || index >= static_cast<int>(settings.carsDrivers.size())) {
      engine::Log::Warning("Grid placement: there is no assigned driver " + std::to_string(index) +
                           " in carsDrivers; the car is drawn from the pool instead.");
      return nullptr;
    }
    return &settings.carsDrivers[static_cast<size_t>(index)];
  };
  if (isCop) {
    ++counters.copsPlaced;
    if (settings.spawnCopsAtRandomPos) {
      const auto& waypoints = track->waypointsSerialized;
      const size_t count = waypoints.size();
      // Spreads the police over the first half of the track. With 100 waypoints and 3 police cars
      // the step is 100 / 6 = 16, so they start at waypoints 16, 32 and 48. The divisor is not
      // zero, as a car is only police while copsPlaced is below numberOfCops.
      const size_t index = count / static_cast<size_t>(2 * settings.numberOfCops) * static_cast<size_t>(counters.copsPlaced);
      if (index < count && waypoints[index]) {
        position = waypoints[index]->position();
        rotation = waypoints[index]->rotation();
      } else {
        engine::Log::Warning("Grid placement: police car " + std::to_string(counters.copsPlaced) +
                             " has no waypoint to start on; it starts on its grid slot.");
      }
    }
    const AICarsDrivers* driver = nullptr;
    if (settings.assignCarsToAIDrivers) {
      driver = driverAt(settings.spawnCopsAtRandomPos ? counters.assignedCopIndex : counters.driverIndex);
      ++counters.assignedCopIndex;
    }
    if (driver) {
      carTemplate = settings.preloadCarsEnabled ? GetCar(driver->car, copCarsList) : GetCar_2(driver->car, copsCarObjectList);
    } else if (settings.preloadCarsEnabled) {
      if (!copCarsList.empty()) carTemplate = LoadByPath(copCarsList[static_cast<size_t>(copPick)]);
    } else if (!copsCarObjectList.empty()) {
      carTemplate = copsCarObjectList[static_cast<size_t>(copPick)];
    }
  } else {
    // An assigned driver decides the car. Without one, or when the index is past the end of
    // carsDrivers, the random pick from the pool is used.
    const AICarsDrivers* driver = settings.assignCarsToAIDrivers ? driverAt(counters.driverIndex) : nullptr;
    if (driver) {
      carTemplate = settings.preloadCarsEnabled ? GetCar(driver->car, aiCarsList) : GetCar_2(driver->car, aiCarObjectList);
    } else if (settings.preloadCarsEnabled && !aiCarsList.empty()) {
      carTemplate = LoadByPath(aiCarsList[static_cast<size_t>(aiPick)]);
      // Taking the drawn car out keeps it from being drawn again in this placement. The pick is
      // still in range here, as it was drawn from this same list earlier in the step.
      if (settings.uniqueAICars) aiCarsList.erase(aiCarsList.begin() + aiPick);
    } else if (!settings.preloadCarsEnabled && !aiCarObjectList.empty()) {
      carTemplate = aiCarObjectList[static_cast<size_t>(aiPick)];
      if (settings.uniqueAICars) aiCarObjectList.erase(aiCarObjectList.begin() + aiPick);
    } else {
      return false;
    }
    ++counters.aiPlaced;
  }
  return true;
}

// Sets up a car driven by the computer: no pilot input, no player flag, and its slot and pit
// number recorded. It is then listed with the manager as the players' cars are.
void VornPlaceCars::ConfigureGridAI(VornCarControllerAI& ai, engine::GameObject& car,
                                    const VornLevelLoadVariables& settings, bool isCop, int slot) {
  ai.SetCopSettings(isCop);
  ai.SetRollingStartSettings();
  AddDriverNameLabel(car);
  car.SetActive(true);
  EnableNavigator(ai, settings.lapCounterWidth);
  VornCarControllInput* input = ai.carInputs.Get();
  if (input) {
    input->carPilot = false;
  }
  ai.IsPlayer = false;
  VornDrivetrain* train = ai.drivetrain.Get();
  // Nitro stays in the tank only when it is on both for the race and for AI cars. Either switch
  // off empties it.
  if (train && (!settings.activateNitro || !settings.activateNitroForAI)) {
    train->nitroFuel = 0.0f;
  }
  ai.SetEnabled(true);
  ai.pitNumber = pitNumber;
  ai.myGridPosition = slot;
  ai.pitsAutopilot = false;
  if (input) {
    input->controllerInputDigital = false;
  }
  // A grid car: its damage switch sits anywhere under the placed object, and only a car with a
  // drivetrain takes it; the grid's own respawn and contact rules come with it.
  ApplyLevelSettings(ai, car, settings,
                     {.aiNitro = true, .damageNeedsDrivetrain = true, .threeWideStyle = true, .gridRules = true});
  if (VornManager* manager = VornManager::Instance(world())) {
    manager->opponentsVar.emplace_back(&ai);
  }
}

// Gives the car its driver, skill settings and number. An assigned driver brings a name and number
// choice, and uses either their own skill settings or the shared ones.
void VornPlaceCars::AssignGridDriver(VornCarControllerAI& ai, const VornLevelLoadVariables& settings,
                                     const AiStepCounters& counters, const std::vector<int>& numbers, int& numberIndex) {
  const AICarsDrivers* driver =
      settings.assignCarsToAIDrivers && counters.driverIndex < static_cast<int>(settings.carsDrivers.size())
          ? &settings.carsDrivers[static_cast<size_t>(counters.driverIndex)]
          : nullptr;
  if (driver) {
    if (driver->useOwnSettings) {
      loadAI_2(ai, driver->driverName, driver->driverSettings);
    } else {
      loadAI(ai, driver->driverName, settings.driverSettings);
    }
    AssignCarNumber(driver->randomCarNumber, ai, numberIndex, numbers, driver->carNumber);
  } else {
    // With 3 assigned drivers, the car at index 3 lands here and takes driversNames[3]. Past the
    // end of the names it gets an empty one, and its number is always a random one.
    const int nameIndex = counters.driverIndex;
    const std::string name = nameIndex >= 0 && nameIndex < static_cast<int>(settings.driversNames.size())
                                 ? settings.driversNames[static_cast<size_t>(nameIndex)]
                                 : std::string();
    loadAI(ai, name, settings.driverSettings);
    AssignCarNumber(true, ai, numberIndex, numbers, {});
  }
}

}  // namespace vorn
