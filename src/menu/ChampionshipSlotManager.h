#pragma once
// The championships on offer as slots: name, races and teams, the tracks in order; a click picks
// one, and the team slots then show only its teams. "StartChampionship" applies the chosen
// championship, with the chosen team, to the level-load settings and loads its first track
// behind the loading screen.
//
// The championship system comes from the championship template when the menu has none
// (ChampionShipSystem::EnsureInstance), before any slot list looks for it.

#include <string>

#include "menu/VornSlotManager.h"
#include "platform/ui/UiActionTarget.h"

namespace engine {
class Text;
}

namespace vorn {

class LoadingScreenManager;
class TeamSlotManager;

class ChampionshipSlotManager final : public VornSlotManager, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<TeamSlotManager> teamSlots;
  /// Shows the championship and team chosen ("COASTAL CUP  /  SCUDERIA ROSSO").
  engine::Handle<engine::Text> chosenText;
  engine::Handle<LoadingScreenManager> loadingScreen;

  void PopulateSlots() override;
  /// Picks championship `index` (its teams show in the team slots).
  void SetChampionship(int index);
  /// Applies the chosen championship and loads its first track; false (logged) when it cannot.
  bool StartChampionship();
  int chosenChampionship() const { return chosen_; }
  /// "4 RACES  ·  4 TEAMS" and the track names of championship `index`, for its slot.
  std::string FactsOf(int index) const;
  std::string TracksOf(int index) const;

  bool RunUiAction(std::string_view action, std::string_view argument) override;
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void ShowChosen();
  int chosen_ = 0;
};

}  // namespace vorn
