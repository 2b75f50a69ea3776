#pragma once
// A short hint at the start of a race: the keys, or the touch controls once the touch pedals are on
// the player's car, as a table of control and what it does. It shows from the scene's start, stays
// until holdAfterStart seconds after the green light and fades out over fadeSeconds.
//
// The hint is drawn by two panels of the race HUD, each placed where it hides neither the player's
// car in the chase view nor the countdown: keysPanel (under the standings, where the touch controls
// would be) and touchPanel (between the touch controls, above the driving meters). Each panel has a
// "Keys" and an "Actions" label, one line a control; the panel shown gets the texts, the other is
// hidden.

#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class DriveHint : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Seconds the hint stays after the race starts, then seconds it takes to fade.
  float holdAfterStart = 3.0f;
  float fadeSeconds = 1.0f;
  engine::Handle<engine::GameObject> keysPanel;
  engine::Handle<engine::GameObject> touchPanel;

  /// What a panel lists: the controls and, line for line, what each does.
  struct Table {
    std::string_view keys;
    std::string_view actions;
  };
  static constexpr Table kKeys{"UP / W\nDOWN\nLEFT / RIGHT\nSPACE\nM\nSHIFT / CTRL\nV\nESC",
                               "drive\nbrake / reverse\nsteer\nhandbrake\nnitro\ngears\ncamera\npause"};
  /// The touch controls by the captions of their buttons: tilt steering, or the steering buttons.
  static constexpr Table kTouchTilt{"GAS\nBRAKE\nTILT\nUP / DOWN", "drive\nbrake / reverse\nsteer\ngears"};
  static constexpr Table kTouchButtons{"GAS\nBRAKE\n<  >\nUP / DOWN", "drive\nbrake / reverse\nsteer\ngears"};

  /// 0 (gone) .. 1 (fully shown) at game time `now`; raceStart < 0 before the start.
  float Opacity(float now, float raceStart) const;
  /// Whether the player's car drives on the touch controls.
  bool Touch() const;
  /// The table shown now.
  Table Shown() const;

  void OnFrame() override;

 private:
  void Show(const engine::Handle<engine::GameObject>& panel, float alpha, const Table& table);
};

}  // namespace vorn
