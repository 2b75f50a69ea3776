#pragma once
// The championship teams as slots: name and logo; a click picks the team the player drives for
// (and, with a garage to show them, the team's cars).

#include <vector>

#include "menu/VornSlotManager.h"

namespace vorn {

class GarageCarSelectionManager;

class TeamSlotManager final : public VornSlotManager {
 public:
  static void Register(engine::ComponentRegistry& registry);

  bool disableMeAtStart = false;
  /// A team click rebuilds the garage's car list from the team's cars. Off where the garage shows
  /// the player's own cars (the player races a championship in the car chosen in the shop).
  bool showTeamCars = true;
  engine::Handle<GarageCarSelectionManager> carManager;

  void PopulateSlots() override;
  void SetTeam(int team);
  /// Shows only these teams (indices into the championship system's team list), in this order.
  void ShowTeams(const std::vector<int>& teams);
  /// The team index shown by each slot.
  const std::vector<int>& shownTeams() const { return shownTeams_; }
  void OnStart() override;

 private:
  void MarkSelectedTeam();
  std::vector<int> shownTeams_;
};

}  // namespace vorn
