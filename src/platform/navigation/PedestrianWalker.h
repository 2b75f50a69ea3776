#pragma once
// The ready-made pedestrian: wanders between the pedestrian waypoints (the
// children of waypointParent), pausing a random number of frames at each, and
// tells its animator how fast it walks. It steers through the NavMeshAgent on
// its object, whose speed it sets to usualSpeed. With limitRange it only picks
// waypoints within `range` metres of where it started.

#include <string_view>

#include "platform/core/Event.h"
#include "platform/data/FieldCodec.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {

class AnimatorSpeedSink;
class ComponentRegistry;
class NavMeshAgent;
class Transform;

class PedestrianWalker final : public Component {
 public:
  TemplateRef animatorController;    ///< given to the animator on the first frame; empty keeps its own
  Handle<Transform> waypointParent;  ///< its children are the waypoints
  int minFramesToWait = 0;           ///< shortest pause at a waypoint, frames
  int maxFramesToWait = 30;          ///< pauses are drawn from [min, max) frames
  float range = 1000.0f;             ///< metres from the start position
  bool limitRange = true;            ///< only walk to waypoints within range
  float stoppingDistance = 1.0f;     ///< a waypoint counts as reached this close along the path, metres
  float usualSpeed = 1.0f;           ///< walking speed, m/s

  /// Raised when a waypoint is reached, with that waypoint.
  Event<Transform&> WaypointReached;

  static void Register(ComponentRegistry& registry);

  /// The waypoint it walks to or waits at (empty before the first choice).
  Transform* currentWaypoint() const { return target_.Get(); }
  bool isWaiting() const { return framesToWait_ >= 0; }
  /// Where it stood on its first frame (the centre of its range).
  Vector3 startPosition() const { return startPosition_; }

  void OnStart() override;
  void OnFrame() override;

 private:
  /// Picks a waypoint other than the current one and walks there; false when none can be used.
  bool WalkToNextWaypoint();
  void Arrive();
  /// Frames to pause, drawn from [minFramesToWait, maxFramesToWait).
  int DrawPause();
  void TellAnimatorSpeed(float metresPerSecond);

  Handle<NavMeshAgent> agent_;
  Handle<AnimatorSpeedSink> animator_;
  Handle<Transform> target_;
  Vector3 startPosition_;
  int framesToWait_ = 0;  ///< frames left to wait; -1 while walking
  bool warnedNoWaypoints_ = false;
};

}  // namespace engine
