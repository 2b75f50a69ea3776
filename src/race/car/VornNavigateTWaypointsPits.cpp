// Waypoint following, pit branch: the steering target walks down the pit-lane list with a short
// look-ahead near the car's own box, the progress index follows the lane, and at the lane's end
// the car rejoins the main track at the pit exit. Progress along the lane maps back onto the
// main track for the standing value.

#include <algorithm>
#include <cstdlib>

#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/car/VornNavigateTWaypointsMath.h"
#include "race/track/VornWPManager.h"

namespace vorn {

using navigation::MapAt;
using navigation::RelativeTo;

namespace {

navigation::PitLaneShape CurrentPitLane(const VornWPManager::TrackData& track) {
  navigation::PitLaneShape lane;
  lane.entrance = track.pitEntrance;
  lane.exit = track.pitExit;
  lane.mainCount = static_cast<int>(track.waypoints.size());
  lane.pitSegments = track.numsegmentsPit;
  return lane;
}

}  // namespace

void VornNavigateTWaypoints::MapPitToMain(int& progress, int& previous, int& pitIndexUsed) const {
  const navigation::PitToMain mapped =
      navigation::MapPitToMain(CurrentPitLane(VornWPManager::Track(world())), currentWaypointS, previousWaypoint, currentWaypointPit);
  progress = mapped.progress;
  previous = mapped.previous;
  pitIndexUsed = mapped.pitIndexUsed;
}

int VornNavigateTWaypoints::PitLineCrossingIndex() const { return navigation::PitLineCrossingIndex(CurrentPitLane(VornWPManager::Track(world()))); }

void VornNavigateTWaypoints::NavigatePitBranch() {
  const VornWPManager::WaypointList& pits = VornWPManager::Track(world()).waypointsPits;
  const VornWPManager::WaypointList& mainTrack = VornWPManager::Track(world()).waypoints;
  VornCarControllerAI* ai = carControllerAI.Get();
  const int pitCount = static_cast<int>(pits.size());
  if (pitCount == 0 || mainTrack.empty() || !ai) {
    return;  // no pit lane on this track
  }
  const int entrance = VornWPManager::Track(world()).pitEntrance;
  if (onPits) {
    currentWaypointS = std::clamp(currentWaypointS, 0, pitCount - 1);
  }
  currentWaypointPit = std::clamp(currentWaypointPit, 0, pitCount - 1);

  // 1. and 2.
  RelativeWaypointPosition = RelativeTo(pits, currentWaypointPit, CarOrigin());
  RelativeWaypointPositionSideways = RelativeTo(onPits ? pits : mainTrack, currentWaypointS, CarCentre());

  // 3. A short look-ahead near the car's own box, so it stops in it.
  float threshold = -ai->lookAheadDistance;
  if (!ai->driveThroughPits && std::abs(currentWaypointPit - ai->MyPit) <= VornWPManager::Track(world()).pitStopSector) {
    threshold = std::clamp(-ai->lookAheadDistance / 3.0f, -3.0f * ai->CarDepth, -0.5f * ai->CarDepth);
  }

  // 4. Pit target advance; past the lane's last waypoint the car leaves the lane.
  if (RelativeWaypointPosition.z > threshold) {
    ++currentWaypointPit;
    if (currentWaypointPit >= pitCount) {
      LeavePitLane();
    }
    RelativeWaypointPosition = RelativeTo(pits, currentWaypointPit, CarOrigin());
  }

  // 5. Progress along the lane.
  if (goPits_ && RelativeWaypointPositionSideways.z > 0.0f) {
    previousWaypoint = currentWaypointS;
    ++currentWaypointS;
    if (!onPits) {
      if (currentWaypointS < entrance) {
        return;
      }
      currentWaypointS = previousWaypoint = 0;
      onPits = true;
      RelativeWaypointPositionSideways = RelativeTo(pits, 0, CarCentre());
    }
    // The lane exit above normally comes first; the progress index stays a pit-lane index.
    if (currentWaypointS >= pitCount) {
      currentWaypointS = pitCount - 1;
      previousWaypoint = std::min(previousWaypoint, pitCount - 1);
    }
    if (currentWaypointS == PitLineCrossingIndex()) {
      CountLapInPitLane();
    }
    RelativeWaypointPositionSideways = RelativeTo(pits, currentWaypointS, CarCentre());
  }
}

void VornNavigateTWaypoints::LeavePitLane() {
  VornCarControllerAI& ai = *carControllerAI;
  const int exit = VornWPManager::Track(world()).pitExit;
  ai.alreadyPit = false;
  currentWaypointPit = 0;
  currentWaypoint = previousWaypointSteer = exit;

  int progress = 0;
  int previous = 0;
  int pitIndexUsed = 0;
  MapPitToMain(progress, previous, pitIndexUsed);
  currentWaypointS = progress;
  previousWaypoint = previous;
  // The lap waypoint rejoins with the car: left behind at the lane entrance it would walk on
  // over the start/finish line and count the lap a second time.
  currentWaypointLaps = progress;

  currentWaypointLeft = MapAt(managerCurrentWaypointLeft, exit);
  currentWaypointRight = MapAt(managerCurrentWaypointRight, exit);
  RelativeWaypointPositionSideways = RelativeTo(waypoints, currentWaypointS, CarCentre());
  RefreshOnCarLimits();

  goPits_ = false;
  onPits = false;
  if (!countedLapOnPits) {
    CountLapInPitLane();
  }
  ai.ResetOvertakeOffsets();
}

void VornNavigateTWaypoints::CountLapInPitLane() {
  SubTrackChoose();
  // Only a lane across the start/finish line completes a lap in the lane; on a lane within one
  // lap the lap gate closes the lap as usual, so the lap time is not cut here.
  if (endedRace_ || VornWPManager::Track(world()).pitExit >= VornWPManager::Track(world()).pitEntrance) {
    return;
  }
  CloseLapTime();
  countedLapOnPits = true;
  ++lap_;
  UpdatePositionOnTrack();
  TriggerLapEvent();
}

}  // namespace vorn
