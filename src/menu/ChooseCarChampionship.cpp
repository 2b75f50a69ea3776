// The chooser's dealings with the championship system: teams, championships and their windows.
#include "menu/ChooseCar.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/scene/World.h"
#include "platform/ui/Gui.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/common/VornLevelLoadVariables.h"

namespace vorn {

// OnStart keeps the result in haveChampionShip, which decides whether the race mode step is
// offered at all.
bool ChooseCar::FindChampionshipSystem() {
  if (offerChampionships) return ChampionShipSystem::EnsureInstance(world()) != nullptr;
  return ChampionShipSystem::Instance(world()) != nullptr;
}

// Replaces tempCars with the cars of the selected team. Without a system or a valid team the list
// stays empty, and carSelection then shows no car.
void ChooseCar::UpdateCarListForSelectedTeam() {
  tempCars.clear();
  engine::Resources::UnloadUnused();
  const ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  if (!system || teamSelectedByPlayer < 0 || teamSelectedByPlayer >= static_cast<int>(system->championshipTeams.size())) {
    return;
  }
  // path is a copy, so turning "A\B" into "A/B" for the load leaves the system's own data as it
  // was.
  for (std::string path : system->championshipTeams[static_cast<size_t>(teamSelectedByPlayer)].teamCars.carsArray) {
    std::replace(path.begin(), path.end(), '\\', '/');
    // Paths that do not load are skipped, so positions in tempCars can differ from those in
    // carsArray: if the second of three fails, the third becomes entry 1.
    if (const auto car = engine::Resources::LoadTemplate(path)) tempCars.push_back(car->ref());
  }
}

// Works on the team selected at the time of the call. An index outside the teams, or no system,
// makes it do nothing.
void ChooseCar::SetTeamAssigned(bool assigned) {
  ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  if (system && teamSelectedByPlayer >= 0 && teamSelectedByPlayer < static_cast<int>(system->championshipTeams.size())) {
    system->championshipTeams[static_cast<size_t>(teamSelectedByPlayer)].isPlayerAssignedToTeam = assigned;
  }
}

// Called by OnGui while the championship step is open.
void ChooseCar::ApplyChampionshipTeam() {
  if (ChampionShipSystem* system = ChampionShipSystem::Instance(world())) system->playerSelectedTeam = teamSelectedByPlayer;
}

// Draws the teams in the same grid as the courses. A click only marks a team; its cars are loaded
// on "Continue".
void ChooseCar::DrawTeamWindow() {
  const ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  if (!system) return;
  const auto& teams = system->championshipTeams;
  for (int k = 0; k < static_cast<int>(teams.size()); ++k) {
    const ChampionShipTeam& team = teams[static_cast<size_t>(k)];
    GridNameLabel(k, team.teamName);
    // A team without an icon gets a button with its name.
    const bool clicked = team.icon.empty() ? engine::Gui::Button(Scaled(GridPictureRect(k)), team.teamName)
                                           : engine::Gui::Button(Scaled(GridPictureRect(k)), team.icon);
    if (clicked) teamSelectedByPlayer = k;
  }
  if (engine::Gui::Button(Scaled({225, 450, 150, 35}), "Continue")) {
    // Same steps as Return in OnFrame. The list must come before carSelection(0), or the car shown
    // would be from the previous list.
    UpdateCarListForSelectedTeam();
    menuSelection = 1;
    carSelected = 0;
    carSelection(0);
    SetTeamAssigned(true);
  }
  // The selected index may lie outside the teams, in which case no current team is named.
  if (teamSelectedByPlayer >= 0 && teamSelectedByPlayer < static_cast<int>(teams.size())) {
    engine::Gui::ShadowLabel(Scaled({25, 412, 550, 30}),
                             "Current Team: " + teams[static_cast<size_t>(teamSelectedByPlayer)].teamName);
  }
  engine::Gui::DragWindow();
}

// A click only changes championshipIndex; the settings are filled on "Race!".
void ChooseCar::DrawChampionshipWindow() {
  ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  if (!system) return;
  const auto& championships = system->championShipData;
  for (int k = 0; k < static_cast<int>(championships.size()); ++k) {
    const ChampionShipData& data = championships[static_cast<size_t>(k)];
    GridNameLabel(k, data.ChampionShipName);
    const bool clicked = data.icon.empty() ? engine::Gui::Button(Scaled(GridPictureRect(k)), data.ChampionShipName)
                                           : engine::Gui::Button(Scaled(GridPictureRect(k)), data.icon);
    if (clicked) championshipIndex = k;
  }
  if (championshipIndex >= 0 && championshipIndex < static_cast<int>(championships.size())) {
    engine::Gui::ShadowLabel(Scaled({25, 412, 550, 30}),
                             "Current Championship: " + championships[static_cast<size_t>(championshipIndex)].ChampionShipName);
  }
  if (engine::Gui::Button(Scaled({225, 450, 150, 35}), "Race!")) {
    PrepareRace();
    VornLevelLoadVariables* settings = Settings();
    // This has to succeed before trackToRace is read for the load. When it returns false the
    // window simply stays open.
    if (settings && system->ApplyChampionShipToLevelLoad(*settings, championshipIndex)) {
      if (!world().scenes().LoadScene(settings->trackToRace)) {
        engine::Log::Error("The championship's first track \"" + settings->trackToRace + "\" cannot be loaded.");
      }
    }
  }
  engine::Gui::DragWindow();
}

}  // namespace vorn
