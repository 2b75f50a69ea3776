// The standing value the statistics sort by (smaller is further ahead) and the path distance to
// a waypoint ahead that the driver brakes with. Distances are along the main track's centre
// line, also while the car drives a sub-track or the pit lane.

#include <algorithm>

#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/car/VornNavigateTWaypointsMath.h"
#include "race/track/VornSubTrackData.h"
#include "race/track/VornWPManager.h"

namespace vorn {

using navigation::ClampedAt;
using navigation::Clamp01;
using navigation::RoundHalfEven;

namespace {

/// How far along a branch an index lies (0 .. 1); a branch without waypoints counts as done.
float BranchFraction(int index, int count) {
  return count > 0 ? Clamp01(static_cast<float>(index) / static_cast<float>(count)) : 1.0f;
}

/// Each completed lap ranks 1.5 lap lengths ahead, so no lap-distance wobble can outweigh a lap.
constexpr float kLapWeight = 1.5f;

}  // namespace

void VornNavigateTWaypoints::GetCarPositionOnTrack() {
  const VornWPManager* waypointManager = WaypointManager();
  VornCarControllerAI* ai = carControllerAI.Get();
  if (!waypointManager || !ai || waypointManager->SegmentDistanceFromStart1.empty()) {
    return;
  }
  const std::vector<float>& distances = waypointManager->SegmentDistanceFromStart1;
  const int lastIndex = std::clamp(waypointManager->numSegments, 1, static_cast<int>(distances.size())) - 1;
  const float lapLength = distances[static_cast<size_t>(lastIndex)];
  const float s = RelativeWaypointPositionSideways.z;
  const float q = RelativeWaypointPositionPrevious.z;

  // 1. Main-track equivalents of the progress and previous waypoints.
  int a = currentWaypointS;
  int b = previousWaypoint;
  float offset = 0.0f;
  if (const VornSubTrackData* branch = currentTrack != 0 ? SubTrack(currentTrack) : nullptr) {
    const float from = static_cast<float>(branch->mainTrackInitialWaypoint);
    const float span = static_cast<float>(branch->mainTrackEndWaypoint - branch->mainTrackInitialWaypoint);
    a = RoundHalfEven(from + span * BranchFraction(currentWaypointS, branch->numSegments));
    b = RoundHalfEven(from + span * BranchFraction(previousWaypoint, branch->numSegments));
    offset = currentWaypointS == 0 ? s : 0.0f;
  }

  // 2. In the pit lane: the lane mapped back onto the main track.
  if (onPits && PitBranchActive()) {
    int pitIndexUsed = 0;
    MapPitToMain(a, b, pitIndexUsed);
    if (pitIndexUsed == 0) {
      offset = RelativeWaypointPosition.z;
    }
  }

  // 3. Signed distance along the lap, interpolated between the two waypoints.
  a = std::clamp(a, 0, lastIndex);
  b = std::clamp(b, 0, lastIndex);
  const float distanceA = distances[static_cast<size_t>(a)];
  float distance = offset - distanceA;
  if (b < a) {
    const float toGo = s == q ? 0.0f : s / (s - q);
    distance = offset + toGo * (distanceA - distances[static_cast<size_t>(b)]) - distanceA;
  }
  ai->myDistance = distance;

  // 4. A finished car's standing value is frozen.
  if (endedRace_) {
    return;
  }

  // 5. Standing value, measured at the car's front.
  ai->SetPosition(distance - kLapWeight * lapLength * static_cast<float>(lap_ - 1) - 0.5f * ai->GetCarDepth());

  // 6. On the grid: the distance to the start/finish line (positive, so behind every racing car).
  if (currentWaypointLaps == 0 && lap_ == 1) {
    ai->SetPosition(RelativeWaypointPositionLaps.Magnitude());
  }
}

float VornNavigateTWaypoints::GetWaypointDistance(int index) const {
  const std::vector<float>& distances = VornWPManager::Track(world()).SegmentDistanceFromStart;
  const int progress = currentWaypointS;
  if (index < progress) {
    const int n = static_cast<int>(waypoints.size());
    return ClampedAt(distances, n - 1) - ClampedAt(distances, progress) + ClampedAt(distances, index);
  }
  return ClampedAt(distances, index) - ClampedAt(distances, progress);
}

}  // namespace vorn
