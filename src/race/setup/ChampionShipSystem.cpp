/*
 * Runs a championship from the choice in the menu to the final standings.
 * ApplyChampionShipToLevelLoad turns the chosen championship into level-load settings; OnFrame
 * then notices the end of a race and calls ProcessEndRace, and LoadNextTrack or LoadMainMenuScene
 * leads on. Progress lives in a static copy of the chosen championship, while points accumulate in
 * championShipDrivers. enableGUI marks a scored race and trackLoading_ a requested track; together
 * they keep a race from being scored twice, and OnSceneLoaded clears both.
 */
#include "race/common/RaceState.h"
#include "race/setup/ChampionShipSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneFiles.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllerAI.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/control/VornStatistics.h"

namespace vorn {

namespace {

/// Points as the results tables show them: whole numbers without a fraction, else one decimal.
std::string PointsText(float points) {
  // Totals are sums of floats, so a value within 0.0001 of a whole number counts as whole: 25.0
  // gives "25", while 7.5 rounds to 8, lies 0.5 away and gives "7.5".
  const float whole = std::round(points);
  if (std::fabs(points - whole) < 1e-4f) {
    return std::to_string(static_cast<long long>(whole));
  }
  return engine::text::Fixed(points, 1);
}

}  // namespace

// Record types are registered ahead of the types that hold them, for instance TeamCars before
// ChampionShipTeam. Race state such as allDrivers and enableGUI is not bound.
void ChampionShipSystem::Register(engine::ComponentRegistry& registry) {
  ChampionShipPoints::Register(registry);
  ChampionShipTrack::Register(registry);
  ChampionShipData::Register(registry);
  TeamCars::Register(registry);
  ChampionShipDrivers::Register(registry);
  ChampionShipTeam::Register(registry);
  registry.RegisterComponent<ChampionShipSystem>("ChampionShipSystem")
      .Field("championShipData", &ChampionShipSystem::championShipData)
      .Field("championshipTeams", &ChampionShipSystem::championshipTeams)
      .Field("championShipDrivers", &ChampionShipSystem::championShipDrivers)
      .Field("championShipPoints", &ChampionShipSystem::championShipPoints)
      .Field("myGUISkin", &ChampionShipSystem::myGUISkin)
      .Field("playerSelectedTeam", &ChampionShipSystem::playerSelectedTeam)
      .Field("mainMenuScene", &ChampionShipSystem::mainMenuScene)
      .Field("defaultCarsPath", &ChampionShipSystem::defaultCarsPath);
}

ChampionShipSystem* ChampionShipSystem::Instance(engine::World& world) {
  // Every system registers itself when created, so there is nothing to look for: the HUD asks every
  // frame, and a search of the scene in a single race (no system) would walk every object each time.
  const Registration& registration = Registered(world);
  if (registration.quit) return nullptr;
  return registration.instance.Get();
}

ChampionShipSystem* ChampionShipSystem::EnsureInstance(engine::World& world) {
  if (ChampionShipSystem* found = Instance(world)) {
    return found;
  }
  engine::GameObject* built = engine::Instantiate(world, engine::TemplateRef{std::string(kTemplatePath)});
  if (!built) {
    engine::Log::Error("Championships: the championship data \"" + std::string(kTemplatePath) +
                       "\" could not be loaded; no championship can be raced.");
    return nullptr;
  }
  built->SetName("ChampionShipSystem");
  ChampionShipSystem* system = built->GetComponent<ChampionShipSystem>();
  // Fills the registration only if creating the object has not already done so. Returning through
  // Instance applies the quit check here as well.
  if (Registration& registration = Registered(world); system && !registration.instance) {
    registration.instance = engine::Handle<ChampionShipSystem>(system);
  }
  return Instance(world);
}

// The first system takes the registration. A different one arriving later has its object destroyed
// and returns before subscribing to SceneLoaded, so it never reacts to scene loads.
void ChampionShipSystem::OnCreate() {
  Registration& registration = Registered(world());
  ChampionShipSystem* kept = registration.instance.Get();
  if (kept && kept != this) {
    // The system kept from an earlier scene holds the points of the championship being raced.
    world().Destroy(gameObject());
    return;
  }
  registration.instance = engine::Handle<ChampionShipSystem>(this);
  VornMonobehaviorSingleton<ChampionShipSystem>::OnCreate();
  world().scenes().SceneLoaded.Add(this, &ChampionShipSystem::OnSceneLoaded);
  listensToScenes_ = true;
}

void ChampionShipSystem::OnDestroy() {
  // A duplicate turned away in OnCreate never subscribed, so it has no listener to remove.
  if (listensToScenes_) world().scenes().SceneLoaded.Remove(this, &ChampionShipSystem::OnSceneLoaded);
}

// The handles belong to the previous scene's cars and statistics, so they are dropped and fetched
// anew at the next scoring. The current championship and the drivers' totals are left alone, which
// is how points carry over.
void ChampionShipSystem::OnSceneLoaded(const engine::SceneInfo&) {
  // A new track: its race is scored when it is over.
  trackLoading_ = false;
  enableGUI = false;
  stats = {};
  allDrivers.clear();
}

int ChampionShipSystem::FindChampionShip(std::string_view name) const {
  for (size_t i = 0; i < championShipData.size(); ++i) {
    if (championShipData[i].ChampionShipName == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The checks come first, so a refused index or an empty track list leaves the settings and any
// running championship untouched. After the reset, the player is seated and the computer drivers
// are listed team by team; the player's own record never enters carsDrivers.
bool ChampionShipSystem::ApplyChampionShipToLevelLoad(VornLevelLoadVariables& levelLoad, int index) {
  if (index < 0 || index >= static_cast<int>(championShipData.size())) {
    engine::Log::Error("Championships: there is no championship " + std::to_string(index) + " (" +
                       std::to_string(championShipData.size()) + " are defined).");
    return false;
  }
  ChampionShipData& data = championShipData[static_cast<size_t>(index)];
  if (data.championshipTracks.empty()) {
    engine::Log::Error("Championships: \"" + data.ChampionShipName + "\" has no tracks.");
    return false;
  }
  if (!haveOriginalSettings) {
    originalCarFolders = levelLoad.carsFolders;
    originalCars = levelLoad.CarsForRace;
    haveOriginalSettings = true;
  }
  // A new championship: everyone starts from nothing, the player's seat is placed anew.
  std::erase_if(championShipDrivers, [](const ChampionShipDrivers& d) { return d.imPlayer; });
  for (ChampionShipDrivers& driver : championShipDrivers) driver.driverPoints = 0.0f;
  for (ChampionShipTeam& team : championshipTeams) {
    team.lastRacePoints = 0.0f;
    team.isPlayerAssignedToTeam = false;
    // A player record appended by an earlier call was last in the list, so removing it shifts no
    // other driver. With 8 computer drivers the player had index 8; the list is back to size 8, so
    // 8 is out of range and dropped. The seat loop below indexes championShipDrivers unchecked and
    // relies on this.
    std::erase_if(team.teamDrivers, [this](int d) { return d < 0 || d >= static_cast<int>(championShipDrivers.size()); });
  }
  data.currentTrack = 0;
  enableGUI = false;
  playerTotalPoints = 0.0f;

  const std::string playerName = levelLoad.firstPlayerSettings.playerName();
  const bool playerTeamValid = std::find(data.championshipTeams.begin(), data.championshipTeams.end(), playerSelectedTeam) !=
                               data.championshipTeams.end();
  // The selected team counts only if this championship lists it; otherwise the first listed team
  // is taken, or -1 when the list is empty.
  const int playerTeam = playerTeamValid ? playerSelectedTeam : (data.championshipTeams.empty() ? -1 : data.championshipTeams[0]);
  if (!playerTeamValid) {
    engine::Log::Warning("Championships: team " + std::to_string(playerSelectedTeam) + " does not race in \"" +
                         data.ChampionShipName + "\"; the player drives for its first team.");
  }

  levelLoad.carsDrivers.clear();
  for (const int teamIndex : data.championshipTeams) {
    if (teamIndex < 0 || teamIndex >= static_cast<int>(championshipTeams.size())) {
      engine::Log::Warning("Championships: \"" + data.ChampionShipName + "\" names team " + std::to_string(teamIndex) +
                           ", which does not exist; it is left out.");
      continue;
    }
    ChampionShipTeam& team = championshipTeams[static_cast<size_t>(teamIndex)];
    if (teamIndex == playerTeam) {
      ChampionShipDrivers player;
      player.imPlayer = true;
      player.AIcarsDrivers.driverName = playerName;
      // The player drives the team's car of the seat taken (the first one).
      if (!team.teamCars.teamCars.empty()) player.AIcarsDrivers.car = team.teamCars.teamCars.front();
      championShipDrivers.push_back(player);
      const int playerIndex = static_cast<int>(championShipDrivers.size()) - 1;
      if (team.playerReplacesFirstAI && !team.teamDrivers.empty()) {
        team.teamDrivers[0] = playerIndex;  // the first computer driver sits this championship out
      } else {
        team.teamDrivers.push_back(playerIndex);
      }
      team.isPlayerAssignedToTeam = true;
    }
    for (size_t seat = 0; seat < team.teamDrivers.size(); ++seat) {
      const ChampionShipDrivers& driver = championShipDrivers[static_cast<size_t>(team.teamDrivers[seat])];
      if (driver.imPlayer) continue;
      AICarsDrivers assigned = driver.AIcarsDrivers;
      if (assigned.car.empty() && !team.teamCars.teamCars.empty()) {
        // Seats beyond the number of cars wrap round: with 2 cars, seat 1 gets car 1 and seat 2
        // gets car 0 again. The player's seat is counted too.
        assigned.car = team.teamCars.teamCars[seat % team.teamCars.teamCars.size()];
      }
      levelLoad.carsDrivers.push_back(assigned);
    }
  }
  levelLoad.assignCarsToAIDrivers = true;
  levelLoad.numberOfAiCars = static_cast<int>(levelLoad.carsDrivers.size());
  levelLoad.laps = data.championshipTracks[0].laps;
  levelLoad.trackToRace = data.championshipTracks[0].sceneName;
  // This is a copy: from here on the track index advances in currentChampionShip, and the entry in
  // championShipData stays at 0.
  currentChampionShip = data;
  currentChampionshipScore = ChampionShipScores{};
  engine::Log::Message("Championships: \"" + data.ChampionShipName + "\" begins with \"" + data.championshipTracks[0].name +
                       "\" (" + std::to_string(levelLoad.carsDrivers.size()) + " computer drivers).");
  return true;
}

// Must run before scoring: it fills allDrivers and sets driversCount, which ProcessDriversPoints
// uses to size its texts. The standings are refreshed first because LoadNextTrack can score a race
// while cars are still running.
bool ChampionShipSystem::CollectStandings() {
  if (!stats) {
    stats = engine::Handle<VornStatistics>(VornStatistics::Instance(world()));
  }
  VornStatistics* statistics = stats.Get();
  if (!statistics) {
    return false;
  }
  statistics->ForceStandingsUpdate();
  allDrivers.clear();
  for (VornCarControllerAI* car : statistics->GetAllDrivers()) allDrivers.emplace_back(car);
  driversCount = static_cast<int>(allDrivers.size());
  return true;
}

bool ChampionShipSystem::RaceIsOver() const {
  const VornStatistics* statistics = VornStatistics::Instance(const_cast<ChampionShipSystem*>(this)->world());
  // Without the count test, an empty standings list would pass the loop below and count as a
  // finished race.
  if (!statistics || statistics->DriverCount() == 0 || !RaceState::Of(world()).canRace) {
    return false;
  }
  for (const VornCarControllerAI* car : statistics->GetAllDrivers()) {
    if (!car->endRace) return false;
  }
  return true;
}

// Both flags are checked first, so calls from OnFrame and LoadNextTrack cannot add the same race's
// points twice. The early exits leave enableGUI as it was, so a race that could not be scored is
// not marked as scored.
void ChampionShipSystem::ProcessEndRace() {
  if (enableGUI || trackLoading_) {
    return;
  }
  if (!currentChampionShip) {
    engine::Log::Warning("Championships: a race ended with no championship being raced; nothing is scored.");
    return;
  }
  if (!CollectStandings()) {
    engine::Log::Warning("Championships: the race has no statistics component; nothing is scored.");
    return;
  }
  enableGUI = true;
  ChampionShipData& data = *currentChampionShip;
  // The first track starts a fresh score sheet. So does a size mismatch, since the slot below
  // could otherwise fall outside rScores.
  if (data.currentTrack == 0 || currentChampionshipScore.rScores.size() != data.championshipTracks.size()) {
    currentChampionshipScore = ChampionShipScores{};
    currentChampionshipScore.name = data.ChampionShipName;
    currentChampionshipScore.rScores.resize(data.championshipTracks.size());
  }
  const int slot = std::clamp(data.currentTrack, 0, static_cast<int>(data.championshipTracks.size()) - 1);
  currentChampionshipScore.rScores[static_cast<size_t>(slot)] = GetCurrentRaceScores();
  engine::Log::Message("Championships: \"" + data.championshipTracks[static_cast<size_t>(slot)].name + "\" scored (race " +
                       std::to_string(slot + 1) + " of " + std::to_string(data.championshipTracks.size()) + ").");
}

// Not a plain getter: each call adds the race's points again through ProcessDriversPoints, so it
// must run once per race, after CollectStandings. Cars that no longer exist get no row.
RaceScores ChampionShipSystem::GetCurrentRaceScores() {
  RaceScores race;
  if (currentChampionShip) {
    const auto& tracks = currentChampionShip->championshipTracks;
    const int slot = currentChampionShip->currentTrack;
    if (slot >= 0 && slot < static_cast<int>(tracks.size())) race.name = tracks[static_cast<size_t>(slot)].name;
  }
  race.scores.reserve(allDrivers.size());
  ProcessDriversPoints();
  const ChampionShipPoints* table = nullptr;
  if (currentChampionShip) {
    table = currentChampionShip->useGlobalPoints ? &championShipPoints : &currentChampionShip->championShipPoints;
  }
  for (const auto& handle : allDrivers) {
    const VornCarControllerAI* car = handle.Get();
    if (!car) continue;
    DriverScores score;
    score.name = car->driverName;
    score.points = table ? table->PointsForPlace(car->racePosition) : 0.0f;
    if (const ChampionShipTeam* team = GetTeamFromDriverName(car->driverName)) score.team = team->teamName;
    score.tTime = car->GetTotalTimeString();
    score.fTime = car->GetBestLapTimeString();
    race.scores.push_back(std::move(score));
  }
  return race;
}

// The text lists run parallel to other lists: driversTotalPoints to allDrivers, and
// teamTotalPoints to the championship's own team list rather than to championshipTeams. A car with
// no matching driver keeps an empty text, which the drivers' table shows as "0".
void ChampionShipSystem::ProcessDriversPoints() {
  if (!currentChampionShip) {
    return;
  }
  const ChampionShipData& data = *currentChampionShip;
  const ChampionShipPoints& table = data.useGlobalPoints ? championShipPoints : data.championShipPoints;
  driversTotalPoints.assign(static_cast<size_t>(driversCount), std::string());
  teamTotalPoints.assign(data.championshipTeams.size(), std::string());
  // Race points restart at zero while driverPoints keeps growing: a team at 18 whose drivers score
  // 10 and 6 ends with lastRacePoints 16 and a total of 34.
  for (ChampionShipTeam& team : championshipTeams) team.lastRacePoints = 0.0f;
  for (size_t d = 0; d < allDrivers.size(); ++d) {
    const VornCarControllerAI* car = allDrivers[d].Get();
    if (!car) continue;
    const float points = table.PointsForPlace(car->racePosition);
    ChampionShipDrivers* driver = GetDriverByName(car->driverName);
    if (!driver) {
      engine::Log::Warning("Championships: \"" + car->driverName + "\" drives for no team; the race's points go to nobody.");
      continue;
    }
    driver->driverPoints += points;
    if (driver->imPlayer) playerTotalPoints = driver->driverPoints;
    if (d < driversTotalPoints.size()) driversTotalPoints[d] = PointsText(driver->driverPoints);
    if (ChampionShipTeam* team = GetTeamFromDriverName(car->driverName)) team->lastRacePoints += points;
  }
  // Team totals are summed only after the whole field has been credited; inside the loop above, a
  // total would miss teammates listed further down.
  for (size_t k = 0; k < data.championshipTeams.size(); ++k) {
    const int team = data.championshipTeams[k];
    if (team >= 0 && team < static_cast<int>(championshipTeams.size())) {
      teamTotalPoints[k] = PointsText(championshipTeams[static_cast<size_t>(team)].TeamPoints(championShipDrivers));
    }
  }
}

// Without a system, as in a single race, a restart is allowed. LoadNextTrack leaves enableGUI set,
// so restarts stay refused until the new scene has loaded.
bool ChampionShipSystem::MayRestartRace(engine::World& world, std::string_view what) {
  const ChampionShipSystem* system = Instance(world);
  if (!system || !system->ResultsShown()) {
    return true;
  }
  engine::Log::Message(std::string(what) + ": this championship race has been scored and cannot be restarted; " +
                       (system->HasNextTrack() ? "Next Race or Main Menu lead on." : "Main Menu leads on."));
  return false;
}

bool ChampionShipSystem::HasNextTrack() const {
  // With 4 tracks, index 2 gives 3 < 4 and true, while index 3 gives 4 < 4 and false.
  return currentChampionShip &&
         currentChampionShip->currentTrack + 1 < static_cast<int>(currentChampionShip->championshipTracks.size());
}

bool ChampionShipSystem::LoadNextTrack() {
  if (!currentChampionShip) {
    engine::Log::Warning("Championships: there is no championship being raced, so there is no next track.");
    return false;
  }
  if (trackLoading_) {
    // A second press in the frames before the next track has loaded (a double click or tap) would skip a
    // whole race of the championship.
    engine::Log::Message("Championships: the next track is already loading.");
    return false;
  }
  if (!HasNextTrack()) {
    engine::Log::Warning("Championships: \"" + currentChampionShip->ChampionShipName +
                         "\" has no track after its last one; its final standings stand.");
    return false;
  }
  if (!enableGUI) {
    ProcessEndRace();  // the player moves on before every car has finished: score the standings now
  }
  ChampionShipData& data = *currentChampionShip;
  // Scoring has to come before this step, because ProcessEndRace files its result under
  // currentTrack.
  ++data.currentTrack;
  const ChampionShipTrack& track = data.championshipTracks[static_cast<size_t>(data.currentTrack)];
  if (VornLevelLoadVariables* levelLoad = VornLevelLoadVariables::Instance(world())) {
    levelLoad->laps = track.laps;
    levelLoad->trackToRace = track.sceneName;
  }
  // Until the track has loaded, the finished race (still in the scene this frame) is not scored again.
  trackLoading_ = true;
  engine::Log::Message("Championships: next track \"" + track.name + "\" (" + std::to_string(track.laps) + " laps).");
  // The loading flag is raised before this call, so OnSceneLoaded is what clears it, however soon
  // the load completes.
  world().scenes().LoadScene(track.sceneName);
  return true;
}

// State is cleared before the menu scene is looked up, so the championship is over even if that
// scene is missing and the player stays. Driver totals remain until the next
// ApplyChampionShipToLevelLoad.
void ChampionShipSystem::LoadMainMenuScene() {
  if (currentChampionShip) {
    currentChampionShip->currentTrack = 0;
    const int index = FindChampionShip(currentChampionShip->ChampionShipName);
    if (index >= 0) championShipData[static_cast<size_t>(index)].currentTrack = 0;
  }
  currentChampionShip.reset();
  enableGUI = false;
  stats = {};
  allDrivers.clear();
  if (!world().scenes().Exists(mainMenuScene)) {
    engine::Log::Error("Championships: the menu scene \"" + mainMenuScene + "\" does not exist; staying here.");
    return;
  }
  world().scenes().LoadScene(mainMenuScene);
}

// Names are the link between a car in the race and its championship record, and the first match
// wins, so driver names need to be unique. The pointer leads into the vector and must not be kept
// across a change to the list.
ChampionShipDrivers* ChampionShipSystem::GetDriverByName(std::string_view name) {
  for (ChampionShipDrivers& driver : championShipDrivers) {
    if (driver.AIcarsDrivers.driverName == name) return &driver;
  }
  return nullptr;
}

// Searches every team, not just those in the current championship, and goes by the present seats:
// a driver whose index the player's has replaced is not found through that team.
ChampionShipTeam* ChampionShipSystem::GetTeamFromDriverName(std::string_view name) {
  for (ChampionShipTeam& team : championshipTeams) {
    for (const int index : team.teamDrivers) {
      if (index >= 0 && index < static_cast<int>(championShipDrivers.size()) &&
          championShipDrivers[static_cast<size_t>(index)].AIcarsDrivers.driverName == name) {
        return &team;
      }
    }
  }
  return nullptr;
}

// The flags are tested before RaceIsOver, so the cars are walked only while a championship race is
// waiting to be scored.
void ChampionShipSystem::OnFrame() {
  // The standings are final once every car's race has ended: score the race then.
  if (currentChampionShip && !enableGUI && !trackLoading_ && RaceIsOver()) {
    ProcessEndRace();
  }
}

}  // namespace vorn
