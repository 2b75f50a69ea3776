#pragma once
// The standings list of the race HUD: its rows show the live standings (names and total times) on
// UpdateStandings, and every refreshInterval seconds when that is set (the HUD's list and the finish
// screen's board).

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCarControllerAI;

struct StandingSlot {
  engine::Handle<engine::Text> nameText;
  engine::Handle<engine::Text> timeText;
  /// Optional: the row's place number.
  engine::Handle<engine::Text> placeText;
  static void Register(engine::ComponentRegistry& registry);
};

class SimpleVornRaceStandings : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
  void OnStart() override;
  void OnFrame() override;

  /// Writes car i's name and total time into slot i, for every slot that has a car.
  void UpdateStandings();
  /// The name a row shows for a car: its driver's name; "You" for the player's car without one
  /// (no name saved yet, known by IsPlayer or its "Player" tag); "Car n" (its grid slot) for any
  /// other car without one. Never empty: a row always says whose it is.
  static std::string RowName(const VornCarControllerAI& car);

  std::vector<StandingSlot> standingSlots;
  /// Seconds between refreshes (game time); 0 fills the rows only when asked.
  float refreshInterval = 0.0f;
  /// Rows of cars still racing show "Lap n" instead of a total time.
  bool lapWhileRacing = false;
  /// The followed car's row is written in this colour (alpha 0: rows keep their colour).
  engine::Color currentCarColor{0.0f, 0.0f, 0.0f, 0.0f};
  engine::Color rowColor = engine::Color::White();
  /// Rows beyond the cars are hidden.
  bool hideEmptyRows = false;

 private:
  float sinceRefresh_ = 0.0f;
};

}  // namespace vorn
