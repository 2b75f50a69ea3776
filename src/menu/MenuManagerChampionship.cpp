// The menu manager's dealings with the championship system.
#include "menu/MenuManager.h"

#include "platform/core/Log.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/common/VornLevelLoadVariables.h"

namespace vorn {

// The current championship is a static member of ChampionShipSystem, so clearing it needs no
// system instance from the world.
void MenuManager::ClearChampionship() { ChampionShipSystem::currentChampionShip.reset(); }

// Does nothing when the world has no championship system.
void MenuManager::SetChampionshipTeam(int team) {
  if (ChampionShipSystem* system = ChampionShipSystem::Instance(world())) system->playerSelectedTeam = team;
}

void MenuManager::SetChampionShipToRace(int championship) {
  ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  VornLevelLoadVariables* settings = Settings();
  // Both the system and the settings are needed, since the system writes the championship into
  // those settings for the next level load.
  if (!system || !settings) {
    engine::Log::Warning("There is no championship system to race championship " + std::to_string(championship) + ".");
    return;
  }
  system->ApplyChampionShipToLevelLoad(*settings, championship);
}

}  // namespace vorn
