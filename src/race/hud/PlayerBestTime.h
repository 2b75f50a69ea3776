#pragma once
// Best-lap comparer: keeps the best lap on its label and, for two seconds after each lap after the
// first, shows how that lap compared: "+1.50 sec" in green for a new best, "-2.20 sec" in red for
// a slower lap. With followCurrentCarLaps it follows the laps of the car the HUD follows.

#include <limits>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Text.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class PlayerBestTime : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

  void UpdateLapTime(float newLapTimeInSeconds);

  engine::Handle<engine::Text> playerBestLapTime;
  engine::Handle<engine::Text> lapTimeDifferenceDisplay;
  float bestLapTimeInSeconds = std::numeric_limits<float>::max();
  bool firstLapCompleted = false;
  bool followCurrentCarLaps = false;

 private:
  void ShowDifference(float difference);
  void OnCarLap(int lap);
  void OnRestart();
  engine::TweenId hide_ = 0;
  bool subscribed_ = false;
};

}  // namespace vorn
