/*
 * Looks up and adds championship points, and describes the championship records to the component
 * registry. PointsForPlace turns a finishing place into points, while TeamPoints adds up the
 * running totals of a team's drivers. Each Register method binds one record's members to field
 * names, and ChampionShipSystem::Register calls them all. DriverScores, RaceScores and
 * ChampionShipScores are not registered.
 */
#include "race/setup/ChampionShipRecords.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

// With the table {10, 8, 6}, place 1 reads entry 0 and scores 10, place 3 scores 6, and places 0
// and 4 score 0. An empty table gives 0 for every place.
float ChampionShipPoints::PointsForPlace(int place) const {
  if (place < 1 || place > static_cast<int>(points.size())) {
    return 0.0f;
  }
  return points[static_cast<size_t>(place - 1)];
}

void ChampionShipPoints::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<ChampionShipPoints>("ChampionShipPoints").Field("points", &ChampionShipPoints::points);
}

void ChampionShipTrack::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<ChampionShipTrack>("ChampionShipTrack")
      .Field("name", &ChampionShipTrack::name)
      .Field("icon", &ChampionShipTrack::icon)
      .Field("sceneName", &ChampionShipTrack::sceneName)
      .Field("laps", &ChampionShipTrack::laps);
}

// currentTrack is bound like the rest, but ApplyChampionShipToLevelLoad sets it to 0 before
// racing, so a stored value does not choose the starting track.
void ChampionShipData::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<ChampionShipData>("ChampionShipData")
      .Field("ChampionShipName", &ChampionShipData::ChampionShipName)
      .Field("icon", &ChampionShipData::icon)
      .Field("championshipTeams", &ChampionShipData::championshipTeams)
      .Field("championshipTracks", &ChampionShipData::championshipTracks)
      .Field("currentTrack", &ChampionShipData::currentTrack)
      .Field("useGlobalPoints", &ChampionShipData::useGlobalPoints)
      .Field("championShipPoints", &ChampionShipData::championShipPoints);
}

void TeamCars::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<TeamCars>("TeamCars")
      .Field("teamCars", &TeamCars::teamCars)
      .Field("carsArray", &TeamCars::carsArray);
}

void ChampionShipDrivers::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<ChampionShipDrivers>("ChampionShipDrivers")
      .Field("imPlayer", &ChampionShipDrivers::imPlayer)
      .Field("AIcarsDrivers", &ChampionShipDrivers::AIcarsDrivers)
      .Field("driverPoints", &ChampionShipDrivers::driverPoints);
}

float ChampionShipTeam::TeamPoints(const std::vector<ChampionShipDrivers>& drivers) const {
  float sum = 0.0f;
  // An index listed twice is counted twice, and a team without drivers gives 0. Drivers 0 and 2
  // with 12 and 7.5 points give 19.5.
  for (const int index : teamDrivers) {
    if (index >= 0 && index < static_cast<int>(drivers.size())) {
      sum += drivers[static_cast<size_t>(index)].driverPoints;
    }
  }
  return sum;
}

void ChampionShipTeam::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<ChampionShipTeam>("ChampionShipTeam")
      .Field("teamName", &ChampionShipTeam::teamName)
      .Field("icon", &ChampionShipTeam::icon)
      .Field("teamCars", &ChampionShipTeam::teamCars)
      .Field("teamDrivers", &ChampionShipTeam::teamDrivers)
      .Field("isPlayerAssignedToTeam", &ChampionShipTeam::isPlayerAssignedToTeam)
      .Field("playerReplacesFirstAI", &ChampionShipTeam::playerReplacesFirstAI)
      .Field("lastRacePoints", &ChampionShipTeam::lastRacePoints);
}

}  // namespace vorn
