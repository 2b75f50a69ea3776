#pragma once
// The race manager: the race mode and its settings, the track's sub-tracks and the link to the
// waypoint manager. Other parts of the race runtime extend it with the car lists.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "race/navigation/VornSubTrackData.h"
#include "race/runtime/VornWPManager.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

// Scene singleton: becomes VornMonobehaviorSingleton<VornManager> once the set-up library provides it.
class VornManager : public engine::Component {
 public:
  enum class RaceModes { Circuit = 0, LastManStanding = 1, CheckPoints = 2, CaptureTheFlag = 3, SpeedTrap = 4, Sprint = 5 };

  static void Register(engine::ComponentRegistry& registry);

  void OnCreate() override;

  RaceModes raceModes = RaceModes::Circuit;
  /// Last man standing eliminates by time (else by laps).
  bool lastManStandingIsByTime = false;
  /// Seconds between eliminations in last man standing by time.
  float lastManStandingCounterTime = 0.0f;
  /// Seconds on the clock at the start of a checkpoints race.
  float checkPointStartTime = 0.0f;
  /// The track's sub-tracks: number k is element k - 1.
  std::vector<VornSubTrackData> mainManager;
  /// The scene's waypoint manager.
  engine::Handle<VornWPManager> waypointsManager;
};

}  // namespace vorn
