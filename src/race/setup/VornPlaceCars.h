#pragma once
// The race scene's set-up component. When created it places every car on the grid
// (PlaceCarsAutomatically): it copies the level-load settings into the scene-wide racing
// components, validates them, loads the car templates, chooses a grid slot per car, spawns the
// human players' cars, then the police and AI cars, configures each and lets the statistics build
// the standings. Later it adds and removes cars on request, keeping the race manager's list, every
// car's opponent list and the standings in step.
//
// The work is split by concern:
//   VornPlaceCars.cpp         preparation, settings propagation, car limit, placement, restart
//   VornPlaceCarsGrid.cpp     grid entries, slot choice, object size
//   VornPlaceCarsCars.cpp     templates and lookups, the player's car, numbers, labels, depth point
//   VornPlaceCarsDrivers.cpp  AI tuning, racing numbers, colours
//   VornPlaceCarsRuntime.cpp  adding, registering and removing cars at run time, capture the flag
//
// Where a setting would make the placement read past a list or loop for ever (grid numbers
// outside the slot range, fewer free slots than cars, too few racing numbers), the value is
// bounded and a warning is logged.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/FieldCodec.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"
#include "race/common/DriversSettings.h"
#include "race/common/VornCarsPaths.h"
#include "race/common/VornMonobehaviorSingleton.h"
#include "race/common/VornPlayerSettings.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Template;
}  // namespace engine

namespace vorn {

class VornCarCamera;
class VornCarControllerAI;
class VornLevelLoadVariables;
class VornPlayerControls;
struct VornControlAsigment;

class VornPlaceCars : public VornMonobehaviorSingleton<VornPlaceCars> {
 public:
  using TemplateList = std::vector<std::shared_ptr<const engine::Template>>;
  using GridEntries = std::vector<engine::Handle<engine::Transform>>;

  /// The most cars one grid holds (players, opponents and police together).
  static constexpr int kMaxGridCars = 100;
  static constexpr std::string_view kZeroMaxCarsWarning =
      "Tha maximum cars is equal to 0, this means that either there is no Grid positions setup or if the pits stop "
      "is active, there is not enough pits stops defined for all the cars";
  static constexpr std::string_view kNoNamesWarningTail =
      "AI cars, but the drivers names list is empty, no car would be spawned if the drivers names list is empty";
  static constexpr std::string_view kZeroCorneringWarning =
      "The cornering speed factor on the AI settings is 0, this makes the AI cars to not move, please use a higher "
      "value than zero";
  /// Resource folder of the car templates in loaded mode.
  static constexpr std::string_view kCarsFolder = "Cars";

  static void Register(engine::ComponentRegistry& registry);

  /// Runs PlaceCarsAutomatically (the component belongs to its race scene).
  void OnCreate() override;

  // ---- preparation ----
  void InitializeLocalProperties();
  void InitializeAllFromLevelloadObjectSettings();
  static std::vector<std::string> CreateCarsList(const std::vector<VornCarsPaths>& groups, bool isForPlayer,
                                                 bool isForAI, bool isForCops);
  void SetMaxCars(int gridEntries);
  void InitializeUsedGridPositions(int count);
  bool ValidateNeededInstances();
  bool ValidateDriversNamesLength();

  // ---- settings propagation ----
  void SetVornWPManagerSettings();
  void SetCameraSettings();
  void SetVornManagerSettings();
  void SetActiveRacingLine();
  void SetVornStatisticsSettings();
  /// Laps of a time trial: the saved lap count when the player chose one (1 to 998), else
  /// kTimeTrialDefaultLaps (no choice saved, or the open-ended time-trial preset): a time trial
  /// ends, so its finish panel is reached.
  static int TimeTrialLaps(int savedLaps);
  static constexpr int kTimeTrialDefaultLaps = 3;

  // ---- placement ----
  void PlaceCarsAutomatically();
  /// Every car destroyed and placed again, the statistics set up anew. Refused (false, logged)
  /// once a championship has scored the race.
  bool RestartRaceAutoPositionCarsOnGrid();
  /// The grid entry list (the container, then its descendants depth first), cached on first use.
  const GridEntries& gridPositions();
  GridEntries GetGridPositions();
  /// The entry list of one container (empty when it is missing).
  static GridEntries EntriesOf(engine::Transform* container);
  void GetOtherPlayersPositions(std::vector<int>& slots, int numberOfPlayers, int maxCarsToPlace, bool randomGrid);
  /// Size of the box around every renderer of the object and its descendants, measured with the
  /// object moved to the origin with zero rotation (it is left there).
  static engine::Vector3 ObjectSize(engine::GameObject& object);

