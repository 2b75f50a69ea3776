#include "menu/TeamSlotManager.h"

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
  type.Field("disableMeAtStart", &TeamSlotManager::disableMeAtStart);
}

void TeamSlotManager::OnStart() {
  carManager = engine::Handle<GarageCarSelectionManager>(world().FindObjectOfType<GarageCarSelectionManager>());
  if (const ChampionShipSystem* system = ChampionShipSystem::Instance(world())) {
    InitSlots(static_cast<int>(system->championshipTeams.size()));
    PopulateSlots();
  } else {
    gameObject().SetActive(false);
  }
  if (disableMeAtStart) gameObject().SetActive(false);
}

void TeamSlotManager::PopulateSlots() {
  const ChampionShipSystem* system = ChampionShipSystem::Instance(world());
  if (!system) return;
  for (size_t i = 0; i < system->championshipTeams.size() && i < slots.size(); ++i) {
    VornSlotDetail* slot = slots[i].Get();
    if (!slot) continue;
    const ChampionShipTeam& team = system->championshipTeams[i];
    if (VornSlotComponent* name = slot->GetSlotComponent("teamname")) name->SetText(team.teamName);
    if (VornSlotComponent* logo = slot->GetSlotComponent("logo")) logo->SetImage(team.icon);
    if (auto* button = slot->gameObject().GetComponent<engine::Button>()) {
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([handle = engine::Handle<TeamSlotManager>(this), team = static_cast<int>(i)] {
        if (TeamSlotManager* self = handle.Get()) self->SetTeam(team);
      });
    }
  }
}

void TeamSlotManager::SetTeam(int team) {
  if (MenuManager* manager = MenuManager::Instance(world())) manager->teamSelectedByPlayer = team;
  if (ChampionShipSystem* system = ChampionShipSystem::Instance(world())) system->playerSelectedTeam = team;
  if (GarageCarSelectionManager* garage = carManager.Get()) {
    garage->UpdateCarListForSelectedTeam();
    garage->SetSelectedCar();
  }
}

}  // namespace vorn
