// Recovery: the respawn timer, putting a car back on the track clear of the other cars, stuck
// detection and the reversing manoeuvre.
//
// Beyond the timers, a car that got stuck again within a few seconds of its last reversing, at
// nearly the same spot, is put back on the track: reversing straight out did not free it (a car
// wedged across a barrier), and a race car never stays stuck.

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/car/VornRaceStandings.h"
#include "race/common/RaceState.h"
#include "race/common/VornUtility.h"
#include "race/track/VornWPManager.h"

namespace vorn {

namespace {

/// A stuck car within this distance (m) and time (s) of its last reversing is put back instead.
constexpr float kRepeatStuckDistance = 8.0f;
constexpr float kRepeatStuckSeconds = 12.0f;
/// Room (m) a respawn spot keeps from every other car's centre.
constexpr float kRespawnClearance = 7.0f;
/// Cars closer than this behind a respawn spot (m) that drive towards it make it unsafe.
constexpr float kRespawnTrafficGap = 40.0f;
/// Waypoints tried ahead of the nearest one when looking for a clear spot.
constexpr int kRespawnSearchWaypoints = 60;
/// A put-back within this time (s) and distance (m) of the last one means the last did not help.
constexpr float kRepeatPutBackSeconds = 20.0f;
constexpr float kRepeatPutBackDistance = 15.0f;
/// Waypoints further on per put-back that did not help.
constexpr int kRespawnSkipWaypoints = 10;
/// Steepest angle (degrees) at which a car that left the road drives back onto it: a car
/// crossing the road at a sharp angle blocks it and spins on the verge's lip.
constexpr float kRejoinAngle = 12.0f;
/// A car on the road that would reach a rejoining car within this time (s)...
constexpr float kRejoinComingSeconds = 3.0f;
/// ...or is within this distance (m) behind it, is coming: the rejoining car waits beside the road.
constexpr float kRejoinComingDistance = 15.0f;
/// Room (m) between a car's side and the road's edge from which it counts as off the road.
constexpr float kRejoinClearOfRoad = 0.5f;
/// A car on the road slower than this (m/s) along it is not coming.
constexpr float kRejoinMovingSpeed = 3.0f;
/// A car off the road slower than this (m/s) does not wait: it is against the barrier or in a
/// tangle at a corner, and holding back there only leaves it standing.
constexpr float kRejoinWaitMinSpeed = 5.0f;
/// Corners (m) tighter than this where the car is: the road turns away under a car that left it
/// on the outside, so it steers back as hard as the corner asks (held to the shallow angle, it ran
/// into the outer barrier in first-lap traffic at the city hairpins).
constexpr float kRejoinAngleMinRadius = 40.0f;
/// A stuck car reverses no faster than this (m/s): at full throttle it crossed a 13 m road and
/// stuck on the far barrier.
constexpr float kReverseSpeed = 3.5f;
/// It stops reversing after this far (m)...
constexpr float kReverseDistance = 5.0f;
/// ...or, once it has backed this far (m), when its nose points within kReverseClearAngle
/// (degrees) of the road's direction: it is clear and drives on.
constexpr float kReverseClearDistance = 2.0f;
constexpr float kReverseClearAngle = 15.0f;
/// Heading error (degrees) that turns the wheel to full lock while reversing.
constexpr float kReverseFullLockAngle = 30.0f;
/// How fast (share of full lock per second) the wheel turns while reversing.
constexpr float kReverseSteeringRate = 4.0f;

}  // namespace

// ---------------------------------------------------------------- respawn

void VornCarControllerAI::UpdateRespawnTimer(float dt) {
  if (!respawn) {
    resetTimer = 0.0f;
    return;
  }
  const float roll = transform().eulerAngles().z;
  const bool rolledOver = roll > 80.0f && roll < 280.0f;
  bool counting = rolledOver;
  if (alwaysRespawn) {
    counting = RaceRunning() && !isPitting && ((GetCarSpeed() < 1.0f && !endRace) || rolledOver);
  }
  resetTimer = counting ? resetTimer + dt : 0.0f;
  if (resetTimer <= resetTime) {
    return;
  }
  resetTimer = 0.0f;
  PutBack();
  if (alwaysRespawn) {
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) {
      body->SetVelocity(transform().forward() * respawnSpeed);
    }
  }
}