  // ---- templates and the player's car ----
  void LoadCarObjects(TemplateList& players, TemplateList& cops, TemplateList& ais);
  engine::GameObject* GetPlayerCar(std::string_view selectedCar = {});
  /// Preloaded lookups: the first path containing carName (else the first path), loaded / as is.
  static std::shared_ptr<const engine::Template> GetCar(std::string_view carName, const std::vector<std::string>& paths);
  static std::optional<std::string> GetCarItem(std::string_view carName, const std::vector<std::string>& paths);
  /// Loaded-mode lookup: the template named carName exactly (else the first).
  static std::shared_ptr<const engine::Template> GetCar_2(std::string_view carName, const TemplateList& templates);
  /// Loads a template by a preloaded path (backslashes read as "/").
  static std::shared_ptr<const engine::Template> LoadByPath(std::string path);
  /// Copies a player's control assignment onto the car's controls (all but clutchButton and
  /// useCarInputControls) and re-initialises them.
  static void PlayerControlsAsigment(VornPlayerControls& playerControls, const VornControlAsigment& controlAsigments);
  /// The player's control assignment onto a spawned car, when it has controls and does not keep its
  /// own (the city's car takes it the same way).
  static void AssignPlayerControls(VornCarControllerAI& ai, const VornPlayerSettings& settings);
  /// The player's chosen colour onto the car; the profile's player (`profilePlayer`) then wears
  /// the whole paint saved in the paint shop over it.
  void SetPlayerCarShaderColors(engine::GameObject& car, const VornPlayerSettings& settings, bool profilePlayer = false);
  void AssignCarNumber(bool random, VornCarControllerAI& ai, int& carNumbersIndexer,
                       const std::vector<int>& randomCarNumbers, const std::string& carNumber);
  void AddDriverNameLabel(engine::GameObject& car);
  void createDepthPointForCamera(engine::Transform& carTransform);

  // ---- AI drivers, numbers, colours ----
  void loadAI(VornCarControllerAI& ai, const std::string& name, const std::vector<DriversSettings>& levels);
  void loadAI_2(VornCarControllerAI& ai, const std::string& name, const DriversSettings& level);
  std::vector<int> GetRandomCarsNumbers();
  std::vector<int> GetRandomUniqueNumbers(int min, int max, int count, const std::vector<int>& usedNumbers);
  std::vector<int> GetRandomUniqueNumbers_2(int min, int max, int count);
  /// The colour an AI or police car gets, or nothing when it keeps its template colours.
  std::optional<engine::Color> AICarColor(int specificAIDriverIndex, int numberOfCopsInstantiated);
  void SetAICarColor(engine::GameObject& car, int specificAIDriverIndex, int numberOfCopsInstantiated);
  int IncreaseSpecificAIIndex(int specificAIIndex);
  static int compareOppPosition(int x, int y) { return x < y ? -1 : (x > y ? 1 : 0); }

  // ---- run time ----
  VornCarControllerAI* AddNewCar(const engine::TemplateRef& car, bool isAI);
  VornCarControllerAI* AddNewPlayerCar(const engine::TemplateRef& car, const VornPlayerSettings& controls,
                                       const std::string& driverName);
  VornCarControllerAI* AddNewPlayerCar_2(VornCarControllerAI* player, const VornPlayerSettings& controls,
                                         const std::string& driverName);
  VornCarControllerAI* AddNewAICar(const engine::TemplateRef& car, engine::Color carColor, const std::string& driverName,
                                   const std::vector<DriversSettings>* specificDriverSetting = nullptr);
  VornCarControllerAI* AddNewAICar_2(VornCarControllerAI* ai, engine::Color carColor, const std::string& driverName,
                                     const std::vector<DriversSettings>* specificDriverSetting = nullptr);
  VornCarControllerAI* AddNewObstacle(const engine::TemplateRef& car, bool hitMe, engine::Vector3 position,
                                      engine::Quaternion rotation);
  VornCarControllerAI* AddNewObstacle_2(const engine::TemplateRef& car, bool hitMe, engine::Vector3 position,
                                        engine::Vector3 eulerDegrees);
  VornCarControllerAI* AddObstacle(const engine::TemplateRef& car, engine::Vector3 position, engine::Vector3 eulerDegrees);
  bool RemoveCar(VornCarControllerAI* car);
  bool RemoveCar_2(VornCarControllerAI* car, bool destroy);
  bool RegisterNewCar(VornCarControllerAI* car, bool isNetworkCar);
  void SetCaptureTheFlagMode();

