// Opponents: the nearby-car index (cars ordered by their distance along the lap, rebuilt once
// per physics step and shared by every driver of the world), the per-opponent geometry, the
// choice of the car in front, the car alongside and the car to overtake, the overtaking and
// side-avoidance offsets, the track-limit correction and the opponent brake filter.
//
// A driver looks only at the cars within its reach along the track (frontCollDist ahead,
// backCollDist behind), found by walking the shared index outwards from its own entry; so the
// per-step cost follows the number of cars actually near, not the size of the field.

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/car/VornRaceStandings.h"
#include "race/common/RaceState.h"
#include "race/track/VornManager.h"
#include "race/track/VornWPManager.h"

namespace vorn {

namespace {

using engine::Mathf::Clamp01;

/// Most opponents one driver looks at in a step (the nearest along the track).
constexpr size_t kMaxNearby = 12;
/// Lateral window (m) beyond both half widths in which a car ahead counts as in front.
constexpr float kFrontLaneWindow = 3.0f;
/// Extra lateral room (m) kept from a car when passing it.
constexpr float kPassClearance = 1.0f;
/// Lateral room (m) beyond both half widths and SIDE_MARGIN inside which a car alongside pushes.
constexpr float kSideWindow = 1.5f;

struct TrackOrderEntry {
  float distance = 0.0f;
  VornCarControllerAI* ai = nullptr;
};

/// Cars of one world by distance along the lap, valid for one physics step. Each world keeps its
/// own, so a second race in the process (a test, a preview) neither sees nor rebuilds this one's.
struct TrackOrder final : engine::WorldService {
  int64_t stamp = -1;
  uint64_t rosterVersion = 0;  ///< changes whenever a driver of this world is enabled or disabled
  uint64_t builtForRoster = ~uint64_t{0};
  float lapLength = 0.0f;
  bool closed = true;
  std::vector<TrackOrderEntry> entries;
};

TrackOrder& TrackOrderOf(engine::World& world) {
  if (auto* order = world.GetService<TrackOrder>()) return *order;
  return world.AddService<TrackOrder>();
}

/// Distance from a to b going forward along the lap (m).
float ForwardGap(float from, float to, const TrackOrder& order) {
  float gap = to - from;
  if (order.closed && order.lapLength > 0.0f) {
    if (gap < 0.0f) gap += order.lapLength;
    if (gap >= order.lapLength) gap -= order.lapLength;
  }
  return gap;
}

/// Heading (degrees) off another car's within which a car counts as lined up with it: side by side
/// on a grid or in a queue through a corner the cars point a few degrees apart and still pass.
constexpr float kSlewedFromDegrees = 20.0f;

/// Half the room (m) a car takes across the heading of `frame`: a car slewed across the road (a
/// slide, a spin, a car turning out of a tangle) covers its length across the lane, not its width,
/// and a car passing it by a width's margin runs into its nose or tail.
float HalfExtentAcross(const VornCarControllerAI& car, const engine::Transform& frame) {
  const engine::Vector3 heading = frame.InverseTransformDirection(car.transform().forward());
  const float off = std::atan2(std::fabs(heading.x), std::fabs(heading.z));  // rad, 0 to pi/2
  const float slew = std::max(off - kSlewedFromDegrees * 3.14159265f / 180.0f, 0.0f);
  return car.halfCarWidth * std::cos(slew) + car.halfCarDepth * std::sin(slew);
}

float LateralOnTrack(const VornCarControllerAI& ai) {
  const VornNavigateTWaypoints* nav = ai.NavigateTWaypoints.Get();
  return nav ? nav->RelativeWaypointPositionSideways.x : 0.0f;
}

}  // namespace

void VornCarControllerAI::RosterChanged() {
  // With no index yet there is nothing to rebuild.
  if (auto* order = world().GetService<TrackOrder>()) ++order->rosterVersion;
}

// ---------------------------------------------------------------- nearby-car index

void VornCarControllerAI::FindNearbyOpponents() {
  nearbyOpponents_.clear();
  engine::World& w = world();
  if (!trackOrder_) trackOrder_ = &TrackOrderOf(w);
  TrackOrder& order = static_cast<TrackOrder&>(*trackOrder_);
  const int64_t stamp = static_cast<int64_t>(std::llround(w.time().timeAsDouble() * 1e6));
  if (order.stamp != stamp || order.builtForRoster != order.rosterVersion) {
    order.stamp = stamp;
    order.builtForRoster = order.rosterVersion;
    order.entries.clear();
    const auto& distances = VornWPManager::Track(world()).SegmentDistanceFromStart;
    order.lapLength = distances.empty() ? 0.0f : distances.back();
    const VornWPManager* track = VornWPManager::Instance(w);
    order.closed = !track || track->AutoClose;
    const auto add = [&order](VornCarControllerAI* ai) {
      if (ai && ai->isActiveAndEnabled()) {
        ai->trackOrderIndex_ = -1;
        order.entries.push_back({ai->LapDistance(), ai});
      }
    };
    if (const VornRaceStandings* standings = VornRaceStandings::Of(w); standings && !standings->StandingsOrder().empty()) {
      for (const auto& car : standings->StandingsOrder()) add(car.Get());
    } else if (const VornManager* manager = VornManager::Instance(w); manager && !manager->opponentsVar.empty()) {
      for (const auto& car : manager->opponentsVar) add(car.Get());
    } else {
      add(this);
      for (const auto& car : OpponentsVar) add(car.Get());
    }
    std::sort(order.entries.begin(), order.entries.end(),
              [](const TrackOrderEntry& a, const TrackOrderEntry& b) { return a.distance < b.distance; });
    for (size_t i = 0; i < order.entries.size(); ++i) {
      order.entries[i].ai->trackOrderIndex_ = static_cast<int>(i);
    }
  }
  const int count = static_cast<int>(order.entries.size());
  const int mine = trackOrderIndex_;
  if (mine < 0 || mine >= count || order.entries[static_cast<size_t>(mine)].ai != this) {
    // Not in the shared index (a car outside the standings): look at every opponent.
    for (int i = 0; i < static_cast<int>(OpponentsVar.size()) && nearbyOpponents_.size() < kMaxNearby; ++i) {
      nearbyOpponents_.push_back(i);
    }
    return;
  }
  const float myDistance = order.entries[static_cast<size_t>(mine)].distance;
  const float ahead = std::max(frontCollDist, 0.9f * GetCarSpeed() + currentSpeedSqr / (2.0f * std::max(c, 0.1f))) + CarDepth;
  const float behind = backCollDist + CarDepth;
  // Walk outwards in both directions, nearest first, until both sides leave their reach.
  int forward = 1;
  int backward = 1;
  bool forwardOpen = true;
  bool backwardOpen = true;
  while ((forwardOpen || backwardOpen) && nearbyOpponents_.size() < kMaxNearby && forward + backward - 2 < count - 1) {
    if (forwardOpen) {
      const int j = mine + forward;
      if (j >= count && !order.closed) {
        forwardOpen = false;
      } else {
        const TrackOrderEntry& entry = order.entries[static_cast<size_t>(j % count)];
        if (ForwardGap(myDistance, entry.distance, order) > ahead) {
          forwardOpen = false;
        } else {
          if (const int index = OpponentIndexOf(entry.ai); index >= 0) nearbyOpponents_.push_back(index);
          ++forward;
        }
      }
    }
    if (backwardOpen && forward + backward - 2 < count - 1 && nearbyOpponents_.size() < kMaxNearby) {
      const int j = mine - backward;
      if (j < 0 && !order.closed) {
        backwardOpen = false;
      } else {
        const TrackOrderEntry& entry = order.entries[static_cast<size_t>((j % count + count) % count)];
        if (ForwardGap(entry.distance, myDistance, order) > behind) {
          backwardOpen = false;
        } else {
          if (const int index = OpponentIndexOf(entry.ai); index >= 0) nearbyOpponents_.push_back(index);
          ++backward;
        }
      }
    }
  }
}

// ---------------------------------------------------------------- geometry and selection

void VornCarControllerAI::CheckOpponentState(int i) {
  if (i < 0 || i >= static_cast<int>(OpponentsVar.size()) || static_cast<int>(opponentInFront.size()) <= i) {
    return;
  }
  const size_t k = static_cast<size_t>(i);
  opponentInFront[k] = opponentInRight[k] = opponentInLeft[k] = opponentColl[k] = overTakeOP[k] = false;
  const VornCarControllerAI* opponent = OpponentsVar[k].Get();
  if (!opponent || !opponent->isActiveAndEnabled()) {
    frontDistance[k] = catchdist[k] = oppSpeed[k] = 0.0f;
    return;
  }
  const engine::Transform& me = transform();
  const engine::Vector3 rel = me.InverseTransformPoint(opponent->GetCenter()) - me.InverseTransformPoint(GetCenter());
  const float speed = GetCarSpeed();
  oppSpeed[k] = opponent->GetCarSpeed();
  frontDistance[k] = rel.z;
  catchdist[k] = rel.x;
  if (std::fabs(rel.y) > heightMargin) {
    return;  // on another level of the track (a bridge above or below)
  }
  const float halfLengths = halfCarDepth + opponent->halfCarDepth;
  const float halfWidths = halfCarWidth + HalfExtentAcross(*opponent, me);
  const bool alongside = std::fabs(rel.z) < halfLengths + LENGTH_MARGIN;
  if (alongside) {
    const float reach = halfWidths + SIDE_MARGIN + kSideWindow;
    opponentInRight[k] = rel.x > 0.0f && rel.x < reach;
    opponentInLeft[k] = rel.x <= 0.0f && -rel.x < reach;
  }
  if (rel.z > 0.5f * halfLengths && rel.z < frontCollDist && std::fabs(rel.x) < halfWidths + kFrontLaneWindow) {
    opponentInFront[k] = true;
    const engine::Vector3 relVelocity = me.InverseTransformDirection(opponent->Velocity() - Velocity());
    const float closing = -relVelocity.z;
    const float gap = std::max(rel.z - halfLengths, 0.0f);
    float predictedX = rel.x;
    if (closing > 0.1f) {
      predictedX += relVelocity.x * std::clamp(gap / closing, 0.0f, 3.0f);
    }
    const float width = halfWidths + sideMargin;
    opponentColl[k] = std::fabs(rel.x) < width || std::fabs(predictedX) < width;
    overTakeOP[k] = opponentColl[k] && speed - oppSpeed[k] > overtakeSpeedDiference;
  }
}

void VornCarControllerAI::GetOpponentsAvoidance(int& front, int& side, int& overtake) {
  front = side = overtake = -1;
  copPatrolMode = copMode && !chaseTarget;
  if (!copMode) {
    copTargetBehind = false;
  }
  if (OpponentsVar.size() != opponentInFront.size()) {
    UpdateOppQuantity();
  }
  if (OpponentsVar.empty()) {
    opponentToOvertake = -1;
    return;
  }
  // Opponents left behind since the last step lose their flags.
  for (const int i : previousNearby_) {
    if (i < static_cast<int>(opponentInFront.size())) {
      const size_t k = static_cast<size_t>(i);
      opponentInFront[k] = opponentInRight[k] = opponentInLeft[k] = opponentColl[k] = overTakeOP[k] = false;
    }
  }
  FindNearbyOpponents();
  const VornNavigateTWaypoints* nav = NavigateTWaypoints.Get();
  const VornWPManager* track = VornWPManager::Instance(world());
  const bool pitsActive = track && track->pitsActive;
  const float speed = GetCarSpeed();
  float nearestFront = 1e30f;
  float nearestSide = 1e30f;
  float bestOvertake = 1e30f;
  for (const int i : nearbyOpponents_) {
    CheckOpponentState(i);
    const size_t k = static_cast<size_t>(i);
    const VornCarControllerAI* opponent = OpponentsVar[k].Get();
    if (!opponent) continue;
    const VornNavigateTWaypoints* theirNav = opponent->NavigateTWaypoints.Get();
    if (pitsActive && nav && theirNav && nav->onPits && theirNav->onPits) {
      // In the lane the cars follow one another: only a car straight ahead counts.
      const engine::Vector3 rel = transform().InverseTransformPoint(opponent->GetCenter()) -
                                  transform().InverseTransformPoint(GetCenter());
      const float angle = std::atan2(rel.x, rel.z) * 57.2957795f;
      const float width = halfCarWidth + opponent->halfCarWidth + 1.0f;
      frontDistance[k] = rel.z;
      if (rel.z > 0.0f && rel.z < 100.0f && std::fabs(rel.x) < width && (std::fabs(angle) < 60.0f || rel.z < CarDepth + 10.0f)) {
        opponentInFront[k] = opponentColl[k] = true;
        resetTimer1 = 0.0f;  // waiting in the lane queue is not being stuck
      } else {
        opponentInFront[k] = opponentColl[k] = false;
      }
    }
    if (nav && nav->GoPits() && !nav->onPits && VornWPManager::Track(world()).pitEntrance >= 1) {
      opponentInFront[k] = false;
    }
    if (opponentInFront[k] && opponentColl[k] && frontDistance[k] < nearestFront) {
      nearestFront = frontDistance[k];
      front = i;
    }
    if ((opponentInRight[k] || opponentInLeft[k]) && std::fabs(catchdist[k]) < nearestSide) {
      nearestSide = std::fabs(catchdist[k]);
      side = i;
    }
    if (!yellowFlag && opponentInFront[k] && overTakeOP[k]) {
      const float score = std::max(oppSpeed[k], 0.001f) / (speed + 1.0f) * frontDistance[k];
      if (score < bestOvertake) {
        bestOvertake = score;
        overtake = i;
        opponentToOvertake = i;
      }
    }
    // Blue flags (and police cars): a car a lap ahead is let by, or, for the police, pursued.
    if ((blueFlag || (copMode && !opponent->copMode)) && !opponentInFront[k] && overTakeOP[k]) {
      const VornNavigateTWaypoints* mine = NavigateTWaypoints.Get();
      const bool lapAhead = mine && theirNav && theirNav->Lap() > mine->Lap();
      if (lapAhead || copMode) {
        const float score = (speed + 1.0f) / std::max(oppSpeed[k], 0.001f) * frontDistance[k];
        if (score < bestOvertake) {
          bestOvertake = score;
          overtake = i;
          opponentToOvertake = i;
          if (copMode) copTargetBehind = opponent->OnTrack;
        }
      }
    }
  }
  if (overtake < 0) {
    opponentToOvertake = -1;
  }
  previousNearby_.assign(nearbyOpponents_.begin(), nearbyOpponents_.end());
  OpponentOvertake(overtake);
  SteerFilterSCollition(front);
  SteerSideFilter(side);
}

// ---------------------------------------------------------------- offsets

void VornCarControllerAI::OpponentOvertake(int overtake) {
  const VornNavigateTWaypoints* nav = NavigateTWaypoints.Get();
  const VornCarControllerAI* opponent =
      overtake >= 0 && overtake < static_cast<int>(OpponentsVar.size()) ? OpponentsVar[static_cast<size_t>(overtake)].Get() : nullptr;
  if (!opponent || !nav) {
    overtakeOffsetX = engine::Mathf::MoveTowards(overtakeOffsetX, 0.0f, backToLineIncrement);
    return;
  }
  const float theirs = LateralOnTrack(*opponent);
  const float mine = LateralOnTrack(*this);
  const float leftLimit = -nav->clampOffsetL + halfCarWidth + sideMargin;
  const float rightLimit = nav->clampOffsetR - halfCarWidth - sideMargin;
  const float spacing = halfCarWidth + opponent->halfCarWidth + kPassClearance;
  const float passRight = theirs + spacing;
  const float passLeft = theirs - spacing;
  const bool rightFree = passRight <= rightLimit;
  const bool leftFree = passLeft >= leftLimit;
  float wanted = overtakeOffsetX;
  if (rightFree && (mine >= theirs || !leftFree)) {
    wanted = passRight;
  } else if (leftFree) {
    wanted = passLeft;
  } else {
    wanted = 0.0f;  // no room: stay on the line and let the brake filter keep the gap
  }
  overtakeOffsetX = engine::Mathf::MoveTowards(overtakeOffsetX, wanted, overtakeOffsetIncrement);
}

void VornCarControllerAI::SteerFilterSCollition(int front) {
  // A car ahead on a collision course that is not being passed: ease towards the side it leaves free.
  if (front < 0 || front == opponentToOvertake || front >= static_cast<int>(catchdist.size())) {
    return;
  }
  const float lateral = catchdist[static_cast<size_t>(front)];
  const float gap = frontDistance[static_cast<size_t>(front)];
  if (gap < CarDepth * 3.0f) {
    const float away = lateral >= 0.0f ? -1.0f : 1.0f;
    oppSideCollisionOffsetX = engine::Mathf::MoveTowards(oppSideCollisionOffsetX, away * halfCarWidth, overtakeOffsetIncrement);
  }
}

void VornCarControllerAI::SteerSideFilter(int side) {
  const VornCarControllerAI* opponent =
      side >= 0 && side < static_cast<int>(OpponentsVar.size()) ? OpponentsVar[static_cast<size_t>(side)].Get() : nullptr;
  if (!opponent) {
    oppSideCollisionOffsetX = engine::Mathf::MoveTowards(oppSideCollisionOffsetX, 0.0f, backToLineIncrement);
    return;
  }
  const float lateral = catchdist[static_cast<size_t>(side)];
  const float wantedGap = halfCarWidth + opponent->halfCarWidth + SIDE_MARGIN + 0.5f;
  const float overlap = wantedGap - std::fabs(lateral);
  if (overlap > 0.0f) {
    const float away = lateral >= 0.0f ? -1.0f : 1.0f;
    // Threewide racing leaves the squeeze to the car outside; otherwise both make room.
    const float share = threeWideStyle ? 0.5f : 1.0f;
    oppSideCollisionOffsetX = engine::Mathf::MoveTowards(oppSideCollisionOffsetX, oppSideCollisionOffsetX + away * overlap * share,
                                                         overtakeOffsetIncrement * 2.0f);
  } else {
    oppSideCollisionOffsetX = engine::Mathf::MoveTowards(oppSideCollisionOffsetX, 0.0f, backToLineIncrement);
  }
}

void VornCarControllerAI::GetSteerCorrection() {
  const VornNavigateTWaypoints* nav = NavigateTWaypoints.Get();
  if (!nav) {
    trackSidesOffsetX = 0.0f;
    return;
  }
  if (!OnTrack) {
    offTrackOffsetX = 0.0f;
  }
  const float wanted = overtakeFactor * overtakeOffsetX + collisionSideFactor * oppSideCollisionOffsetX + obstacleOffsetX;
  const float low = -nav->clampOffsetL + halfCarWidth + sideMargin;
  const float high = nav->clampOffsetR - halfCarWidth - sideMargin;
  if (low > high) {
    trackSidesOffsetX = -wanted;  // a lane narrower than the car: keep to the line
    return;
  }
  trackSidesOffsetX = std::clamp(wanted, low, high) - wanted;
}

float VornCarControllerAI::AvoidanceOffset() const {
  return overtakeFactor * overtakeOffsetX + collisionSideFactor * oppSideCollisionOffsetX + obstacleOffsetX +
         sideAvoidingFactor * trackSidesOffsetX + offTrackOffsetX;
}

// ---------------------------------------------------------------- opponent brake filter

float VornCarControllerAI::CollisionPreventBrakeFilter(float brakeIn, int front, int overtake) {
  if (front < 0 || front >= static_cast<int>(OpponentsVar.size())) {
    return brakeIn;
  }
  const VornCarControllerAI* opponent = OpponentsVar[static_cast<size_t>(front)].Get();
  if (!opponent) {
    return brakeIn;
  }
  const size_t k = static_cast<size_t>(front);
  const float halfWidths = halfCarWidth + HalfExtentAcross(*opponent, transform());
  if (front == overtake && std::fabs(catchdist[k]) >= halfWidths + sideMargin) {
    return brakeIn;  // already beside it on the passing line
  }
  const float speed = GetCarSpeed();
  const float gap = frontDistance[k] - (halfCarDepth + opponent->halfCarDepth);
  const float closing = speed - oppSpeed[k];
  const float safety = 1.0f + 0.12f * speed;  // metres kept to the car ahead
  if (gap < safety) {
    throttle *= Clamp01(gap / safety);  // no pushing into the gearbox of the car ahead
  }
  if (closing <= 0.0f) {
    return brakeIn;
  }
  const float room = std::max(gap - safety, 0.1f);
  const float needed = closing * closing / (2.0f * room);
  const float filtered = Clamp01(needed / std::max(c, 0.1f));
  if (filtered > 0.05f) {
    throttle = Clamp01(throttle * (1.0f - filtered));
  }
  return std::max(brakeIn, filtered);
}

}  // namespace vorn
