#pragma once
// The race manager: the race mode and its settings, the track's sub-tracks, the link to the
// waypoint manager and the master list of every car and obstacle in the race.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "race/common/VornMonobehaviorSingleton.h"
#include "race/track/VornSubTrackData.h"
#include "race/track/VornWPManager.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCarControllerAI;

/// Scene singleton of the race scene (it does not survive scene loads).
class VornManager : public VornMonobehaviorSingleton<VornManager> {
 public:
  enum class RaceModes { Circuit = 0, LastManStanding = 1, CheckPoints = 2, CaptureTheFlag = 3, SpeedTrap = 4, Sprint = 5 };

  static void Register(engine::ComponentRegistry& registry);

  void OnCreate() override;

  /// Empties opponentsVar (before the cars are placed again).
  void Initialize();

  RaceModes raceModes = RaceModes::Circuit;
  /// Last man standing eliminates by time (else by laps).
  bool lastManStandingIsByTime = false;
  /// Seconds between eliminations in last man standing by time.
  float lastManStandingCounterTime = 0.0f;
  /// Seconds on the clock at the start of a checkpoints race.
  float checkPointStartTime = 0.0f;
  /// The track's sub-tracks: number k is element k - 1.
  std::vector<VornSubTrackData> mainManager;
  /// Width of the road the race-end and lap-gate code assume (m); the race-end glue sets it.
  float roadWidth = 20.0f;
  /// The scene's waypoint manager.
  engine::Handle<VornWPManager> waypointsManager;
  /// Every car and obstacle in the race (obstacles may appear twice, see the set-up).
  std::vector<engine::Handle<VornCarControllerAI>> opponentsVar;
};

}  // namespace vorn
