#pragma once
// Lap-time comparer: shows each reported lap's time and, for a second, how it compares with the
// best lap so far: "+1.50 sec" in green when faster, "-2.20 sec" in red when slower.
// With followCurrentCarLaps the laps of the car the HUD follows are reported as they are completed.

#include <limits>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Text.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornLapTimeComparison : public engine::Component {
 public:
  static constexpr std::string_view kMissingLabels = "Required components are not assigned.";
  static void Register(engine::ComponentRegistry& registry);

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

  /// A lap of `currentLapTimeInSeconds` was completed.
  void OnLapChange(float currentLapTimeInSeconds);

  engine::Handle<engine::Text> playerBestLapTime;
  engine::Handle<engine::Text> lapTimeDifferenceDisplay;
  float bestLapTimeInSeconds = std::numeric_limits<float>::max();
  bool followCurrentCarLaps = false;

 private:
  void ShowDifference(const std::string& text, engine::Color color);
  void OnCarLap(int lap);
  void OnRestart() { bestLapTimeInSeconds = std::numeric_limits<float>::max(); }
  engine::TweenId hide_ = 0;
  bool subscribed_ = false;
};

}  // namespace vorn
