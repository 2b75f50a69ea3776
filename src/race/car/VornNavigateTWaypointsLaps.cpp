// Laps and race end: the lap gate (inside the physics step), the lap events, the wrong-way check
// and the race status of the checkpoint and last-man-standing modes.

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/car/VornNavigateTWaypointsMath.h"
#include "race/car/VornRaceStandings.h"
#include "race/common/RaceState.h"
#include "race/track/VornManager.h"
#include "race/track/VornWPManager.h"

namespace vorn {

using navigation::RelativeTo;

namespace {

/// Below this car speed (the adapter's unit) the car's heading stands for its direction of travel.
constexpr float kStandingSpeed = 1.0f;
/// Velocity lengths up to this count as no motion (m/s).
constexpr float kNoMotion = 0.00001f;
/// The direction of travel is wrong when more than 120 degrees away from the track's: cos 120 degrees.
constexpr float kWrongWayCosine = -0.5f;

/// The navigator of the car in the standings at 0-based `index`, or nullptr.
const VornNavigateTWaypoints* NavigatorAt(const VornRaceStandings& standings, int index) {
  if (index < 0 || index >= static_cast<int>(standings.StandingsOrder().size())) {
    return nullptr;
  }
  const VornCarControllerAI* ai = standings.StandingsOrder()[static_cast<size_t>(index)].Get();
  return ai ? ai->NavigateTWaypoints.Get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- lap gate

void VornNavigateTWaypoints::CheckLapGate(int n) {
  const bool passed = RelativeWaypointPositionLaps.z > 0.0f;
  const bool withinGate = lapCounterWidth == 0.0f || std::fabs(RelativeWaypointPositionLaps.x) < lapCounterWidth;
  if (!passed || lastWrongWay || !withinGate) {
    return;
  }
  ++currentWaypointLaps;
  if (currentWaypointLaps <= n - 1) {
    return;
  }
  // Passed the last waypoint of the path: a lap.
  currentWaypointLaps = 0;
  SubTrackChoose();
  if (endedRace_) {
    return;
  }
  CloseLapTime();
  ++lap_;
  const engine::Vector3 centre = CarCentre();
  RelativeWaypointPositionPrevious = RelativeTo(waypoints, previousWaypoint, centre);
  RelativeWaypointPositionSideways = RelativeTo(waypoints, currentWaypointS, centre);
  RelativeWaypointPosition = RelativeTo(waypoints, currentWaypoint, CarOrigin());
  UpdatePositionOnTrack();
  TriggerLapEvent();
}

void VornNavigateTWaypoints::CloseLapTime() {
  if (VornCarControllerAI* ai = carControllerAI.Get()) {
    ai->CloseLap();
  }
}

void VornNavigateTWaypoints::TriggerLapEvent() {
  ForceStandingsUpdate();
  if (endedRace_) {
    return;
  }
  OnLapCompleted.Invoke();
  OnLapCompletedValue.Invoke(std::min(lap_, RaceState::Of(world()).totalLaps));
  if (lap_ > RaceState::Of(world()).totalLaps) {
    endedRace_ = true;
    OnRaceEnded.Invoke();
  }
}

// ---------------------------------------------------------------- wrong way

void VornNavigateTWaypoints::CheckWrongWay() {
  const engine::Transform* car = myTransform.Get();
  if (!car) {
    return;
  }
  engine::Vector3 direction = car->forward();
  if (const VornCarControllInput* input = carInputs.Get(); input && input->carSpeed > kStandingSpeed) {
    const engine::Rigidbody* body = input->Body();
    const engine::Vector3 velocity = body ? body->velocity() : car->TransformDirection(input->bodyVelocity);
    const float length = velocity.Magnitude();
    direction = length > kNoMotion ? velocity / length : engine::Vector3{};
  }
  if (OnWrongWay.Empty()) {
    return;
  }
  const engine::Transform* progress =
      navigation::WaypointAt(onPits ? VornWPManager::Track(world()).waypointsPits : waypoints, currentWaypointS);
  if (!progress) {
    return;
  }
  const bool wrongWay = engine::Vector3::Dot(progress->forward(), direction) < kWrongWayCosine;
  if (wrongWay != lastWrongWay) {
    lastWrongWay = wrongWay;
    OnWrongWay.Invoke(wrongWay);
  }
}

// ---------------------------------------------------------------- race status

void VornNavigateTWaypoints::EndRace() {
  endedRace_ = true;
  ForceStandingsUpdate();
  OnRaceEnded.Invoke();
}

void VornNavigateTWaypoints::CheckRaceStatus() {
  const VornManager* raceManager = manager.Get();
  VornCarControllerAI* ai = carControllerAI.Get();
  if (!raceManager || !ai) {
    return;
  }
  using Modes = VornManager::RaceModes;
  if (raceManager->raceModes == Modes::CheckPoints) {
    if (!HumanDriven() || endedRace_) {
      return;
    }
    if (!RaceState::Of(world()).canRace) {
      ai->checkPointTimeLeft = raceManager->checkPointStartTime;
      return;
    }
    ai->checkPointTimeLeft = ai->checkPointTimer - (Now() - ai->raceStartTime);
    if (ai->checkPointTimeLeft <= 0.0f) {
      ai->checkPointTimeLeft = 0.0f;
      EndRace();
    }
    return;
  }
  if (raceManager->raceModes != Modes::LastManStanding) {
    return;  // the lap count ends the race in the other modes
  }

  if (endedRace_) {
    ai->lastManStandingTimeLeft = 0.0f;
    if (VornCarControllInput* input = carInputs.Get()) {
      input->carPilot = false;  // the driver takes the eliminated car over
    }
    return;
  }
  if (!RaceState::Of(world()).canRace) {
    return;
  }
  const VornRaceStandings* standings = Standings();
  if (!standings) {
    return;
  }
  const int cars = static_cast<int>(standings->StandingsOrder().size());
  const int place = ai->racePosition;

  if (raceManager->lastManStandingIsByTime) {
    const float period = raceManager->lastManStandingCounterTime;
    const int periodsElapsed = period > 0.0f ? static_cast<int>(std::floor((Now() - ai->raceStartTime) / period)) : 0;
    if (HumanDriven()) {
      ai->lastManStandingTimeLeft -= world().time().fixedDeltaTime();
      if (ai->lastManStandingTimeLeft <= 0.0f) {
        ai->lastManStandingTimeLeft = period;
      }
    }
    const int survivors = cars - periodsElapsed;
    if (place > survivors || (place == 1 && survivors == 1)) {
      endedRace_ = true;
      ForceStandingsUpdate();
      engine::Log::Message(kLastManStandingFinished);
      OnRaceEnded.Invoke();
    }
    return;
  }

  // By laps: each car watches the car directly ahead of it.
  if (place >= 3) {
    const VornNavigateTWaypoints* ahead = NavigatorAt(*standings, place - 2);
    if (ahead && (place + ahead->Lap() - cars > 1 || ahead->EndedRace())) {
      EndRace();
    }
  } else if (place == 2) {
    const VornNavigateTWaypoints* leader = NavigatorAt(*standings, 0);
    const VornCarControllerAI* leaderDriver = standings->StandingsOrder().empty() ? nullptr : standings->StandingsOrder()[0].Get();
    if (leader && leaderDriver && 2 + leader->Lap() - cars > 0 && leaderDriver->endRace) {
      endedRace_ = true;
      ForceStandingsUpdate();
      engine::Log::Message(kLastManStandingFinished);
      OnRaceEnded.Invoke();
    }
  }
}

}  // namespace vorn
