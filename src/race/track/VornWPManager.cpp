/*
 * Checks the prepared waypoint data of the main track and publishes it to the world's shared
 * TrackData. OnCreate restores the radii, has DescribeDataProblem look the lists over and calls
 * CopyToTrack only when nothing is wrong; otherwise it logs an error and leaves the shared track
 * empty. In either case the manager records its id as owner, and OnDestroy empties the track only
 * while that id still stands there.
 */
#include "race/track/VornWPManager.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "race/track/TrackRadius.h"
#include "race/track/VornCheckPoints.h"

namespace vorn {

namespace {

std::string CountMismatch(std::string_view list, size_t found, size_t expected) {
  return std::string(list) + " has " + std::to_string(found) + " entries for " + std::to_string(expected) +
         " waypoints";
}

// True when each index is a valid position in the list: for 50 entries, 0 and 49 pass while -1 and
// 50 fail. An empty index list passes.
template <typename T>
bool IndicesWithin(const std::vector<int>& indices, const std::vector<T>& list) {
  for (int index : indices) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
      return false;
    }
  }
  return true;
}

}  // namespace

void VornWPManager::Register(engine::ComponentRegistry& registry) {
  using M = VornWPManager;
  registry.RegisterComponent<M>("VornWPManager")
      .Field("trackDataPrepared", &M::trackDataPrepared)
      .Field("waypointsSerialized", &M::waypointsSerialized)
      .Field("waypointsRightSerialized", &M::waypointsRightSerialized)
      .Field("waypointsLeftSerialized", &M::waypointsLeftSerialized)
      .Field("currentWaypointLeft1", &M::currentWaypointLeft1)
      .Field("currentWaypointRight1", &M::currentWaypointRight1)
      .Field("SegmentDistanceFromStart1", &M::SegmentDistanceFromStart1)
      .Field("radius1", &M::radius1)
      .Field("radiusHill1", &M::radiusHill1)
      .Field("bankedAngle1", &M::bankedAngle1)
      .Field("numSegments", &M::numSegments)
      .Field("AutoClose", &M::AutoClose)
      .Field("checkPoints", &M::checkPoints)
      .Field("pitsActive", &M::pitsActive)
      .Field("pitoffset1", &M::pitoffset1)
      .Field("waypointsPitsSerialized", &M::waypointsPitsSerialized)
      .Field("pitEntrance1", &M::pitEntrance1)
      .Field("pitExit1", &M::pitExit1)
      .Field("numsegmentsPit1", &M::numsegmentsPit1)
      .Field("pitStopSector1", &M::pitStopSector1)
      .Field("initalPitNumber", &M::initalPitNumber)
      .Field("finalPitNumber", &M::finalPitNumber)
      .Field("copModeActive", &M::copModeActive)
      .Field("dnfCarsOnOtherLayer", &M::dnfCarsOnOtherLayer)
      .Field("dnfLayer", &M::dnfLayer);
}

// Returns the first problem found, and the order of the checks matters: once numSegments is known
// to equal the waypoint count, the pit checks below can use it as the bound for main-track
// indices.
std::string VornWPManager::DescribeDataProblem() const {
  const size_t n = waypointsSerialized.size();
  if (numSegments != static_cast<int>(n)) {
    return "numSegments is " + std::to_string(numSegments) + " but there are " + std::to_string(n) + " waypoints";
  }
  // The left and right limit lists are absent here because they have their own lengths; the
  // indices that point into them are checked further down.
  const std::pair<std::string_view, size_t> perWaypoint[] = {
      {"currentWaypointLeft1", currentWaypointLeft1.size()},
      {"currentWaypointRight1", currentWaypointRight1.size()},
      {"SegmentDistanceFromStart1", SegmentDistanceFromStart1.size()},
      {"radius1", radius1.size()},
      {"radiusHill1", radiusHill1.size()},
      {"bankedAngle1", bankedAngle1.size()},
  };
  for (const auto& [list, size] : perWaypoint) {
    if (size != n) {
      return CountMismatch(list, size, n);
    }
  }
  if (!IndicesWithin(currentWaypointLeft1, waypointsLeftSerialized)) {
    return "currentWaypointLeft1 names a left waypoint that does not exist";
  }
  if (!IndicesWithin(currentWaypointRight1, waypointsRightSerialized)) {
    return "currentWaypointRight1 names a right waypoint that does not exist";
  }
  for (size_t i = 0; i < n; ++i) {
    if (!waypointsSerialized[i]) {
      return "waypoint " + std::to_string(i) + " is missing";
    }
  }
  if (pitsActive) {
    const int pitCount = static_cast<int>(waypointsPitsSerialized.size());
    if (pitCount == 0 || pitEntrance1 < 0 || pitEntrance1 >= numSegments || pitExit1 < 0 ||
        pitExit1 >= numSegments) {
      return "the pit lane has no waypoints or its entrance or exit is not a main-track waypoint";
    }
    // The ordering test lets two bounds cover both ends: with 10 pit waypoints, boxes 2 to 9 pass,
    // while 2 to 10 and 5 to 4 fail.
    if (initalPitNumber < 0 || finalPitNumber >= pitCount || initalPitNumber > finalPitNumber) {
      return "the pit boxes are not pit-lane waypoints";
    }
  }
  return {};
}

void VornWPManager::OnCreate() {
  // Must run before CopyToTrack, which copies the radius lists as they stand.
  RestoreInfiniteRadii(radius1);
  RestoreInfiniteRadii(radiusHill1);
  if (!trackDataPrepared || waypointsSerialized.empty()) {
    engine::Log::Error(kNotPreprocessedError);
    // Assigning a fresh TrackData clears the owner too, so the id is set after it. The reset also
    // drops whatever an earlier manager of this world left.
    Track(world()) = TrackData{};
    Track(world()).owner = Id();
    return;
  }
  if (const std::string problem = DescribeDataProblem(); !problem.empty()) {
    engine::Log::Error("The track data of \"" + gameObject().name() + "\" is inconsistent (" + problem +
                       "); the track builder must prepare it again.");
    Track(world()) = TrackData{};
    Track(world()).owner = Id();
    return;
  }
  TrackData& track = Track(world());
  CopyToTrack(track);
  track.owner = Id();
}

void VornWPManager::OnDestroy() {
  // If another manager has taken over the track before this one is destroyed, the owner differs
  // and the data stays.
  if (TrackData& track = Track(world()); track.owner == Id()) {
    track = TrackData{};
  }
}

// Copies the lists, so later changes to this component do not reach the track. Setting the owner
// is left to the caller.
void VornWPManager::CopyToTrack(TrackData& track) const {
  track.waypoints = waypointsSerialized;
  track.waypointsRight = waypointsRightSerialized;
  track.waypointsLeft = waypointsLeftSerialized;
  track.currentWaypointLeft = currentWaypointLeft1;
  track.currentWaypointRight = currentWaypointRight1;
  track.SegmentDistanceFromStart = SegmentDistanceFromStart1;
  track.radius = radius1;
  track.radiusHill = radiusHill1;
  track.bankedAngle = bankedAngle1;
  if (pitsActive) {
    track.waypointsPits = waypointsPitsSerialized;
    track.pitEntrance = pitEntrance1;
    track.pitExit = pitExit1;
    track.numsegmentsPit = numsegmentsPit1;
    track.pitStopSector = pitStopSector1;
  } else {
    // The track may still hold another manager's pit lane, so the values are reset rather than
    // skipped.
    track.waypointsPits.clear();
    track.pitEntrance = track.pitExit = track.numsegmentsPit = track.pitStopSector = 0;
  }
}

}  // namespace vorn
