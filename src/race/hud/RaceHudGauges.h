#pragma once
// The driving gauges of the race HUD for the car the HUD follows: the speed as a number with a
// turning needle, the gear, a rev bar and a nitro bar (or a fuel bar when the race has no nitro).
// Labels change at most every refreshInterval seconds so the text is not measured anew each frame.

#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/car/DrivetrainGear.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCarControllerAI;

class RaceHudGauges : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnFrame() override;
  /// Shows the state of `car` now.
  void Show(const VornCarControllerAI& car);

  /// "R", "N", "1" ... for the drivetrain's gear.
  static std::string GearText(DrivetrainGear gear);

  engine::Handle<engine::Text> speedText;
  engine::Handle<engine::Text> gearText;
  engine::Handle<engine::GameObject> speedNeedle;
  engine::Handle<engine::Image> revFill;
  engine::Handle<engine::Image> boostFill;
  /// "NITRO" or "FUEL", set by what the bar shows.
  engine::Handle<engine::Text> boostLabel;
  /// Needle sweep: the speed at the top of the dial (km/h) and its angles (degrees).
  float topSpeed = 320.0f;
  float stopAngle = 120.0f;
  float topAngle = -120.0f;
  /// Seconds of boost a full nitro bar holds.
  float nitroCapacity = 5.0f;
  /// s between label refreshes (game time).
  float refreshInterval = 0.1f;

 private:
  float sinceRefresh_ = 1e6f;
  int shownSpeed_ = -1;
  std::optional<DrivetrainGear> shownGear_;
  int shownBoostKind_ = -1;
  const VornCarControllerAI* shownCar_ = nullptr;  ///< compared only, never read
  bool carHasNitro_ = false;
};

}  // namespace vorn
