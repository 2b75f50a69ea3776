#pragma once
// The championship system: the championships on offer (tracks, teams, drivers, points tables),
// the one being raced, and the scoring after each race.
//
// One system lives for the whole program: its object survives scene loads, so the drivers'
// points carry from track to track, and a system that a later scene brings along removes
// itself in favour of the first (ChampionShipSystem::Instance finds the one kept). The
// championship data is scene content: the template "Championships/ChampionShipSystem" holds it,
// and EnsureInstance builds the system from it when a scene does not bring one.
//
// A race of a championship: ApplyChampionShipToLevelLoad (menu) fills the level-load settings
// with the teams' drivers and cars and the first track; after the race ProcessEndRace scores it
// once (when every car's race has ended, or when the player moves on); NextRace / LoadNextTrack
// loads the next track with its laps; after the last track the results window shows the final
// standings and LoadMainMenuScene ends the championship.
//
// The results window and the race's finish screen make one screen: the finish screen gives the
// window its results column each frame (PlaceResultsWindow) once its own board has come to rest,
// and holds it back while the finish plays; its buttons (Next Race, Main Menu) lead on. Without a
// finish screen the window takes its own place on the screen, with its own button.
//
// Files: records, scoring and track sequence here (ChampionShipSystem.cpp); the results windows
// in ChampionShipSystemResults.cpp.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/FieldCodec.h"
#include "platform/math/Rect.h"
#include "platform/scene/Handle.h"
#include "platform/ui/GuiStyle.h"
#include "race/common/VornCarsPaths.h"
#include "race/common/VornMonobehaviorSingleton.h"
#include "race/setup/ChampionShipRecords.h"

namespace engine {
class ComponentRegistry;
struct SceneInfo;
}

namespace vorn {

class VornLevelLoadVariables;
class VornStatistics;
class VornCarControllerAI;

class ChampionShipSystem : public VornMonobehaviorSingleton<ChampionShipSystem> {
 public:
  static constexpr std::string_view kTemplatePath = "Championships/ChampionShipSystem";

  static void Register(engine::ComponentRegistry& registry);

  /// The kept system (the first one created); nothing when none exists (single races need none).
  static ChampionShipSystem* Instance(engine::World& world);
  /// The kept system, built from the championship template when there is none (nullptr, logged,
  /// when the template is missing).
  static ChampionShipSystem* EnsureInstance(engine::World& world);

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnGui() override;

  /// Index of the championship with this name, or -1.
  int FindChampionShip(std::string_view name) const;
  /// Makes championship `index` current (its first track, every driver at 0 points) and writes
  /// its drivers, cars, laps and first track into the level-load settings. False (logged) for a
  /// bad index.
  bool ApplyChampionShipToLevelLoad(VornLevelLoadVariables& levelLoad, int index);
  /// Scores the finished race once; logged and skipped without a current championship.
  void ProcessEndRace();
  /// The scores of the race just run (adds the points, as ProcessDriversPoints does).
  RaceScores GetCurrentRaceScores();
  /// Adds the race's points to the drivers and teams and fills the total texts.
  void ProcessDriversPoints();
  /// Next track of the current championship with its laps. False (logged, nothing loaded) without
  /// a championship or after its last track.
  bool LoadNextTrack();
  /// Ends the championship (first track again, none current) and loads mainMenuScene.
  void LoadMainMenuScene();
  /// The current championship has a track after the one being raced.
  bool HasNextTrack() const;
  /// The race is scored and its results window is up (a championship is being raced).
  bool ResultsShown() const { return enableGUI && currentChampionShip.has_value(); }
  /// False, with a log line naming `what` ("The restart key", ...), once the race in the scene
  /// has been scored: its points stand, so it cannot be raced again (restarting it would leave
  /// the standings window over the new race, or score the track twice). True otherwise.
  static bool MayRestartRace(engine::World& world, std::string_view what);
  /// Where this frame's results window goes: `area` (screen pixels, origin top left), drawn there
  /// without its own button, or, with no area, not drawn this frame. Asked for every frame (it
  /// holds for the next UI pass only); without it the window takes its own place.
  void PlaceResultsWindow(std::optional<engine::Rect> area);

  ChampionShipDrivers* GetDriverByName(std::string_view name);
  ChampionShipTeam* GetTeamFromDriverName(std::string_view name);

  // ---- data (scene content) ----
  std::vector<ChampionShipData> championShipData;
  std::vector<ChampionShipTeam> championshipTeams;
  std::vector<ChampionShipDrivers> championShipDrivers;
  /// The table championships with useGlobalPoints score with.
  ChampionShipPoints championShipPoints;
  engine::GuiSkin myGUISkin;
  /// Team the player drives for (index into championshipTeams).
  int playerSelectedTeam = 0;
  std::string mainMenuScene = "CarChooseScene";
  /// Resource folder of the team cars.
  std::string defaultCarsPath = "Cars";

  // ---- state ----
  /// The level-load car settings before a championship changed them.
  bool haveOriginalSettings = false;
  std::vector<std::string> originalCarFolders;
  std::vector<engine::TemplateRef> originalCars;
  bool defaultLevelload = false;
  float playerTotalPoints = 0.0f;
  engine::Handle<VornStatistics> stats;
  /// The standings at race end, leader first.
  std::vector<engine::Handle<VornCarControllerAI>> allDrivers;
  std::vector<std::string> driversTotalPoints;
  std::vector<std::string> teamTotalPoints;
  int driversCount = 0;
  /// Results window page: 0 drivers, 1 teams.
  int endResultsOption = 0;
  std::vector<std::string> endResultsOptions{"Drivers", "Teams"};
  /// The race's results have been processed (the results window shows).
  bool enableGUI = false;

  /// The championship being raced (none in single-race mode).
  static inline std::optional<ChampionShipData> currentChampionShip;
  static inline ChampionShipScores currentChampionshipScore;

 private:
  /// Lists the race's drivers from the statistics; false when there is no statistics component.
  bool CollectStandings();
  /// Every car of the standings has ended its race.
  bool RaceIsOver() const;
  void DrawResultsWindow(const engine::Rect& area, bool withButton);
  void DrawDriversTable(float top, float width, float rowHeight, bool finalStandings);
  void DrawTeamsTable(float top, float width, float rowHeight, bool finalStandings);
  void ConfigureSkin(float unit, float rowHeight);

  void OnSceneLoaded(const engine::SceneInfo& scene);
  engine::Rect windowRect_;
  /// The finish screen placed the window for the next UI pass (placement_ empty: held back).
  bool placementGiven_ = false;
  std::optional<engine::Rect> placement_;
  /// A track was asked for and has not loaded yet: the old race's results stay and nothing is scored.
  bool trackLoading_ = false;
  bool listensToScenes_ = false;
  bool skinConfigured_ = false;
};

}  // namespace vorn
