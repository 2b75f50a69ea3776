// The garage's dealings with the championship system: team car lists and championship defaults.
#include "menu/GarageCarSelectionManager.h"

namespace vorn {

bool GarageCarSelectionManager::HasChampionshipSystem() const { return false; }
void GarageCarSelectionManager::CopyChampionshipDefaults() {}
void GarageCarSelectionManager::UpdateCarListForSelectedTeam() {}

}  // namespace vorn
