/*
 * Fills slots with championship teams and passes a clicked team on to the menu, the championship
 * and the garage. shownTeams_ links the two numberings: its position is the slot, its value the
 * index in the championship's team list. PopulateSlots reads it to fill the slots, SetTeam
 * receives team indices, and MarkSelectedTeam turns the chosen team back into a slot position.
 */
#include "menu/TeamSlotManager.h"

#include <algorithm>

#include "menu/GarageCarSelectionManager.h"
#include "menu/MenuManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/setup/VornSlotDetail.h"

namespace vorn {

void TeamSlotManager::Register(engine::ComponentRegistry& registry) {
  auto type = registry.RegisterComponent<TeamSlotManager>("TeamSlotManager");
  RegisterSlotFields<TeamSlotManager>(type);
  type.Field("disableMeAtStart", &TeamSlotManager::disableMeAtStart)
      .Field("showTeamCars", &TeamSlotManager::showTeamCars);
}

void TeamSlotManager::OnStart() {
  if (showTeamCars) {
    carManager = engine::Handle<GarageCarSelectionManager>(world().FindObjectOfType<GarageCarSelectionManager>());
  }
  if (const ChampionShipSystem* system = ChampionShipSystem::Instance(world())) {
    // A list given through ShowTeams before the start is kept; otherwise every team is shown in
    // list order.
    if (shownTeams_.empty()) {
      for (int i = 0; i < static_cast<int>(system->championshipTeams.size()); ++i) shownTeams_.push_back(i);
    }
    InitSlots(static_cast<int>(shownTeams_.size()));
    PopulateSlots();
  } else {
    gameObject().SetActive(false);
  }
  if (disableMeAtStart) gameObject().SetActive(false);
}

void TeamSlotManager::ShowTeams(const std::vector<int>& teams) {
  shownTeams_ = teams;
  InitSlots(static_cast<int>(shownTeams_.size()));
  PopulateSlots();
}

void TeamSlotManager::PopulateSlots() {
  const ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  if (!system) return;
  for (size_t i = 0; i < shownTeams_.size() && i < slots.size(); ++i) {
    VornSlotDetail* slot = slots[i].Get();
    const int teamIndex = shownTeams_[i];
    // A bad index or missing slot is skipped without shifting the teams after it.
    if (!slot || teamIndex < 0 || teamIndex >= static_cast<int>(system->championshipTeams.size())) continue;
    const ChampionShipTeam& team = system->championshipTeams[static_cast<size_t>(teamIndex)];
    if (VornSlotComponent* name = slot->GetSlotComponent("teamname")) name->SetText(team.teamName);
    if (VornSlotComponent* logo = slot->GetSlotComponent("logo")) logo->SetImage(team.icon);
    if (auto* button = slot->gameObject().GetComponent<engine::Button>()) {
      // Slots can be filled again by ShowTeams; without this an old handler would still pick the
      // team shown before.
      button->onClick.RemoveAllListeners();
      // The handler captures the team index, not the slot position, and looks the manager up
      // through a handle so that a click after its removal does nothing.
      button->onClick.AddListener([handle = engine::Handle<TeamSlotManager>(this), teamIndex] {
        if (TeamSlotManager* self = handle.Get()) self->SetTeam(teamIndex);
      });
    }
  }
  FitSlotTexts();
  MarkSelectedTeam();
}

void TeamSlotManager::MarkSelectedTeam() {
  const ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  if (!system) return;
  const auto found = std::find(shownTeams_.begin(), shownTeams_.end(), system->playerSelectedTeam);
  // With shown teams {4, 6, 1} and team 1 selected, slot 2 is marked; -1 stands for a selected
  // team that is not shown.
  MarkChosen(found == shownTeams_.end() ? -1 : static_cast<int>(found - shownTeams_.begin()));
}

void TeamSlotManager::SetTeam(int team) {
  // The choice is written first because the garage calls below take no team argument.
  if (MenuManager* manager = MenuManager::Instance(world())) manager->teamSelectedByPlayer = team;
  if (ChampionShipSystem* system = ChampionShipSystem::Instance(world())) system->playerSelectedTeam = team;
  if (GarageCarSelectionManager* garage = carManager.Get()) {
    garage->UpdateCarListForSelectedTeam();
    garage->SetSelectedCar();
  }
  MarkSelectedTeam();
}

}  // namespace vorn
