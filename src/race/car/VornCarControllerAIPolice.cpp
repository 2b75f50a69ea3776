// Police cars in a race: they patrol the track at copPatrolSpeed until the car they hunt (the
// car tagged "Player", else the car the race follows) comes within reach; then they chase it
// along its own recorded trail (a ring of points with its speed there, one every trailInterval
// seconds), so they take the corners where it took them instead of cutting across the scenery.
// The chase ends when the target is gone, has finished, or gets far away.

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornRaceStandings.h"
#include "race/common/RaceState.h"

namespace vorn {

namespace {

/// copLockOnDistance is counted in these metres: the default 5 locks on within 100 m.
constexpr float kLockOnMetresPerUnit = 20.0f;
/// The chase is dropped beyond this many times the lock-on distance.
constexpr float kDropFactor = 3.0f;
/// A trail point closer than this (m) counts as reached.
constexpr float kTrailReached = 4.0f;

}  // namespace

void VornCarControllerAI::UpdatePolice() {
  if (!copMode) {
    if (chaseTarget) {
      chaseTarget.Reset();
      ClearChaseTrail();
    }
    return;
  }
  const float lockOn = std::max(copLockOnDistance, 0.0f) * kLockOnMetresPerUnit;
  VornCarControllerAI* target = chaseTarget.Get();
  if (target) {
    const float distance = (target->GetCenter() - GetCenter()).Magnitude();
    if (!target->isActiveAndEnabled() || target->endRace || distance > kDropFactor * lockOn) {
      chaseTarget.Reset();
      ClearChaseTrail();
      target = nullptr;
    }
  }
  if (!target) {
    VornCarControllerAI* hunted = nullptr;
    for (const auto& handle : OpponentsVar) {
      VornCarControllerAI* other = handle.Get();
      if (other && !other->copMode && other->transform().root().gameObject().CompareTag("Player")) {
        hunted = other;
        break;
      }
    }
    if (!hunted && VornRaceStandings::CurrentCar(world()) && !VornRaceStandings::CurrentCar(world())->copMode &&
        VornRaceStandings::CurrentCar(world()).Get() != this) {
      hunted = VornRaceStandings::CurrentCar(world()).Get();
    }
    if (hunted && !hunted->endRace && (hunted->GetCenter() - GetCenter()).Magnitude() < lockOn) {
      chaseTarget = hunted;
      ClearChaseTrail();
      trailTimer_ = trailInterval;  // record the first point at once
      target = hunted;
    }
  }
  copPatrolMode = target == nullptr;
  if (!target) {
    return;
  }
  trailTimer_ += world().time().fixedDeltaTime();
  if (trailTimer_ >= trailInterval) {
    trailTimer_ = 0.0f;
    if (trailCount == kTrailCapacity) {
      trailStart = (trailStart + 1) % kTrailCapacity;
      --trailCount;
    }
    chaseTrail[static_cast<size_t>((trailStart + trailCount) % kTrailCapacity)] = {target->GetCenter(), target->GetCarSpeed()};
    ++trailCount;
  }
  // Points the police car has reached or passed drop off the front of the trail.
  const engine::Transform& me = transform();
  while (trailCount > 1) {
    const engine::Vector3 local = me.InverseTransformPoint(TrailAt(0).position);
    if (local.z > 0.0f && local.SqrMagnitude() > kTrailReached * kTrailReached) {
      break;
    }
    trailStart = (trailStart + 1) % kTrailCapacity;
    --trailCount;
  }
}

float VornCarControllerAI::SteerAlongChaseTrail() {
  const VornCarControllerAI* target = chaseTarget.Get();
  if (!target) {
    return 0.0f;
  }
  // The first trail point at least half the look-ahead away, else the target itself.
  engine::Vector3 aim = target->GetCenter();
  const engine::Vector3 centre = GetCenter();
  const float wanted = 0.5f * lookAheadDistance;
  for (int i = 0; i < trailCount; ++i) {
    if ((TrailAt(i).position - centre).SqrMagnitude() >= wanted * wanted) {
      aim = TrailAt(i).position;
      break;
    }
  }
  const engine::Transform* wheels = wheelsCenter.Get();
  const engine::Transform& frame = wheels ? *wheels : transform();
  aim.y = frame.position().y;
  const engine::Vector3 local = frame.InverseTransformPoint(aim);
  const float length = std::sqrt(local.x * local.x + local.z * local.z);
  if (length <= 1e-4f) {
    return 0.0f;
  }
  return std::clamp(local.x / length, -1.0f, 1.0f);
}

}  // namespace vorn