void VornCarControllerAI::PutBack() {
  const engine::Vector3 here = transform().position();
  const bool sameSpot = Now() - lastPutBackTime_ < kRepeatPutBackSeconds &&
                        (here - lastPutBackPosition_).SqrMagnitude() < kRepeatPutBackDistance * kRepeatPutBackDistance;
  putBacksHere_ = sameSpot ? putBacksHere_ + 1 : 0;
  lastPutBackTime_ = Now();
  CheckFlipCar();
  lastPutBackPosition_ = transform().position();
  OnRespawn.Invoke();
}

void VornCarControllerAI::CheckFlipCar() {
  FlipCar();
  if (!endRace) {
    ++respawnCount;  // the results count the race; the laps after the flag are not part of it
  }
  Stucked = justUnstucked = false;
  resetTimer1 = 0.0f;
  throttle = brake = steering = 0.0f;
  if (VornDrivetrain* train = drivetrain.Get()) {
    train->changeGearToTarget(VornDrivetrain::kFirst, 0.0f);
  }
}

void VornCarControllerAI::FlipCar() {
  engine::Transform& car = transform();
  engine::Vector3 position = car.position();
  engine::Quaternion rotation = engine::Quaternion::Euler(0.0f, car.eulerAngles().y, 0.0f);
  // The path the navigator follows now (a branch while the car drives one), so the car comes
  // back where its navigator expects it.
  VornNavigateTWaypoints* nav = NavigateTWaypoints.Get();
  const bool onNavigatorPath = nav && !nav->waypoints.empty() && !nav->onPits;
  const auto& waypoints = onNavigatorPath ? nav->waypoints : VornWPManager::Track(world()).waypoints;
  const int n = static_cast<int>(waypoints.size());
  int placedAt = -1;
  if (respawnAtWP && n > 0) {
    const int nearest = VornUtility::GetNearestWayppoint(waypoints, car);
    const VornWPManager* track = VornWPManager::Instance(world());
    const bool closed = (!track || track->AutoClose) && (!nav || nav->currentTrack == 0);
    // From the nearest waypoint forward, the first spot with no car on it and no car closing in
    // from just behind; lateral spots across the road before moving on.
    constexpr float kLaterals[] = {0.0f, -3.0f, 3.0f};
    // Forward from the nearest waypoint; a put-back at this spot that did not help (the car is
    // back within seconds) starts further on. Then, where the road ends ahead, back along it.
    const int skip = putBacksHere_ > 0 ? kRespawnSkipWaypoints * std::min(putBacksHere_, 4) : 0;
    std::vector<int> candidates;
    for (int step = 0; step <= kRespawnSearchWaypoints; step += 2) {
      int index = nearest + skip + step;
      if (index >= n) {
        if (!closed) break;
        index %= n;
      }
      candidates.push_back(index);
    }
    if (!closed) {
      for (int step = 2; step <= kRespawnSearchWaypoints && nearest - step >= 0; step += 2) {
        candidates.push_back(nearest - step);
      }
    }
    bool placed = false;
    for (size_t c = 0; c < candidates.size() && !placed; ++c) {
      const int index = candidates[c];
      const engine::Transform* waypoint = waypoints[static_cast<size_t>(index)].Get();
      if (!waypoint) continue;
      for (const float lateral : kLaterals) {
        const engine::Vector3 spot = waypoint->position() + waypoint->right() * lateral;
        if (SpotIsClear(spot, waypoint->forward())) {
          position = spot;
          rotation = engine::Quaternion::Euler(0.0f, waypoint->eulerAngles().y, 0.0f);
          placedAt = index;
          placed = true;
          break;
        }
      }
    }
    if (!placed) {
      if (const engine::Transform* waypoint = waypoints[static_cast<size_t>(nearest)].Get()) {
        position = waypoint->position();
        rotation = engine::Quaternion::Euler(0.0f, waypoint->eulerAngles().y, 0.0f);
        placedAt = nearest;
      }
    }
  }
  car.SetPositionAndRotation(position + engine::Vector3::Up() * respawnHeight, rotation);
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) {
    body->SetVelocity(engine::Vector3::Zero());
    body->SetAngularVelocity(engine::Vector3::Zero());
  }
  lastVelocity = engine::Vector3::Zero();
  ResetOvertakeOffsets();
  if (onNavigatorPath && placedAt >= 0) {
    nav->PutBackAt(placedAt);
  }
}

