// The garage's dealings with the championship system: team car lists and championship defaults.
#include "menu/GarageCarSelectionManager.h"

#include <algorithm>

#include "menu/MenuManager.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/common/VornLevelLoadVariables.h"

namespace vorn {

bool GarageCarSelectionManager::HasChampionshipSystem() const {
  // The system outlives every championship (it is kept for the whole run): only a championship
  // being raced hands the car list to the team slots, or the garage would show no car after one.
  return ChampionShipSystem::Instance(world()) != nullptr && ChampionShipSystem::currentChampionShip.has_value();
}

void GarageCarSelectionManager::CopyChampionshipDefaults() {
  const ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  VornLevelLoadVariables* settings = Settings();
  if (!system || !settings) return;
  VornCarsPaths defaults;
  defaults.folderName = system->defaultCarsPath;
  settings->preloadedCarsPath = {defaults};
  settings->carsFolders = system->originalCarFolders;
  settings->CarsForRace = system->originalCars;
}

void GarageCarSelectionManager::UpdateCarListForSelectedTeam() {
  const MenuManager* manager = MenuManager::Instance(world());
  const int team = manager ? manager->teamSelectedByPlayer : 0;
  engine::Log::Message("Updating team cars!-->" + std::to_string(team));
  tempCars.clear();
  engine::Resources::UnloadUnused();
  const ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  if (!system || team < 0 || team >= static_cast<int>(system->championshipTeams.size())) {
    engine::Log::Warning("There is no championship team " + std::to_string(team) + " to take the cars from.");
    CarSelection(0);
    return;
  }
  for (std::string path : system->championshipTeams[static_cast<size_t>(team)].teamCars.carsArray) {
    std::replace(path.begin(), path.end(), '\\', '/');
    // A path that loads nothing is left out: an empty entry would show no car when chosen.
    if (const auto car = engine::Resources::LoadTemplate(path)) tempCars.push_back(car->ref());
  }
  carSelected = 0;
  CarSelection(0);
}

}  // namespace vorn
