// The menu manager's dealings with the championship system.
#include "menu/MenuManager.h"

namespace vorn {

void MenuManager::ClearChampionship() {}
void MenuManager::SetChampionshipTeam(int /*team*/) {}
void MenuManager::SetChampionShipToRace(int /*championship*/) {}

}  // namespace vorn
