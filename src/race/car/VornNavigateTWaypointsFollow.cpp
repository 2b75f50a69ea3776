// Waypoint following, main branch: the relative vectors the driver steers and brakes with, the
// out-of-limits respawn, the driver's max-speed table a fifth of a lap ahead, the progress
// waypoint, the lap gate and the target waypoint a look-ahead distance in front of the car.

#include <cmath>

#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/car/VornNavigateTWaypointsMath.h"
#include "race/track/VornSubTrackData.h"

namespace vorn {

using navigation::MapAt;
using navigation::RelativeTo;

void VornNavigateTWaypoints::NavigateToWaypoints() {
  AddNextTrackToPath();
  if (PitBranchActive()) {
    NavigatePitBranch();
  } else {
    NavigateMainBranch();
  }
}

void VornNavigateTWaypoints::NavigateMainBranch() {
  const int n = static_cast<int>(waypoints.size());
  VornCarControllerAI* ai = carControllerAI.Get();
  if (n == 0 || !ai) {
    return;  // no path bound (no track data) or no driver to navigate for
  }
  const engine::Vector3 origin = CarOrigin();
  const engine::Vector3 centre = CarCentre();
  const engine::Vector3 marker = MarkerPosition();

  // 1. Refresh. A track switch leaves the waypoint number itself in the on-car limit indices
  // until the car passes its next waypoint; on a path whose limit lists are numbered apart from
  // its centre line that names a limit waypoint far away, and the car would count as off the
  // track, even far enough outside to be put back. The limits beside the car come from the maps.
  if (currentWaypointLeftOnCar != MapAt(managerCurrentWaypointLeft, currentWaypointS) ||
      currentWaypointRightOnCar != MapAt(managerCurrentWaypointRight, currentWaypointS)) {
    currentWaypointLeftOnCar = MapAt(managerCurrentWaypointLeft, currentWaypointS);
    currentWaypointRightOnCar = MapAt(managerCurrentWaypointRight, currentWaypointS);
  }
  RelativeWaypointPosition = RelativeTo(waypoints, currentWaypoint, origin);
  relativeRWPosition = RelativeTo(waypointsRight, currentWaypointRight, marker);
  relativeLWPosition = RelativeTo(waypointsLeft, currentWaypointLeft, marker);
  RelativeWaypointPositionRightOnCar = RelativeTo(waypointsRight, currentWaypointRightOnCar, centre);
  RelativeWaypointPositionLeftOnCar = RelativeTo(waypointsLeft, currentWaypointLeftOnCar, centre);
  RelativeWaypointPositionSideways = RelativeTo(waypoints, currentWaypointS, origin);
  RelativeWaypointPositionLaps = RelativeTo(waypoints, currentWaypointLaps, centre);

  // 2. Out of limits: more than m outside the left or right limit puts the car back (a respawn
  // like any other, counted and announced by the driver).
  // A car whose race is over on an open track has run past the end of the road into the
  // run-off and is taken off it: putting it back would park it on the road in front of the
  // cars still racing.
  const float m = ai->respawnOutOfLimitMaxDistance;
  const bool finishedOnOpenTrack = endedRace_ && !IsClosedTrack();
  if (m != 0.0f && !finishedOnOpenTrack &&
      (RelativeWaypointPositionLeftOnCar.x < -m || RelativeWaypointPositionRightOnCar.x > m)) {
    ai->PutBack();
  }

  // 3. Max-speed window.
  FillSpeedWindow(n);

  // 4. to 6. Progress.
  RelativeWaypointPositionPrevious = RelativeTo(waypoints, previousWaypoint, centre);
  StepProgress(n);

  // 7. Lap gate.
  CheckLapGate(static_cast<int>(waypoints.size()));

  // 8. Target advance, 9. target retreat (the path may have changed with a track switch).
  const float lookAhead = ai->lookAheadDistance;
  if (RelativeWaypointPosition.z > -lookAhead) {
    AdvanceTarget(static_cast<int>(waypoints.size()));
  }
  if (RelativeWaypointPosition.z < -2.0f * lookAhead && (currentTrack == 0 || currentWaypoint > 0)) {
    RetreatTarget(static_cast<int>(waypoints.size()));
  }

  // 10. Debug lines.
  if (debugMode) {
    DrawDebugLines();
  } else {
    HideDebugLines();
  }

  // 11. Clamp: the marker never counts as beyond a limit.
  relativeLWPosition.x = std::fmax(relativeLWPosition.x, 0.0f);
  relativeRWPosition.x = std::fmin(relativeRWPosition.x, 0.0f);
}

void VornNavigateTWaypoints::PutBackAt(int index) {
  const int n = static_cast<int>(waypoints.size());
  if (onPits || index < 0 || index >= n) {
    return;  // the pit lane keeps its own progress
  }
  currentWaypointS = currentWaypoint = index;
  previousWaypoint = previousWaypointSteer = index > 0 ? index - 1 : (IsClosedTrack() ? n - 1 : 0);
  lastWaypointsForSpeed = index;
  currentWaypointsForSpeed = (index + n / 5) % n;
  const engine::Vector3 centre = CarCentre();
  RelativeWaypointPositionSideways = RelativeTo(waypoints, currentWaypointS, centre);
  RelativeWaypointPositionPrevious = RelativeTo(waypoints, previousWaypoint, centre);
  RefreshOnCarLimits();
  RefreshTarget();
}

void VornNavigateTWaypoints::FillSpeedWindow(int n) {
  int c = currentWaypointsForSpeed;
  int l = lastWaypointsForSpeed;
  if (c != l) {
    if (c >= n) {
      c = 0;
    }
    if (l >= n) {
      l = 0;
    }
    currentWaypointsForSpeed = c;
    lastWaypointsForSpeed = l;
    if (l > c) {
      for (int i = l; i < n; ++i) {
        FillSpeed(i);
      }
      for (int i = 0; i < c; ++i) {
        FillSpeed(i);
      }
    } else if (l < c) {
      for (int i = l; i < c; ++i) {
        FillSpeed(i);
      }
    }
  }
  int d = c - currentWaypointS;
  if (d < 0) {
    d += n;
  }
  lastWaypointsForSpeed = c;
  if (d < n / 5) {
    currentWaypointsForSpeed = c + 1;
  }
}

void VornNavigateTWaypoints::FillSpeed(int index) {
  VornCarControllerAI& ai = *carControllerAI;
  if (index < 0 || index >= static_cast<int>(ai.maxSpeed.size())) {
    return;
  }
  float& slot = ai.maxSpeed[static_cast<size_t>(index)];
  if (ai.yellowFlag) {
    if (index > ai.firstWaypointSpdRest || index < ai.lastWaypointSpdRest) {
      slot = ai.spdLimit;
    }
    return;
  }
  slot = ai.GetMaxSpeed(index, radius, waypoints, usableBank);
}

void VornNavigateTWaypoints::StepProgress(int n) {
  bool changed = false;
  if (RelativeWaypointPositionSideways.z > 0.0f) {
    // Passed the progress waypoint.
    previousWaypoint = currentWaypointS;
    ++currentWaypointS;
    if (currentWaypointS >= n) {
      currentWaypointS = 0;
    }
    changed = true;
  } else if (RelativeWaypointPositionPrevious.z < 0.0f && (currentTrack == 0 || currentWaypointS >= 1)) {
    // Behind the waypoint behind the car: one waypoint back.
    --currentWaypointS;
    previousWaypoint = currentWaypointS;
    if (currentWaypointS < 0) {
      if (IsClosedTrack()) {
        currentWaypointS = previousWaypoint = n - 1;
        if (lap_ == 1) {
          currentWaypointLaps = 0;
        }
      } else {
        currentWaypointS = previousWaypoint = 0;
      }
    }
    changed = true;
  }
  if (changed) {
    const engine::Vector3 centre = CarCentre();
    RelativeWaypointPositionSideways = RelativeTo(waypoints, currentWaypointS, centre);
    RefreshOnCarLimits();
    RelativeWaypointPositionPrevious = RelativeTo(waypoints, previousWaypoint, centre);
  }
}

void VornNavigateTWaypoints::RefreshOnCarLimits() {
  const engine::Vector3 centre = CarCentre();
  currentWaypointLeftOnCar = MapAt(managerCurrentWaypointLeft, currentWaypointS);
  currentWaypointRightOnCar = MapAt(managerCurrentWaypointRight, currentWaypointS);
  RelativeWaypointPositionRightOnCar = RelativeTo(waypointsRight, currentWaypointRightOnCar, centre);
  RelativeWaypointPositionLeftOnCar = RelativeTo(waypointsLeft, currentWaypointLeftOnCar, centre);
}

void VornNavigateTWaypoints::AdvanceTarget(int n) {
  VornCarControllerAI& ai = *carControllerAI;
  if (ai.yellowFlag && (currentWaypoint > ai.firstWaypointSpdRest || currentWaypoint < ai.lastWaypointSpdRest)) {
    for (const int index : {currentWaypoint, currentWaypointS}) {
      if (index >= 0 && index < static_cast<int>(ai.maxSpeed.size())) {
        ai.maxSpeed[static_cast<size_t>(index)] = ai.spdLimit;
      }
    }
  }

  previousWaypointSteer = currentWaypoint;
  ++currentWaypoint;
  if (currentWaypoint >= n) {
    if (currentTrack != 0) {
      const VornSubTrackData* branch = SubTrack(currentTrack);
      if (!branch || !SwitchTrack(branch->myMainTrackEnd, true, -1)) {
        currentWaypoint = n - 1;  // nowhere to return to: hold the last waypoint of the branch
      }
    } else {
      currentWaypoint = 0;
    }
  }
  if (previousWaypointSteer >= static_cast<int>(waypoints.size())) {
    previousWaypointSteer = 0;
  }

  // Branch entry.
  if (!nextTrackPath.empty()) {
    const int next = nextTrackPath.back();
    const VornSubTrackData* branch = SubTrack(next);
    if (next > 0 && branch && currentWaypoint == branch->mainTrackInitialWaypoint && SwitchTrack(next, false, -1)) {
      if (const VornSubTrackData* entered = SubTrack(currentTrack)) {
        nextTrack = entered->myMainTrackEnd;
      }
    }
  }
  RefreshTarget();
}

void VornNavigateTWaypoints::RetreatTarget(int n) {
  previousWaypointSteer = currentWaypoint;
  --currentWaypoint;
  if (currentWaypoint < 0) {
    currentWaypoint = IsClosedTrack() ? n - 1 : 0;
  }
  RefreshTarget();
}

void VornNavigateTWaypoints::RefreshTarget() {
  const engine::Vector3 origin = CarOrigin();
  const engine::Vector3 marker = MarkerPosition();
  currentWaypointLeft = MapAt(managerCurrentWaypointLeft, currentWaypoint);
  currentWaypointRight = MapAt(managerCurrentWaypointRight, currentWaypoint);
  relativeLWPosition = RelativeTo(waypointsLeft, currentWaypointLeft, marker);
  relativeRWPosition = RelativeTo(waypointsRight, currentWaypointRight, marker);
  RelativeWaypointPosition = RelativeTo(waypoints, currentWaypoint, origin);
  RelativeWaypointPositionRight = RelativeTo(waypointsRight, currentWaypointRight, origin);
  RelativeWaypointPositionLeft = RelativeTo(waypointsLeft, currentWaypointLeft, origin);
  if (const engine::Transform* target = navigation::WaypointAt(waypoints, currentWaypoint)) {
    const engine::Vector3 targetPosition = target->position();
    clampOffsetL = std::fabs(RelativeTo(waypointsLeft, currentWaypointLeft, targetPosition).x);
    clampOffsetR = std::fabs(RelativeTo(waypointsRight, currentWaypointRight, targetPosition).x);
  }
}

}  // namespace vorn
