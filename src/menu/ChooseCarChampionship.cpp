// The chooser's dealings with the championship system.
#include "menu/ChooseCar.h"

namespace vorn {

bool ChooseCar::FindChampionshipSystem() { return false; }
void ChooseCar::UpdateCarListForSelectedTeam() {}
void ChooseCar::SetTeamAssigned(bool /*assigned*/) {}
void ChooseCar::DrawTeamWindow() {}
void ChooseCar::DrawChampionshipWindow() {}
void ChooseCar::ApplyChampionshipTeam() {}

}  // namespace vorn
