#pragma once
// The level-load settings: everything the menus choose for a race, carried from
// the menu scene into the race scene, where the set-up component reads it.
// When created it registers itself as the instance if none is registered and,
// unless `destroy` is set, survives scene loads.

#include <string>
#include <vector>

#include "platform/data/FieldCodec.h"
#include "platform/math/Color32.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "race/common/AICarsDrivers.h"
#include "race/common/DriversSettings.h"
#include "race/common/RaceSetupEnums.h"
#include "race/common/VornCarsPaths.h"
#include "race/common/VornControlAsigment.h"
#include "race/common/VornDrivingChoices.h"
#include "race/common/VornMonobehaviorSingleton.h"
#include "race/common/VornPlayerSettings.h"

namespace vorn {

class VornLevelLoadVariables : public VornMonobehaviorSingleton<VornLevelLoadVariables>,
                               public VornDrivingChoices {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnCreate() override;

  // ---- first-player copies, kept for the menus (the race reads firstPlayerSettings) ----
  // How the car is driven (gearbox, autopilots, driving aids) is in VornDrivingChoices.
  std::string playerName;
  std::string carNumber;
  std::string selectedCar;
  std::string preferredCameraView;
  std::vector<engine::Color32> selectedCarColor;
  bool imACop = false;
  int gridPosNumber = 0;
  VornControlAsigment controlAsigments;

  // ---- players ----
  VornPlayerSettings firstPlayerSettings;
  /// The second and later human players.
  std::vector<VornPlayerSettings> otherPlayers;
  bool playerRandomCarNumber = true;
  bool uniquePlayersCars = false;
  /// The first player's car is driven by the AI.
  bool AIcarDemo = false;

  // ---- opponents ----
  /// Every non-player car, police included.
  int numberOfAiCars = 0;
  std::vector<std::string> driversNames;
  /// Indices into driverSettings.
  int levelOfAICarsMin = 0;
  int levelOfAICarsMax = 0;
  std::vector<DriversSettings> driverSettings;
  bool assignCarsToAIDrivers = false;
  std::vector<AICarsDrivers> carsDrivers;
  std::vector<engine::Color32> carAiColors;
  bool randomAIDrivers = true;
  bool uniqueAICars = false;
  /// Dynamic difficulty adjustment of the AI drivers.
  bool enableDAC = false;
  int carNumberMin = 0;
  int carNumberMax = 100;

  // ---- car templates ----
  /// Resource folder names.
  std::vector<std::string> carsFolders;
  std::vector<std::string> copCarsFolders;
  std::vector<engine::TemplateRef> CarsForRace;
  std::vector<engine::TemplateRef> copsForRace;
  bool preloadCarsEnabled = false;
  std::vector<VornCarsPaths> preloadedCarsPath;
  std::vector<VornCarsPaths> preloadedCopsCarsPath;
  /// Names of the shaders whose colour property paints a car.
  std::vector<std::string> carShader;
  std::vector<std::string> shaderColorPropertyName;

  // ---- grid and start ----
  bool randomGrid = true;
  bool randomGridAI = true;
  bool instantiateCarsManually = false;
  bool startRaceManually = false;
  bool disableRacingLine = false;
  bool initialPreviewOnRace = true;
  RaceStartType raceStartType = RaceStartType::Standing;
  /// Speeds in m/s.
  float rollingStartInitialSpeed = 20.0f;
  float rollingStartSpeedRestriction = 20.0f;
  float initialViewSpeed = 50.0f;

  // ---- race rules ----
  /// A VornManager::RaceModes value.
  int raceModes = 0;
  int laps = 0;
  bool lastManStandingIsByTime = false;
  /// Seconds between eliminations.
  float lastManStandingCounterTime = 25.0f;
  /// Scene name of the track.
  std::string trackToRace;

  // ---- respawn and damage ----
  bool respwanActive = true;
  bool respawnAtWP = true;
  bool alwaysRespawnAI = false;
  bool alwaysRespawnPlayers = false;
  bool disableDamage = false;
  bool threeWideStyle = false;
  /// Seconds.
  float respawnTime = 3.0f;
  float unstuckTime = 2.0f;
  /// m/s.
  float respawnSpeed = 15.0f;
  /// Metres.
  float respawnHeight = 0.5f;
  float respawnOutOfLimitMaxDistance = 0.0f;
  int fuelComsumptionMultiplier = 1;

  // ---- nitro ----
  bool activateNitro = false;
  bool activateNitroForAI = true;
  bool activateNitroForPlayers = true;
  bool overrideNitroInputPlayer = false;
  bool overrideNitroInputAI = false;

  // ---- police ----
  bool activateCopMode = false;
  bool useRandomCopCarsColors = false;
  bool dontAddCops = true;
  bool spawnCopsAtRandomPos = false;
  int numberOfCops = 0;
  float agresivenessMultiplier = 1.0f;
  /// Metres.
  float copBrakeRange = 10.0f;
  float copLockOnDistance = 5.0f;
  /// m/s.
  float copPatrolSpeed = 27.0f;

  // ---- capture the flag ----
  engine::TemplateRef flag;
  engine::Quaternion flagRotation;
  bool flagByWaypoint = true;
  engine::Vector3 flagInitialPosition;
  int flagInitialWaypoint = 10;
  float captureTheFlagHitStrength = 1.0f;

  // ---- labels and layers ----
  bool addDriverNamesOnTopOfCars = false;
  engine::TemplateRef driverNameslabel;
  /// Metres above the car's height.
  engine::Vector3 labelOffset{0.0f, 0.2f, 0.0f};
  float lapCounterWidth = 50.0f;
  /// Layer mask.
  int dnfLayer = 0;
  bool dnfCarsOnOtherLayer = false;
  /// True: the record goes with its scene; false: it survives scene loads.
  bool destroy = true;
};

}  // namespace vorn
