#pragma once
// A short hint at the start of a race: the keys (or, once the touch pedals are on the player's
// car, the pedals and tilt) in a panel at the bottom centre. It shows from the scene's start,
// stays until holdAfterStart seconds after the green light and fades out over fadeSeconds.

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class DriveHint : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Seconds the hint stays after the race starts, then seconds it takes to fade.
  float holdAfterStart = 3.0f;
  /// Share of the screen height, from the bottom, the hint stays above: clear of the speedometer
  /// panel and the touch pedals.
  static constexpr float kClearOfBottomPanels = 0.34f;
  float fadeSeconds = 1.0f;

  static constexpr const char* kKeysText =
      "Hold UP or W to drive  -  DOWN brake / reverse  -  LEFT / RIGHT steer\n"
      "SPACE handbrake  -  M nitro  -  SHIFT / CTRL gears  -  V camera  -  ESC pause";
  static constexpr const char* kTouchText =
      "Right pedal drives  -  left pedal brakes / reverses\n"
      "Tilt to steer  -  paddles on the left shift gears";

  /// 0 (gone) .. 1 (fully shown) at game time `now`; raceStart < 0 before the start.
  float Opacity(float now, float raceStart) const;
  /// The text shown now.
  const char* Text() const;

  void OnGui() override;
};

}  // namespace vorn
