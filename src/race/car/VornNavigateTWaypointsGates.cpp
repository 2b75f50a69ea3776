// Gates the car's collider enters: the pit entrance and exit, the car's own pit box, sub-track
// entrances (human-driven cars), and the checkpoint and speed-trap gates, which count only when
// passed in order.

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/car/VornNavigateTWaypointsMath.h"
#include "race/car/VornRaceStandings.h"
#include "race/common/RaceState.h"
#include "race/common/VornUtility.h"
#include "race/track/VornCheckPoints.h"
#include "race/track/VornManager.h"
#include "race/track/VornSubTrackData.h"
#include "race/track/VornWPManager.h"

namespace vorn {

using navigation::MapAt;

namespace {

// Turns trigger contacts into changes of the car's navigation state and race counters. The physics
// callback hands a collider to the pit code first and then, depending on driver, steering aid and
// race mode, to the sub-track and checkpoint code; each recognises its gates by tag or name and
// ignores other colliders. Entering the pits moves the waypoint indices onto the pit-lane list,
// and leaving moves them back to the main track. onPits, goPits_ and countedLapOnPits are shared
// with the pit branch of the waypoint following, so they must change together with those indices.
constexpr std::string_view kPitEntranceTag = "PitEntrance";
constexpr std::string_view kPitExitTag = "PitExit";
constexpr std::string_view kSubTrackEntranceName = "myEntrance";
constexpr std::string_view kCheckPointName = "CheckPoint";
/// A sub-track's number follows this many characters of its object's name ("SubTrack_").
constexpr size_t kSubTrackNamePrefixLength = 9;
/// The pit entrance is taken only with the lap waypoint this close behind the progress waypoint.
constexpr int kPitEntranceWaypointWindow = 10;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

void VornNavigateTWaypoints::OnTriggerEnter(engine::Collider& other) {
  const VornManager* raceManager = manager.Get();
  const VornCarControllerAI* ai = carControllerAI.Get();
  if (!raceManager || !ai) {
    return;
  }
  // Pit gates come before the filter below, so they also work for cars without a human driver and
  // with the steering aid on.
  HandlePitGates(other);

  const bool speedTrapMode = raceManager->raceModes == VornManager::RaceModes::SpeedTrap;
  // A car without a human driver gets past this only in speed-trap mode; with autoSteering on, no
  // car does.
  if ((!HumanDriven() && !speedTrapMode) || ai->autoSteering) {
    return;
  }
  if (HumanDriven()) {
    HandleSubTrackEntrance(other);
  }
  if (raceManager->raceModes == VornManager::RaceModes::CheckPoints) {
    HandleCheckPoint(other, false);
  } else if (speedTrapMode) {
    HandleCheckPoint(other, true);
  }
}

// ---------------------------------------------------------------- pits

void VornNavigateTWaypoints::HandlePitGates(engine::Collider& other) {
  const VornWPManager* waypointManager = WaypointManager();
  if (!waypointManager || !waypointManager->pitsActive) {
    return;
  }
  const engine::GameObject& gate = other.gameObject();
  VornCarControllerAI& ai = *carControllerAI;
  VornCarControllInput* input = carInputs.Get();
  if (HasDrivetrain()) {
    // On the final lap, or without a human driver, the branches further down raise the pit events
    // but leave the waypoint indices alone.
    if (lap_ != RaceState::Of(world()).totalLaps && HumanDriven()) {
      // With progress waypoint 57, a lap waypoint of 52 is close (5 apart) and one of 47 is not
      // (10 apart). Automatic steering skips this test, but not the wrong-way one.
      const bool lapWaypointClose = std::abs(currentWaypointLaps - currentWaypointS) < kPitEntranceWaypointWindow;
      if (gate.CompareTag(kPitEntranceTag) && !lastWrongWay && (lapWaypointClose || ai.autoSteering)) {
        EnterPitLane();
      } else if (gate.CompareTag(kPitExitTag) && goPits_ && onPits) {
        ExitPitLaneThroughGate();
      }
    } else if (gate.CompareTag(kPitEntranceTag)) {
      OnOverrideMaxSpeed.Invoke(true);
      OnEnterPits.Invoke();
      countedLapOnPits = false;
    } else if (gate.CompareTag(kPitExitTag)) {
      if (ai.pitsAutopilot && input) {
        input->carPilot = true;  // control back to the human
      }
      OnOverrideMaxSpeed.Invoke(false);
      OnExitPits.Invoke();
    }
  }

  // Pit stop: a human driving without the aids touches the box of its own pit.
  if (HumanDriven() && !ai.autoSteering && !ai.autoThrottle) {
    // An out-of-range MyPit gives no box and so no stop. The match is by object name, so pit
    // waypoints need distinct names.
    const engine::Transform* box = navigation::WaypointAt(VornWPManager::Track(world()).waypointsPits, ai.MyPit);
    if (box && box->gameObject().name() == gate.name()) {
      OnPitsStop.Invoke();
    }
  }
}

void VornNavigateTWaypoints::EnterPitLane() {
  VornCarControllerAI& ai = *carControllerAI;
  const VornWPManager::WaypointList& pits = VornWPManager::Track(world()).waypointsPits;
  // Cleared on entry so that this visit can count its own lap; the flag then keeps the line
  // crossing and the lane exit from both counting it.
  countedLapOnPits = false;
  if (ai.pitsAutopilot) {
    carInputs->carPilot = false;  // the driver steers down the lane
  }
  OnOverrideMaxSpeed.Invoke(true);
  const int nearest = VornUtility::GetNearestWayppoint(pits, *myTransform);
  // From here the progress index refers to the pit-lane list, which is why onPits is set along
  // with it. The lap waypoint keeps its main-track value until the car leaves the lane.
  currentWaypointS = nearest;
  onPits = true;
  currentWaypoint = VornWPManager::Track(world()).pitEntrance;
  goPits_ = true;
  // Steers two waypoints ahead of the nearest one, if the lane is long enough: with 10 pit
  // waypoints, nearest 7 gives 9, while nearest 8 stays at 8.
  currentWaypointPit = nearest + 2 < static_cast<int>(pits.size()) ? nearest + 2 : nearest;
  if (const engine::Transform* box = navigation::WaypointAt(pits, ai.MyPit)) {
    if (auto* boxCollider = box->gameObject().GetComponent<engine::BoxCollider>()) {
      boxCollider->center = {WaypointManager()->pitoffset1, ai.CarHeight, 0.0f};
    }
  }
  OnEnterPits.Invoke();
}

void VornNavigateTWaypoints::ExitPitLaneThroughGate() {
  VornCarControllerAI& ai = *carControllerAI;
  OnOverrideMaxSpeed.Invoke(false);
  // With either aid on, the pit state stays set here, and LeavePitLane puts the car back on the
  // main track once its target passes the lane's last waypoint.
  if (!ai.autoSteering && !ai.autoThrottle) {
    const int exit = VornWPManager::Track(world()).pitExit;
    goPits_ = false;
    onPits = false;
    // The lap waypoint moves to the exit too; left near the entrance, it could still run over the
    // line and count the lap again.
    currentWaypoint = currentWaypointS = currentWaypointLaps = exit;
    currentWaypointLeft = currentWaypointLeftOnCar = MapAt(managerCurrentWaypointLeft, exit);
    currentWaypointRight = currentWaypointRightOnCar = MapAt(managerCurrentWaypointRight, exit);
    // An exit index below the entrance index, such as 5 against 90, means the lane crosses the
    // start/finish line. The lap is added only if the pit branch has not already counted it at the
    // crossing.
    if (VornWPManager::Track(world()).pitExit < VornWPManager::Track(world()).pitEntrance && !countedLapOnPits) {
      countedLapOnPits = true;
      ++lap_;
      ForceStandingsUpdate();
      OnLapCompleted.Invoke();
      OnLapCompletedValue.Invoke(lap_);
    }
  }
  ai.alreadyPit = false;
  OnExitPits.Invoke();
}

// ---------------------------------------------------------------- sub-track entrances

void VornNavigateTWaypoints::HandleSubTrackEntrance(engine::Collider& other) {
  const engine::GameObject& gate = other.gameObject();
  if (!Contains(gate.name(), kSubTrackEntranceName)) {
    return;
  }
  const engine::Transform* parent = gate.transform().parent();
  const std::string_view parentName = parent ? std::string_view(parent->gameObject().name()) : std::string_view{};
  int number = -1;
  // "SubTrack_2" leaves "2" and gives 2. A missing parent or a bare "SubTrack_" leaves no digits,
  // and number stays -1.
  if (parentName.size() > kSubTrackNamePrefixLength) {
    const std::string_view digits = parentName.substr(kSubTrackNamePrefixLength);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole rest must be a number: "SubTrack_2b" parses as 2 but stops early, so it is
    // rejected.
    if (error != std::errc{} || end != digits.data() + digits.size()) {
      number = -1;
    }
  }
  const VornSubTrackData* subTrack = SubTrack(number);
  if (!subTrack) {
    engine::Log::Error("The sub-track entrance \"" + gate.name() + "\" sits under \"" + std::string(parentName) +
                       "\", which does not name a sub-track of the race manager; the entrance is ignored.");
    return;
  }
  if (number != currentTrack) {
    SwitchTrack(number, false, subTrack->myEntranceWP);
  }
}

// ---------------------------------------------------------------- checkpoints and speed traps

void VornNavigateTWaypoints::HandleCheckPoint(engine::Collider& other, bool speedTrap) {
  const engine::GameObject& gate = other.gameObject();
  if (!Contains(gate.name(), kCheckPointName) || endedRace_) {
    return;
  }
  const VornCheckPoints* checkPoint = gate.GetComponent<VornCheckPoints>();
  if (!checkPoint) {
    engine::Log::Error("The gate \"" + gate.name() + "\" is named as a checkpoint but has no VornCheckPoints; it is ignored.");
    return;
  }
  VornCarControllerAI& ai = *carControllerAI;
  // A missed gate holds up the later ones: while gate 2 is due, gate 3 does nothing.
  if (ai.currentCheckPoint != checkPoint->myCheckPointNumber) {
    return;  // out of order
  }
  ++ai.currentCheckPoint;
  if (speedTrap) {
    ai.speedTrapPoints += ai.GetCarSpeed();
  } else {
    // CheckRaceStatus subtracts the elapsed race time from this total, so a timer of 60 raised by
    // 15 leaves 25 after 50 seconds.
    ai.checkPointTimer += checkPoint->checkPointExtraTime;
  }
  const VornWPManager* waypointManager = WaypointManager();
  // With four checkpoints, passing number 3 makes the counter 4, which wraps to 0 for the next
  // lap. The counter is not wrapped here while currentTrack is not 0.
  if (currentTrack == 0 && waypointManager &&
      ai.currentCheckPoint >= static_cast<int>(waypointManager->checkPoints.size())) {
    ai.currentCheckPoint = 0;
  }
}

}  // namespace vorn