bool VornCarControllerAI::SpotIsClear(engine::Vector3 spot, engine::Vector3 trackForward) const {
  for (const auto& handle : OpponentsVar) {
    const VornCarControllerAI* other = handle.Get();
    if (!other || other == this || !other->isActiveAndEnabled()) {
      continue;
    }
    const engine::Vector3 offset = other->GetCenter() - spot;
    if (offset.SqrMagnitude() < kRespawnClearance * kRespawnClearance) {
      return false;
    }
    // A car just behind that is coming this way would run into a car standing here.
    const float along = engine::Vector3::Dot(offset, trackForward);
    const float across = (offset - trackForward * along).Magnitude();
    if (along < 0.0f && along > -kRespawnTrafficGap && across < 4.0f &&
        engine::Vector3::Dot(other->Velocity(), trackForward) > 2.0f) {
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------- rejoining the road

float VornCarControllerAI::RejoinOffset(const engine::Transform& targetFrame, float planned) {
  const VornNavigateTWaypoints& nav = *NavigateTWaypoints;
  const engine::Vector3 centre = GetCenter();
  const engine::Vector3 right = targetFrame.right();
  const engine::Vector3 forward = targetFrame.forward();
  const float lateral = engine::Vector3::Dot(centre - targetFrame.position(), right);
  const float leftEdge = -nav.clampOffsetL;
  const float rightEdge = nav.clampOffsetR;

  // A car whose wheels are still on the road (just over the line at a kerb or a barrier) does not
  // wait.
  const float beyond = std::max(lateral - rightEdge, leftEdge - lateral);
  rejoinWaiting_ = false;
  const bool clearOfRoad = beyond >= halfCarWidth + kRejoinClearOfRoad;
  // A car on the road behind that would be alongside within a few seconds: crossing its line now
  // puts this car in its way, so it stays beside the road until the car has gone by.
  const float ownSpeed = engine::Vector3::Dot(Velocity(), forward);
  for (const auto& handle : clearOfRoad && ownSpeed >= kRejoinWaitMinSpeed ? OpponentsVar : OpponentList{}) {
    const VornCarControllerAI* other = handle.Get();
    if (!other || other == this || !other->isActiveAndEnabled() || !other->OnTrack) {
      continue;
    }
    const engine::Vector3 offset = other->GetCenter() - centre;
    const float along = engine::Vector3::Dot(offset, forward);
    if (along > CarDepth || std::fabs(offset.y) > heightMargin) {
      continue;  // ahead, or on another level of the road
    }
    const float otherLateral = engine::Vector3::Dot(other->GetCenter() - targetFrame.position(), right);
    if (otherLateral < leftEdge || otherLateral > rightEdge) {
      continue;  // off the road too
    }
    const float otherSpeed = engine::Vector3::Dot(other->Velocity(), forward);
    if (otherSpeed < kRejoinMovingSpeed) {
      continue;  // a car standing on the road is not coming
    }
    const float closing = otherSpeed - ownSpeed;
    const float behind = -along;
    if (behind < kRejoinComingDistance || (closing > 0.0f && behind < closing * kRejoinComingSeconds)) {
      rejoinWaiting_ = true;
      break;
    }
  }

  if (rejoinWaiting_) {
    // Keep to the line the car is on beside the road (never further out: on a road with barriers
    // the edge is all the room there is).
    return lateral;
  }
  const float goal = planned;
  const int here = nav.currentWaypointS;
  if (here >= 0 && here < static_cast<int>(nav.radius.size()) &&
      nav.radius[static_cast<size_t>(here)] < kRejoinAngleMinRadius) {
    return goal;
  }
  // Back at a shallow angle: the look-ahead point lies at most tan(kRejoinAngle) of the
  // look-ahead across from the car's own line.
  const float reach = std::max(lookAheadDistance, CarDepth) * std::tan(kRejoinAngle * 3.14159265f / 180.0f);
  return lateral + std::clamp(goal - lateral, -reach, reach);
}

// ---------------------------------------------------------------- stuck

void VornCarControllerAI::CheckStuck(float dt) {
  if (isPitting || (endRace && VornWPManager::Instance(world()) && !VornWPManager::Instance(world())->AutoClose)) {
    resetTimer1 = justUnstucked ? resetTimer1 : 0.0f;
    return;
  }
  const float speed = GetCarSpeed();
  if (!Stucked || justUnstucked) {
    if (!justUnstucked) {
      resetTimer1 = speed < 1.0f ? resetTimer1 + dt : 0.0f;
    }
    if (resetTimer1 > resetTime1 && !justUnstucked) {
      resetTimer1 = 0.0f;
      const engine::Vector3 here = transform().position();
      const bool again = Now() - lastUnstuckTime_ < kRepeatStuckSeconds &&
                         (here - lastUnstuckPosition_).SqrMagnitude() < kRepeatStuckDistance * kRepeatStuckDistance;
      if (!endRace) {
        ++stuckCount;
      }
      if (again && respawn) {
        lastUnstuckTime_ = -1e6f;
        PutBack();
        return;
      }
      lastUnstuckTime_ = Now();
      lastUnstuckPosition_ = here;
      Stucked = true;
      UnstuckCar(dt);
      OnUnstuck.Invoke();
    }
    return;
  }
  const engine::Vector3 backed = transform().position() - lastUnstuckPosition_;
  const float reversed = std::sqrt(backed.x * backed.x + backed.z * backed.z);
  const bool clear = reversed >= kReverseClearDistance && std::fabs(HeadingOffRoad()) < kReverseClearAngle;
  if (reversed >= kReverseDistance || clear || resetTimer1 > 3.0f * resetTime1) {
    resetTimer1 = 0.0f;
    Stucked = false;
    if (VornDrivetrain* train = drivetrain.Get()) {
      train->gearWanted = VornDrivetrain::kFirst;
    } else if (VornCarControllInput* input = carInputs.Get()) {
      input->targetGearExtarnelPhysics = VornDrivetrain::kFirst;
    }
    justUnstucked = true;
    steering = 0.0f;
    lastUnstuckTime_ = Now();
    OnUnStucked.Invoke();
    return;
  }
  UnstuckCar(dt);
}

float VornCarControllerAI::HeadingOffRoad() const {
  const VornNavigateTWaypoints* nav = NavigateTWaypoints.Get();
  if (!nav || nav->waypoints.empty()) {
    return 0.0f;
  }
  const int n = static_cast<int>(nav->waypoints.size());
  const int index = std::clamp(nav->currentWaypointS >= 0 ? nav->currentWaypointS : nav->currentWaypoint, 0, n - 1);
  const engine::Transform* waypoint = nav->waypoints[static_cast<size_t>(index)].Get();
  if (!waypoint) {
    return 0.0f;
  }
  const engine::Vector3 road = waypoint->forward();
  const engine::Vector3 nose = transform().forward();
  // Positive: the road runs to the right of the nose.
  const float cross = nose.z * road.x - nose.x * road.z;
  const float dot = nose.x * road.x + nose.z * road.z;
  return std::atan2(cross, dot) * 180.0f / 3.14159265f;
}

void VornCarControllerAI::UnstuckCar(float dt) {
  // Backing out, the wheel turns the other way round: turned right, it swings the nose left. It
  // is turned so the nose comes round to the road's direction, and the car backs out slowly.
  const float wanted = -std::clamp(HeadingOffRoad() / kReverseFullLockAngle, -1.0f, 1.0f);
  steering = engine::Mathf::MoveTowards(steering, wanted, kReverseSteeringRate * dt);
  if (VornDrivetrain* train = drivetrain.Get()) {
    if (train->gear != VornDrivetrain::kReverse && train->gearWanted != VornDrivetrain::kReverse) {
      train->gearWanted = VornDrivetrain::kReverse;
    }
  } else if (VornCarControllInput* input = carInputs.Get()) {
    input->targetGearExtarnelPhysics = VornDrivetrain::kReverse;
  }
  const float speed = GetCarSpeed();
  const bool tooFast = speed > kReverseSpeed;
  inputTorque = tooFast ? 0.0f : 1.0f;
  throttle = tooFast ? 0.0f : 1.0f;
  brake = tooFast ? engine::Mathf::Clamp01((speed - kReverseSpeed) / kReverseSpeed) : 0.0f;
  resetTimer1 += dt;
}

}  // namespace vorn
