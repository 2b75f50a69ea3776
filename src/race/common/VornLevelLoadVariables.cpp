/*
 * Decides which record of race settings a world uses, and makes the settings known to the
 * component registry by name. OnCreate makes the choice and stores it in a registration looked up
 * from the world. A record with destroy off outlives scene loads and replaces an earlier surviving
 * one, while a record with destroy on is stored only when none is registered yet. OnCreate reads
 * destroy, itself one of the registered fields, so it must hold its intended value by then.
 */
#include "race/common/VornLevelLoadVariables.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

// Take menu record A with destroy off, then race scene record B with destroy on, then the menu
// again with record C. A finds nothing registered and is stored; B finds A and leaves it in place;
// C destroys A, clears kept and is stored. If a race scene is opened with no menu before it, B
// finds nothing and is stored itself, although it goes with its scene.
void VornLevelLoadVariables::OnCreate() {
  // A reference, not a copy: the assignment at the end has to reach the entry that later records
  // in this world read.
  Registration& registration = Registered(world());
  VornLevelLoadVariables* kept = registration.instance.Get();
  if (!destroy) {
    // A menu scene visited again brings its own record: it takes over from the one kept since
    // the last visit, which goes, so one record survives however often the menu is visited (not
    // one more each time) and every visit starts from the menu's own race data (a championship's
    // drivers or a sprint's mode do not stay behind).
    if (kept && kept != this && kept->gameObject().surviveSceneLoads()) {
      // The whole game object goes, along with its other components. The kept != this test above
      // stops a record that is already registered from destroying itself.
      world().Destroy(kept->gameObject());
      // Clearing the local pointer is what lets the check below store this record; without it the
      // registration would go on naming the one just destroyed.
      kept = nullptr;
    }
    // Runs on a first visit as well as a repeated one, and applies to the game object, so
    // components that share it with this record survive scene loads too.
    world().DontDestroyOnLoad(gameObject());
  }
  // Otherwise the record the race reads is the first one: a race scene's own record (one that
  // goes with its scene) leaves the one brought from the menu alone.
  if (!kept) {
    registration.instance = engine::Handle<VornLevelLoadVariables>(this);
  }
}

namespace {
// A grid holds at most 100 cars (the set-up's own ceiling); racing numbers fit a car's door.
constexpr engine::NumberRange kCarCount{0, 100};
// Used for carNumberMin and carNumberMax, each on its own; carNumber itself is registered without
// a range.
constexpr engine::NumberRange kCarNumber{0, 9999};
/// Indices into driverSettings; a race never has more skill levels than this.
constexpr engine::NumberRange kSkillIndex{0, 99};
/// VornManager::RaceModes: Circuit (0) to Sprint (5).
constexpr engine::NumberRange kRaceModes{0, 5};
}  // namespace

