#pragma once
// The championship teams as slots: name and logo; a click picks the team and its cars.

#include "menu/VornSlotManager.h"

namespace vorn {

class GarageCarSelectionManager;

class TeamSlotManager final : public VornSlotManager {
 public:
  static void Register(engine::ComponentRegistry& registry);

  bool disableMeAtStart = false;
  engine::Handle<GarageCarSelectionManager> carManager;

  void PopulateSlots() override;
  void SetTeam(int team);
  void OnStart() override;
};

}  // namespace vorn