  // ---- fields, in declaration order ----
  int playerCounts = 0;
  int pitNumber = 0;
  int maxCars = kMaxGridCars;
  /// Cars the settings asked for (players and opponents) before the grid, pits and names limited them.
  int carsAskedFor = 0;
  /// Why fewer cars than asked for are placed (e.g. "the grid has 16 slots"); empty when all fit.
  std::string fieldLimit;
  int lastGridPosition = 0;
  std::vector<bool> usedGridPosition;
  std::vector<std::string> copCarsList;
  std::vector<std::string> carsList;
  std::vector<std::string> aiCarsList;
  /// Container whose descendants are the standing-start grid slots.
  engine::Handle<engine::Transform> gridPositionsCars;
  /// Container of the rolling-start slots (optional).
  engine::Handle<engine::Transform> gridPositionsCarsRollingStart;
  GridEntries _gridPositions;
  /// Grid slot of each spawn step (never cleared: a restart reads the first placement's slots).
  std::vector<int> randomPos;
  TemplateList playersCarObjectList;
  TemplateList copsCarObjectList;
  TemplateList aiCarObjectList;

 private:
  /// Spawns and configures one player car; false when the car could not be made.
  bool SpawnPlayerStep(int step, VornLevelLoadVariables& settings, const std::vector<int>& numbers, int& numberIndex);
  struct AiStepCounters {
    int driverIndex = 0;
    int copsPlaced = 0;
    int aiPlaced = 0;
    int assignedCopIndex = 0;
  };
  /// Spawns and configures one police or AI car; false when placement must stop.
  bool SpawnAiStep(int step, VornLevelLoadVariables& settings, AiStepCounters& counters,
                   const std::vector<int>& numbers, int& numberIndex);
  /// The template of one police or AI car (a police car may start on a waypoint instead of its slot:
  /// position and rotation are set then); false when the AI pool is empty or used up.
  bool ChooseAiTemplate(VornLevelLoadVariables& settings, AiStepCounters& counters, bool isCop, int copPick, int aiPick,
                        engine::Vector3& position, engine::Quaternion& rotation,
                        std::shared_ptr<const engine::Template>& carTemplate);
  /// A placed grid car made a police or AI driver of the race, with the level-load settings.
  void ConfigureGridAI(VornCarControllerAI& ai, engine::GameObject& car, const VornLevelLoadVariables& settings,
                       bool isCop, int slot);
  /// The assigned driver of the step (or the next listed name) and its car number.
  void AssignGridDriver(VornCarControllerAI& ai, const VornLevelLoadVariables& settings, const AiStepCounters& counters,
                        const std::vector<int>& numbers, int& numberIndex);
  /// What a car takes from the level-load settings beyond the fields every car takes (fuel use,
  /// respawn and unstuck times, respawn rules and limits). The callers differ on purpose.
  struct LevelSettingsChoice {
    /// The AI's nitro override instead of the player's.
    bool aiNitro = false;
    /// The damage switch is copied only onto a car with a drivetrain.
    bool damageNeedsDrivetrain = false;
    /// The AI's three-wide racing style.
    bool threeWideStyle = false;
    /// The grid's own rules: capture-the-flag hit strength, always respawn, respawn speed.
    bool gridRules = false;
  };
  /// Copies the level-load settings onto a car; `car` is the object whose children hold its damage.
  static void ApplyLevelSettings(VornCarControllerAI& ai, engine::GameObject& car, const VornLevelLoadVariables& settings,
                                 LevelSettingsChoice choice);
  /// Slot at randomPos[index], or nothing (warning) when the list or the grid is too short.
  std::optional<int> SlotOfStep(int index, std::string_view what);
  /// A random slot in [0, range) whose flag is clear; with none left, the drawn slot (warning).
  int DrawFreeSlot(std::vector<bool>& used, int range, int step);
  /// Links a car to the race manager's list and every listed car's opponent list.
  void LinkCar(VornCarControllerAI& ai);
  /// Common configuration of a car added at run time as AI (after it was linked).
  void ConfigureRuntimeAI(VornCarControllerAI& ai, engine::Color carColor, const std::string& driverName,
                          const std::vector<DriversSettings>* levels);
  void ConfigureRuntimePlayer(VornCarControllerAI& ai, const VornPlayerSettings& controls, const std::string& driverName);
  void ApplyRollingStart(VornCarControllerAI& ai);
  /// Paints every matching material of the car's mesh renderers with the colour.
  void PaintCar(engine::GameObject& car, engine::Color color);
  /// The race camera: the VornCarCamera among the descendants of this object's root, or nullptr.
  VornCarCamera* RaceCamera() const;

  VornLevelLoadVariables* Settings();
};

}  // namespace vorn