void VornLevelLoadVariables::Register(engine::ComponentRegistry& registry) {
  // Kept in a named variable because AddAidFields and AddControlFields take the builder by
  // non-const reference, which a temporary cannot bind to; both chains below add to this one
  // registration.
  auto type = registry.RegisterComponent<VornLevelLoadVariables>("VornLevelLoadVariables");
  // Adds the nine aid fields first and returns a builder reference, so the chain can go on with
  // this class's own fields. It compiles only while VornLevelLoadVariables derives from
  // VornDrivingChoices, because the helper converts pointers to that base's members into pointers
  // to members of this class.
  VornDrivingChoices::AddAidFields(type)
      .Field("playerName", &VornLevelLoadVariables::playerName)
      .Field("carNumber", &VornLevelLoadVariables::carNumber)
      .Field("selectedCar", &VornLevelLoadVariables::selectedCar)
      .Field("preferredCameraView", &VornLevelLoadVariables::preferredCameraView)
      .Field("selectedCarColor", &VornLevelLoadVariables::selectedCarColor);
  // Adds the eight gearbox, start and autopilot flags, then the remaining fields. A third argument
  // gives a number's range: raceStartType has 0 to 1, matching Standing and Rolling in
  // RaceStartType, so a new start type needs a wider range here, just as a new race mode needs a
  // wider kRaceModes. The laps range starts at 1, which leaves out a race of zero laps.
  VornDrivingChoices::AddControlFields(type)
      .Field("imACop", &VornLevelLoadVariables::imACop)
      .Field("gridPosNumber", &VornLevelLoadVariables::gridPosNumber, kCarCount)
      .Field("controlAsigments", &VornLevelLoadVariables::controlAsigments)
      .Field("firstPlayerSettings", &VornLevelLoadVariables::firstPlayerSettings)
      .Field("otherPlayers", &VornLevelLoadVariables::otherPlayers)
      .Field("playerRandomCarNumber", &VornLevelLoadVariables::playerRandomCarNumber)
      .Field("uniquePlayersCars", &VornLevelLoadVariables::uniquePlayersCars)
      .Field("AIcarDemo", &VornLevelLoadVariables::AIcarDemo)
      .Field("numberOfAiCars", &VornLevelLoadVariables::numberOfAiCars, kCarCount)
      .Field("driversNames", &VornLevelLoadVariables::driversNames)
      .Field("levelOfAICarsMin", &VornLevelLoadVariables::levelOfAICarsMin, kSkillIndex)
      .Field("levelOfAICarsMax", &VornLevelLoadVariables::levelOfAICarsMax, kSkillIndex)
      .Field("driverSettings", &VornLevelLoadVariables::driverSettings)
      .Field("assignCarsToAIDrivers", &VornLevelLoadVariables::assignCarsToAIDrivers)
      .Field("carsDrivers", &VornLevelLoadVariables::carsDrivers)
      .Field("carAiColors", &VornLevelLoadVariables::carAiColors)
      .Field("randomAIDrivers", &VornLevelLoadVariables::randomAIDrivers)
      .Field("uniqueAICars", &VornLevelLoadVariables::uniqueAICars)
      .Field("enableDAC", &VornLevelLoadVariables::enableDAC)
      .Field("carNumberMin", &VornLevelLoadVariables::carNumberMin, kCarNumber)
      .Field("carNumberMax", &VornLevelLoadVariables::carNumberMax, kCarNumber)
      .Field("carsFolders", &VornLevelLoadVariables::carsFolders)
      .Field("copCarsFolders", &VornLevelLoadVariables::copCarsFolders)
      .Field("CarsForRace", &VornLevelLoadVariables::CarsForRace)
      .Field("copsForRace", &VornLevelLoadVariables::copsForRace)
      .Field("preloadCarsEnabled", &VornLevelLoadVariables::preloadCarsEnabled)
      .Field("preloadedCarsPath", &VornLevelLoadVariables::preloadedCarsPath)
      .Field("preloadedCopsCarsPath", &VornLevelLoadVariables::preloadedCopsCarsPath)
      .Field("carShader", &VornLevelLoadVariables::carShader)
      .Field("shaderColorPropertyName", &VornLevelLoadVariables::shaderColorPropertyName)
      .Field("randomGrid", &VornLevelLoadVariables::randomGrid)
      .Field("randomGridAI", &VornLevelLoadVariables::randomGridAI)
      .Field("instantiateCarsManually", &VornLevelLoadVariables::instantiateCarsManually)
      .Field("startRaceManually", &VornLevelLoadVariables::startRaceManually)
      .Field("disableRacingLine", &VornLevelLoadVariables::disableRacingLine)
      .Field("initialPreviewOnRace", &VornLevelLoadVariables::initialPreviewOnRace)
      .Field("raceStartType", &VornLevelLoadVariables::raceStartType, {0, 1})
      .Field("rollingStartInitialSpeed", &VornLevelLoadVariables::rollingStartInitialSpeed)
      .Field("rollingStartSpeedRestriction", &VornLevelLoadVariables::rollingStartSpeedRestriction)
      .Field("initialViewSpeed", &VornLevelLoadVariables::initialViewSpeed)
      .Field("raceModes", &VornLevelLoadVariables::raceModes, kRaceModes)
      .Field("laps", &VornLevelLoadVariables::laps, {1, 1000})
      .Field("lastManStandingIsByTime", &VornLevelLoadVariables::lastManStandingIsByTime)
      .Field("lastManStandingCounterTime", &VornLevelLoadVariables::lastManStandingCounterTime)
      .Field("trackToRace", &VornLevelLoadVariables::trackToRace)
      .Field("respwanActive", &VornLevelLoadVariables::respwanActive)
      .Field("respawnAtWP", &VornLevelLoadVariables::respawnAtWP)
      .Field("alwaysRespawnAI", &VornLevelLoadVariables::alwaysRespawnAI)
      .Field("alwaysRespawnPlayers", &VornLevelLoadVariables::alwaysRespawnPlayers)
      .Field("disableDamage", &VornLevelLoadVariables::disableDamage)
      .Field("threeWideStyle", &VornLevelLoadVariables::threeWideStyle)
      .Field("respawnTime", &VornLevelLoadVariables::respawnTime)
      .Field("unstuckTime", &VornLevelLoadVariables::unstuckTime)
      .Field("respawnSpeed", &VornLevelLoadVariables::respawnSpeed)
      .Field("respawnHeight", &VornLevelLoadVariables::respawnHeight)
      .Field("respawnOutOfLimitMaxDistance", &VornLevelLoadVariables::respawnOutOfLimitMaxDistance)
      .Field("fuelComsumptionMultiplier", &VornLevelLoadVariables::fuelComsumptionMultiplier, {0, 100})
      .Field("activateNitro", &VornLevelLoadVariables::activateNitro)
      .Field("activateNitroForAI", &VornLevelLoadVariables::activateNitroForAI)
      .Field("activateNitroForPlayers", &VornLevelLoadVariables::activateNitroForPlayers)
      .Field("overrideNitroInputPlayer", &VornLevelLoadVariables::overrideNitroInputPlayer)
      .Field("overrideNitroInputAI", &VornLevelLoadVariables::overrideNitroInputAI)
      .Field("activateCopMode", &VornLevelLoadVariables::activateCopMode)
      .Field("useRandomCopCarsColors", &VornLevelLoadVariables::useRandomCopCarsColors)
      .Field("dontAddCops", &VornLevelLoadVariables::dontAddCops)
      .Field("spawnCopsAtRandomPos", &VornLevelLoadVariables::spawnCopsAtRandomPos)
      .Field("numberOfCops", &VornLevelLoadVariables::numberOfCops, kCarCount)
      .Field("agresivenessMultiplier", &VornLevelLoadVariables::agresivenessMultiplier)
      .Field("copBrakeRange", &VornLevelLoadVariables::copBrakeRange)
      .Field("copLockOnDistance", &VornLevelLoadVariables::copLockOnDistance)
      .Field("copPatrolSpeed", &VornLevelLoadVariables::copPatrolSpeed)
      .Field("flag", &VornLevelLoadVariables::flag)
      .Field("flagRotation", &VornLevelLoadVariables::flagRotation)
      .Field("flagByWaypoint", &VornLevelLoadVariables::flagByWaypoint)
      .Field("flagInitialPosition", &VornLevelLoadVariables::flagInitialPosition)
      .Field("flagInitialWaypoint", &VornLevelLoadVariables::flagInitialWaypoint, {0, 1000000})
      .Field("captureTheFlagHitStrength", &VornLevelLoadVariables::captureTheFlagHitStrength)
      .Field("addDriverNamesOnTopOfCars", &VornLevelLoadVariables::addDriverNamesOnTopOfCars)
      .Field("driverNameslabel", &VornLevelLoadVariables::driverNameslabel)
      .Field("labelOffset", &VornLevelLoadVariables::labelOffset)
      .Field("lapCounterWidth", &VornLevelLoadVariables::lapCounterWidth)
      .Field("dnfLayer", &VornLevelLoadVariables::dnfLayer)
      .Field("dnfCarsOnOtherLayer", &VornLevelLoadVariables::dnfCarsOnOtherLayer)
      .Field("destroy", &VornLevelLoadVariables::destroy);
}

}  // namespace vorn
