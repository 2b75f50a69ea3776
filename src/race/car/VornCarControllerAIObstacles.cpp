// Obstacles: the VornObstacle objects of the race (found once, on the driver's first frame)
// that lie in the car's path are merged into one blocked span across the road; the driver
// steers past it on the side with room (obstacleOffsetX), looks far enough ahead to brake for
// it (obstacleDistance), and, when it cannot pass, brakes to stop short of it.

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/track/VornManager.h"
#include "race/track/VornObstacle.h"

namespace vorn {

namespace {

/// Half width (m) an obstacle blocks across the road.
constexpr float kObstacleHalfWidth = 1.0f;
/// Room (m) kept from an obstacle when passing it.
constexpr float kObstacleClearance = 0.6f;
/// Lateral speed (m per step) of the obstacle offset.
constexpr float kObstacleOffsetRate = 0.08f;

}  // namespace

void VornCarControllerAI::ProcessObstacleAvoidance() {
  obstacleDistance = 0.0f;
  blockedByObstacle_ = false;
  const VornManager* manager = VornManager::Instance(world());
  // In capture the flag the flag is an obstacle the cars go for.
  const bool avoid = !obstacles_.empty() &&
                     !(manager && manager->raceModes == VornManager::RaceModes::CaptureTheFlag);
  const VornNavigateTWaypoints* nav = NavigateTWaypoints.Get();
  if (!avoid || !nav) {
    obstacleOffsetX = engine::Mathf::MoveTowards(obstacleOffsetX, 0.0f, backToLineIncrement);
    return;
  }
  const engine::Transform& me = transform();
  const float reach = std::max(frontCollDist, 0.9f * GetCarSpeed() + currentSpeedSqr / (2.0f * std::max(c, 0.1f)));
  const float myLateral = nav->RelativeWaypointPositionSideways.x;
  const float pathHalfWidth = halfCarWidth + kObstacleHalfWidth + sideMargin;
  // Merge the obstacles in the path into one span [spanLow, spanHigh] of lateral positions.
  float nearest = 1e30f;
  float spanLow = 1e30f;
  float spanHigh = -1e30f;
  for (const auto& handle : obstacles_) {
    const VornObstacle* obstacle = handle.Get();
    if (!obstacle || !obstacle->isActiveAndEnabled() || obstacle->hitObject) {
      continue;
    }
    const engine::Vector3 rel = me.InverseTransformPoint(obstacle->transform().position());
    if (rel.z <= 0.0f || rel.z > reach || std::fabs(rel.y) > heightMargin) {
      continue;
    }
    const float plannedX = AvoidanceOffset() - myLateral;  // where the car is heading, seen from the car
    if (std::fabs(rel.x) > pathHalfWidth + std::fabs(plannedX) + 2.0f * kObstacleHalfWidth) {
      continue;
    }
    nearest = std::min(nearest, rel.z);
    spanLow = std::min(spanLow, myLateral + rel.x - kObstacleHalfWidth);
    spanHigh = std::max(spanHigh, myLateral + rel.x + kObstacleHalfWidth);
  }
  if (nearest > 1e29f) {
    obstacleOffsetX = engine::Mathf::MoveTowards(obstacleOffsetX, 0.0f, backToLineIncrement);
    return;
  }
  obstacleDistance = nearest;
  const float leftLimit = -nav->clampOffsetL + halfCarWidth + sideMargin;
  const float rightLimit = nav->clampOffsetR - halfCarWidth - sideMargin;
  const float passLeft = spanLow - halfCarWidth - kObstacleClearance;
  const float passRight = spanHigh + halfCarWidth + kObstacleClearance;
  const float others = overtakeFactor * overtakeOffsetX + collisionSideFactor * oppSideCollisionOffsetX;
  float wanted = 0.0f;
  const bool leftFree = passLeft >= leftLimit;
  const bool rightFree = passRight <= rightLimit;
  if (leftFree && (!rightFree || std::fabs(passLeft - others) <= std::fabs(passRight - others))) {
    wanted = std::min(passLeft, others) - others;
  } else if (rightFree) {
    wanted = std::max(passRight, others) - others;
  } else {
    blockedByObstacle_ = true;
  }
  obstacleOffsetX = engine::Mathf::MoveTowards(obstacleOffsetX, wanted, kObstacleOffsetRate);
}

float VornCarControllerAI::GetObstacleCollisionPrevent(float brakeIn) {
  if (obstacleDistance <= 0.0f) {
    return brakeIn;
  }
  const float speed = GetCarSpeed();
  // Brake when the car cannot pass, or when it is not yet clear of the span it is passing.
  const float margin = std::fabs(obstacleOffsetX) < 0.5f || blockedByObstacle_ ? 2.0f : -1.0f;
  if (margin < 0.0f) {
    return brakeIn;
  }
  const float room = std::max(obstacleDistance - halfCarDepth - margin, 0.1f);
  const float needed = currentSpeedSqr / (2.0f * room);
  const float filtered = speed > 0.5f ? engine::Mathf::Clamp01(needed / std::max(c, 0.1f)) : 0.0f;
  if (filtered > 0.05f) {
    throttle = engine::Mathf::Clamp01(throttle * (1.0f - filtered));
  }
  return std::max(brakeIn, filtered);
}

}  // namespace vorn
