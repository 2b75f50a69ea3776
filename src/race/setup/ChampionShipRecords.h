#pragma once
// The records of a championship: its tracks, points table, teams and drivers, and the scores
// kept race by race. Points are floats because tables may give half points.

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/TextureRef.h"
#include "race/common/AICarsDrivers.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

/// Points by finishing place: entry k is what place k + 1 scores.
struct ChampionShipPoints {
  std::vector<float> points;

  /// The points of a 1-based place; 0 for a place outside the table.
  float PointsForPlace(int place) const;
  static void Register(engine::ComponentRegistry& registry);
};

struct ChampionShipTrack {
  std::string name;
  engine::TextureRef icon;
  /// The track scene.
  std::string sceneName;
  int laps = 3;
  static void Register(engine::ComponentRegistry& registry);
};

struct ChampionShipData {
  std::string ChampionShipName;
  engine::TextureRef icon;
  /// Indices into the system's team list.
  std::vector<int> championshipTeams;
  std::vector<ChampionShipTrack> championshipTracks;
  /// Index of the track being raced (0 at the start).
  int currentTrack = 0;
  /// Score with the system's table instead of championShipPoints.
  bool useGlobalPoints = false;
  ChampionShipPoints championShipPoints;
  static void Register(engine::ComponentRegistry& registry);
};

/// The car templates a team races: `teamCars` by template name, `carsArray` their resource paths.
struct TeamCars {
  std::vector<std::string> teamCars;
  std::vector<std::string> carsArray;
  static void Register(engine::ComponentRegistry& registry);
};

struct ChampionShipDrivers {
  bool imPlayer = false;
  AICarsDrivers AIcarsDrivers;
  /// Championship total.
  float driverPoints = 0.0f;
  static void Register(engine::ComponentRegistry& registry);
};

class ChampionShipTeam {
 public:
  std::string teamName;
  engine::TextureRef icon;
  TeamCars teamCars;
  /// Indices into the system's driver list.
  std::vector<int> teamDrivers;
  bool isPlayerAssignedToTeam = false;
  /// The player takes the seat of the team's first computer driver.
  bool playerReplacesFirstAI = true;
  /// Points the team scored in the last race.
  float lastRacePoints = 0.0f;

  /// The sum of driverPoints over this team's drivers (indices outside `drivers` count 0).
  float TeamPoints(const std::vector<ChampionShipDrivers>& drivers) const;
  static void Register(engine::ComponentRegistry& registry);
};

struct DriverScores {
  std::string name;
  std::string team;
  /// Points of this race.
  float points = 0.0f;
  /// Total race time and fastest lap, as time texts.
  std::string tTime;
  std::string fTime;
};

struct RaceScores {
  /// The track's name.
  std::string name;
  std::vector<DriverScores> scores;
};

struct ChampionShipScores {
  std::string name;
  /// One per track of the championship; empty until raced.
  std::vector<RaceScores> rScores;
};

}  // namespace vorn
