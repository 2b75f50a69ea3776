#pragma once
// One branch of the track (a sub-track): a road that leaves the main track, or another
// sub-track, at one waypoint and rejoins a track at another. The race manager keeps them in
// order; sub-track number k is element k - 1, number 0 is always the main track.
// The per-waypoint data has the same meaning as the main track's in VornWPManager.

#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCheckPoints;

struct VornSubTrackData {
  static void Register(engine::ComponentRegistry& registry);

  /// Centre waypoints of the branch in driving order (z forward, x to the right).
  std::vector<engine::Handle<engine::Transform>> waypointsSerialized;
  /// Right and left track-limit waypoints (own lists, own lengths).
  std::vector<engine::Handle<engine::Transform>> waypointsRightSerialized;
  std::vector<engine::Handle<engine::Transform>> waypointsLeftSerialized;
  /// For each centre waypoint, the index of its left and right limit waypoint.
  std::vector<int> currentWaypointLeft1;
  std::vector<int> currentWaypointRight1;
  /// Distance along the branch from its waypoint 0 to each waypoint (m).
  std::vector<float> SegmentDistanceFromStart1;
  /// Horizontal curve radius per waypoint (m; infinite on straights).
  std::vector<float> radius1;
  /// Crest radius per waypoint (m; infinite where the road does not crest).
  std::vector<float> radiusHill1;
  /// Bank angle per waypoint (degrees; positive: the right edge is lower).
  std::vector<float> bankedAngle1;
  /// Number of centre waypoints.
  int numSegments = 0;
  /// Waypoint of the track it leaves (track myMainTrackInitial) where the branch starts.
  int mainTrackInitialWaypoint = 0;
  /// Waypoint of the track it rejoins (track myMainTrackEnd) where the branch ends.
  int mainTrackEndWaypoint = 0;
  /// Track number the branch leaves from and returns to (0 the main track).
  int myMainTrackInitial = 0;
  int myMainTrackEnd = 0;
  /// False for a branch closed to traffic: cars never enter it.
  bool isOpen = true;
  /// Length of a lap that takes this branch (m).
  float myTotalDistance = 0.0f;
  /// Mean curve radius of the branch and of the main-track section it replaces (m, capped on straights).
  float avarageRadiusForSpeedSubTrack = 0.0f;
  float avarageRadiusForSpeedMainTrack = 0.0f;
  /// Main-track waypoints where the branch (through its parents) really leaves and rejoins the main track.
  int myRealMainTrackInitialWaypoint = 0;
  int myRealMainTrackEndWaypoint = 0;
  /// Branch waypoint a driver reaches first after its entrance gate.
  int myEntranceWP = 0;
  /// Checkpoint gates on the branch, in order.
  std::vector<engine::Handle<VornCheckPoints>> checkPoints;
};

}  // namespace vorn
