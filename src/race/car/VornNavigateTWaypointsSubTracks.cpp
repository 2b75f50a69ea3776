// Branch tracks: which branch a car takes next, the pending branches that lead to it, and the
// swap of the current path between the main track and a sub-track.

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/car/VornNavigateTWaypointsMath.h"
#include "race/track/VornCheckPoints.h"
#include "race/track/VornManager.h"
#include "race/track/VornSubTrackData.h"
#include "race/track/VornWPManager.h"

namespace vorn {

using navigation::ClampedAt;

namespace {

/// Fastest starts its search from the smallest positive float.
constexpr float kSmallestPositive = 1.4e-45f;
/// After returning to the main track the speed table is refilled from this many waypoints back.
constexpr int kSpeedRefillBack = 15;

/// The index of the last checkpoint in `checkPoints` at or beyond `waypoint` (unchanged when none).
void PickCheckPoint(const std::vector<engine::Handle<VornCheckPoints>>& checkPoints, int waypoint, int& current) {
  // Empty handles are skipped but still use up their index, because the result is a position in
  // the list itself.
  for (size_t i = 0; i < checkPoints.size(); ++i) {
    const VornCheckPoints* checkPoint = checkPoints[i].Get();
    if (checkPoint && checkPoint->myCheckPointWaypoint >= waypoint) {
      current = static_cast<int>(i);
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- choice

void VornNavigateTWaypoints::SubTrackChoose() {
  // With no branches nextTrack keeps its value, as it does in the early return below.
  if (SubTrackCount() == 0) {
    return;
  }
  const VornCarControllerAI* ai = carControllerAI.Get();
  const bool autoSteering = ai && ai->autoSteering;
  const bool copOffPatrol = ai && ai->copMode && !ai->copPatrolMode;
  // A human-driven car gets no choice made for it unless auto steering is on, and a cop car gets
  // one only while it patrols.
  if ((HumanDriven() && !autoSteering) || copOffPatrol) {
    return;
  }
  SubTrackChooseModes mode = subTrackChoosedMode;
  // The draw goes into the local copy, so the setting stays on All and the next call draws a mode
  // again.
  if (mode == SubTrackChooseModes::All) {
    mode = static_cast<SubTrackChooseModes>(world().random().Range(0, 4));
  }
  switch (mode) {
    case SubTrackChooseModes::Fastest:
      nextTrack = ChooseFastest();
      break;
    case SubTrackChooseModes::Shortest:
      nextTrack = ChooseShortest();
      break;
    case SubTrackChooseModes::Fastest_and_Shortest:
      nextTrack = ChooseFastestAndShortest();
      break;
    // Sharing the default means a mode without a case of its own still produces a choice.
    case SubTrackChooseModes::Randomly:
    default:
      nextTrack = ChooseRandomly();
      break;
  }
}

// 0 stands for the main track and branches count from 1. Unlike the other choosers this one does
// not look at currentTrack, so a car already on a branch can draw another one.
int VornNavigateTWaypoints::ChooseRandomly() { return world().random().Range(0, SubTrackCount() + 1); }

// Picks the branch with the largest mean speed radius among those that beat the main-track section
// they are compared with. With branches of 80 against 60 and 90 against 95, the first is chosen:
// the second is larger but loses to its own section. On a tie the lower number stays.
int VornNavigateTWaypoints::ChooseFastest() const {
  if (currentTrack != 0) {
    return 0;
  }
  int choice = 0;
  // Starting above zero means a branch whose radius is zero or negative can never be chosen.
  float best = kSmallestPositive;
  for (int k = 1; k <= SubTrackCount(); ++k) {
    const VornSubTrackData& branch = *SubTrack(k);
    const float speedRadius = branch.avarageRadiusForSpeedSubTrack;
    if (speedRadius > branch.avarageRadiusForSpeedMainTrack && speedRadius > best) {
      best = speedRadius;
      choice = k;
    }
  }
  return choice;
}

// Picks the shortest branch, with a whole lap as the length to beat. On a lap of 2000, branches of
// 450 and 300 give track 2. Without main-track distances the limit is 0, so no branch of positive
// length qualifies and the car stays on the main track.
int VornNavigateTWaypoints::ChooseShortest() const {
  if (currentTrack != 0) {
    return 0;
  }
  const std::vector<float>& mainDistances = VornWPManager::Track(world()).SegmentDistanceFromStart;
  const float lapLength = mainDistances.empty() ? 0.0f : mainDistances.back();
  int choice = 0;
  float best = lapLength;
  for (int k = 1; k <= SubTrackCount(); ++k) {
    const float length = SubTrack(k)->myTotalDistance;
    if (length < best) {
      best = length;
      choice = k;
    }
  }
  return choice;
}

// A branch qualifies only if its figure is lower than that of the section it replaces. For
// example, a branch of length 300 and radius 60 gives 5, and a replaced section of length 400 and
// radius 50 gives 8, so the branch qualifies. A car already on a branch, or a world without a
// waypoint manager, gets 0.
int VornNavigateTWaypoints::ChooseFastestAndShortest() const {
  const VornWPManager* waypointManager = WaypointManager();
  if (currentTrack != 0 || !waypointManager) {
    return 0;
  }
  const std::vector<float>& mainDistances = waypointManager->SegmentDistanceFromStart1;
  int choice = 0;
  float best = std::numeric_limits<float>::max();
  for (int k = 1; k <= SubTrackCount(); ++k) {
    const VornSubTrackData& branch = *SubTrack(k);
    // Time-like figures: length over mean radius, the branch against the main-track section it replaces.
    const float branchFigure = branch.myTotalDistance / branch.avarageRadiusForSpeedSubTrack;
    const float replaced = ClampedAt(mainDistances, branch.myRealMainTrackEndWaypoint) -
                           ClampedAt(mainDistances, branch.myRealMainTrackInitialWaypoint);
    const float mainFigure = replaced / branch.avarageRadiusForSpeedMainTrack;
    if (branchFigure < mainFigure && branchFigure < best) {
      const float ownLength = branch.SegmentDistanceFromStart1.empty() ? 0.0f : branch.SegmentDistanceFromStart1.back();
      best = ownLength / branch.avarageRadiusForSpeedSubTrack;
      choice = k;
    }
  }
  return choice;
}

// Follows the chosen branch back through its parents and queues each one, the deepest first. If
// branch 3 starts on branch 1 and branch 1 on the main track, 3 and then 1 are added. nextTrack is
// used up on the way and ends at 0, so a second call without a new choice adds nothing.
void VornNavigateTWaypoints::AddNextTrackToPath() {
  // A chain of parents is at most as long as the list of sub-tracks; a longer one is a loop.
  int guard = SubTrackCount();
  while (nextTrack > 0) {
    const VornSubTrackData* branch = SubTrack(nextTrack);
    if (!branch || guard-- < 0) {
      engine::Log::Error("Sub-track " + std::to_string(nextTrack) +
                         " does not exist or its chain of parent tracks loops; the branch is not taken.");
      nextTrack = 0;
      return;
    }
    nextTrackPath.push_back(nextTrack);
    nextTrack = branch->myMainTrackInitial;
  }
}

// ---------------------------------------------------------------- switching

void VornNavigateTWaypoints::SetAllIndices(int waypoint) {
  // All of these index the current path, so they must move together when that path is swapped. The
  // two speed-table indices are left out because SwitchTrack gives them a different start on the
  // main track.
  currentWaypointS = currentWaypointLaps = previousWaypoint = previousWaypointSteer = waypoint;
  currentWaypoint = currentWaypointLeft = currentWaypointRight = waypoint;
  currentWaypointLeftOnCar = currentWaypointRightOnCar = waypoint;
}

// Moves the car to a branch, or to the main track for 0, and returns whether it did. A wpNumber of
// -1 asks for the default start: waypoint 0 when entering a branch, and the left branch's
// mainTrackEndWaypoint when returning to a parent branch or the main track.
bool VornNavigateTWaypoints::SwitchTrack(int trackToNumber, bool returningFromSubtrack, int wpNumber) {
  VornCarControllerAI* ai = carControllerAI.Get();
  if (trackToNumber < 0 || (trackToNumber > 0 && !SubTrack(trackToNumber))) {
    engine::Log::Error("SwitchTrack: there is no sub-track " + std::to_string(trackToNumber) +
                       "; the car stays on track " + std::to_string(currentTrack) + ".");
    return false;
  }
  // Must be looked up before currentTrack changes, since the default return waypoint comes from
  // the branch being left.
  const VornSubTrackData* leaving = SubTrack(currentTrack);

  if (trackToNumber > 0) {
    const VornSubTrackData& branch = *SubTrack(trackToNumber);
    // A closed branch is refused before anything is bound, so the car keeps its present path, and
    // the pending chain is dropped with it. A car returning to a parent branch is let through even
    // if that branch is closed.
    if (!returningFromSubtrack && !branch.isOpen) {
      nextTrackPath.clear();
      return false;
    }
    BindSubTrack(branch);
    if (returningFromSubtrack) {
      if (wpNumber == -1) {
        wpNumber = leaving ? leaving->mainTrackEndWaypoint : 0;
      }
      SetAllIndices(wpNumber);
      currentWaypointsForSpeed = lastWaypointsForSpeed = wpNumber;
      if (ai) {
        PickCheckPoint(branch.checkPoints, wpNumber, ai->currentCheckPoint);
      }
    } else {
      if (const auto pending = std::find(nextTrackPath.begin(), nextTrackPath.end(), trackToNumber);
          pending != nextTrackPath.end()) {
        nextTrackPath.erase(pending);
      }
      const int waypoint = wpNumber == -1 ? 0 : wpNumber;
      SetAllIndices(waypoint);
      currentWaypointsForSpeed = lastWaypointsForSpeed = waypoint;
      if (ai) {
        ai->currentCheckPoint = 0;
      }
    }
    // Works out the speed limit for the start waypoint at once. It has to follow BindSubTrack and
    // SetAllIndices, because it uses the bound path's data and the new index. The bounds check
    // covers a speed table shorter than that index.
    if (ai && currentWaypoint >= 0 && currentWaypoint < static_cast<int>(ai->maxSpeed.size())) {
      ai->maxSpeed[static_cast<size_t>(currentWaypoint)] =
          ai->GetMaxSpeed(currentWaypoint, radius, waypoints, usableBank);
    }
    currentTrack = trackToNumber;
    return true;
  }

  // Back to the main track.
  nextTrackPath.clear();
  BindMainTrackClassWide();
  if (wpNumber == -1) {
    wpNumber = leaving ? leaving->mainTrackEndWaypoint : 0;
  }
  // Set after the main track is bound, as these indices now refer to its waypoints; the count
  // below is read after binding for the same reason.
  SetAllIndices(wpNumber);
  const int n = static_cast<int>(waypoints.size());
  // Steps back 15 waypoints and wraps round the lap's start. On a track of 200 waypoints, a return
  // at 40 gives 25 and a return at 10 gives 185.
  lastWaypointsForSpeed = wpNumber - kSpeedRefillBack > 0 ? wpNumber - kSpeedRefillBack : n - kSpeedRefillBack;
  currentTrack = 0;
  if (const VornWPManager* waypointManager = WaypointManager(); waypointManager && ai) {
    PickCheckPoint(waypointManager->checkPoints, wpNumber, ai->currentCheckPoint);
  }
  return true;
}

}  // namespace vorn
