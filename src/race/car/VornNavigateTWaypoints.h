#pragma once
// A car's navigator: one per car, beside its driver (VornCarControllerAI) and input adapter.
// It knows where the car is on the track's chain of waypoints and keeps the driver's steering
// target a look-ahead distance in front of the car; it counts laps, detects driving the wrong
// way, steers through the pit lane, follows the branch tracks (sub-tracks), handles the
// checkpoint and speed-trap gates, produces the standing value the statistics sort by, and
// raises the lap, pit and race-end events.
//
// Sections and where they live:
//   creation, reset, first frame, per-step and per-frame hooks  VornNavigateTWaypoints.cpp
//   waypoint following (main branch, speed table, target)       VornNavigateTWaypointsFollow.cpp
//   pit lane (pit branch, pit-to-main mapping)                   VornNavigateTWaypointsPits.cpp
//   lap gate, lap events, wrong way, race status                 VornNavigateTWaypointsLaps.cpp
//   gates entered (pits, sub-track entrances, checkpoints)       VornNavigateTWaypointsGates.cpp
//   standing value and waypoint distance                         VornNavigateTWaypointsStanding.cpp
//   sub-track choice and track switching                         VornNavigateTWaypointsSubTracks.cpp
//   debug lines                                                  VornNavigateTWaypointsDebug.cpp
//
// Terms: the target waypoint (currentWaypoint) is the steering target on the current path; the
// progress waypoint (currentWaypointS) is the first waypoint ahead of the car (a pit-lane index
// while onPits); the lap waypoint (currentWaypointLaps) is the one lap counting advances. A
// position "relative to" a waypoint is the position in that waypoint's own frame (z ahead along
// the driving direction, x to the right). The car origin is the car's transform position, the
// car centre the driver's centre object (GetCenter).
//
// Nothing here allocates per step: the path lists are copied into the navigator's own storage
// only when the car changes track, reusing their capacity.

#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"
#include "race/common/RaceSetupEnums.h"

namespace engine {
class Collider;
class ComponentRegistry;
class LineRenderer;
}  // namespace engine

namespace vorn {

class VornCarControllerAI;
class VornCarControllInput;
class VornCheckPoints;
class VornManager;
class VornRaceStandings;
class VornStatsGUI;
class VornWPManager;
struct VornSubTrackData;

class VornNavigateTWaypoints : public engine::Component {
 public:
  using WaypointList = std::vector<engine::Handle<engine::Transform>>;
  using NoParameterDelegate = engine::Event<>;
  using BoolParameterDelegate = engine::Event<bool>;
  using IntParameterDelegate = engine::Event<int>;

  /// Log line of a car eliminated in last man standing.
  static constexpr std::string_view kLastManStandingFinished = "race finished, add finish ui here";

  static void Register(engine::ComponentRegistry& registry);

  // ---- life cycle ----
  void OnCreate() override;
  /// First frame: the nearest waypoints, then the first sub-track choice.
  void OnStart() override;
  /// Every physics step: NavigateToWaypoints, CheckWrongWay, CheckRaceStatus.
  void OnFixedStep() override;
  /// Every frame: the standing value (and the step sequence while the game is paused).
  void OnFrame() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnDestroy() override;

  // ---- operations ----
  /// Full reset before a (re)start: lap 1 on the main track; EndedRace, GoPits, the speed-table
  /// window and debugMode keep their values.
  void Initialize();
  /// The nearest main-track waypoint becomes target, progress and speed-table start.
  void GetNearestWaypoints();
  /// One physics step of waypoint following (pit branch or main branch).
  void NavigateToWaypoints();
  /// The car was put back at waypoint `index` of the current path: progress, previous and target
  /// waypoints, the limits beside the car and the speed-table window start there at once (they
  /// otherwise move one waypoint a step, and a car put back further along would be checked
  /// against the limits of the spot it left). The lap waypoint catches up as it passes.
  void PutBackAt(int index);
  /// Raises OnWrongWay when the car's direction of travel turns against the track or back.
  void CheckWrongWay();
  /// Race end by checkpoint time-out or last-man-standing elimination, by race mode.
  void CheckRaceStatus();
  /// Standings update; unless the race has ended, the lap events and, past the last lap, the race end.
  void TriggerLapEvent();
  /// The per-frame update: the step sequence once when the game is paused, then the standing value.
  void UpdatePositionOnTrack();
  /// Writes the driver's myDistance and, unless the race has ended, its standing value.
  void GetCarPositionOnTrack();
  /// Path distance (m) from the progress waypoint to main-track waypoint `index`, through the
  /// start/finish line when the index lies behind.
  float GetWaypointDistance(int index) const;
  /// The branch the car enters next from the path it drives now (the last of nextTrackPath, when
  /// it leaves the current track and is open), or nullptr; the driver brakes along it ahead.
  const VornSubTrackData* PendingBranch() const;
  /// Chooses the branch to take next (nextTrack) by subTrackChoosedMode.
  void SubTrackChoose();
  /// Turns nextTrack into pending branches: the chosen branch, then each parent it leaves from.
  void AddNextTrackToPath();
  /// Swaps the current path to track `trackToNumber` (0 the main track); wpNumber -1 derives the
  /// waypoint. False when the sub-track is closed (pending branches are forgotten) or unknown.
  bool SwitchTrack(int trackToNumber, bool returningFromSubtrack, int wpNumber);
  /// Forgets that the lap of the current pit visit was counted.
  void InitPitsStop() { countedLapOnPits = false; }

  // ---- properties ----
  /// The car is heading into or through the pit lane.
  bool GoPits() const { return goPits_; }
  void SetGoPits(bool value) { goPits_ = value; }
  /// The race is over for this car.
  bool EndedRace() const { return endedRace_; }
  void SetEndedRace(bool value) { endedRace_ = value; }
  /// Lap being driven, from 1 (a car that completed N laps drives lap N + 1).
  int Lap() const { return lap_; }
  void SetLap(int value) { lap_ = value; }
  /// The target marker the driver places (may be missing).
  engine::Transform* CurrentWaypointTransform() const { return currentWaypointTransform.Get(); }

  // ======== fields, in declaration order ========
  /// Progress is tracked along the pit-lane list.
  bool onPits = false;
  /// The lap of the current pit visit has already been counted.
  bool countedLapOnPits = false;
  /// Draw debug lines each step.
  bool debugMode = false;
  /// Target waypoint: the steering target on the current path.
  int currentWaypoint = 0;
  /// Right/left limit waypoint matching currentWaypoint.
  int currentWaypointRight = 0;
  int currentWaypointLeft = 0;
  /// Right/left limit waypoint matching currentWaypointS.
  int currentWaypointRightOnCar = 0;
  int currentWaypointLeftOnCar = 0;
  /// Progress waypoint: the first waypoint ahead of the car (a pit-lane index while onPits).
  int currentWaypointS = 0;
  /// Lap waypoint: lap counting advances it.
  int currentWaypointLaps = 0;
  /// The nearest waypoint found on the first frame (not read by the navigator).
  int currentWaypointB = 0;
  /// Steering target on the pit lane (pit-lane index).
  int currentWaypointPit = 0;
  /// Waypoint just behind the car.
  int previousWaypoint = 0;
  /// The previous target waypoint.
  int previousWaypointSteer = 0;
  /// Window [lastWaypointsForSpeed, currentWaypointsForSpeed) of the driver's max-speed table still to fill.
  int currentWaypointsForSpeed = 0;
  int lastWaypointsForSpeed = 0;
  /// Track now driven: 0 the main track, k sub-track k.
  int currentTrack = 0;
  /// Track chosen for the next branch; 0 stays on the main track.
  int nextTrack = 0;
  /// How branches are chosen.
  SubTrackChooseModes subTrackChoosedMode = SubTrackChooseModes::Fastest;
  /// Reset by Initialize; not otherwise used (s).
  float waypointTimer = 0.0f;
  /// Lateral distance from the target waypoint to its left/right limit waypoint (m).
  float clampOffsetL = 0.0f;
  float clampOffsetR = 0.0f;
  /// Half-width of the lap-counting gate (m); 0 disables the width test.
  float lapCounterWidth = 50.0f;
  /// Car centre relative to previousWaypoint (m).
  engine::Vector3 RelativeWaypointPositionPrevious;
  /// Car origin relative to the target waypoint (the pit target while pitting) (m).
  engine::Vector3 RelativeWaypointPosition;
  /// Car origin relative to the target's right/left limit waypoint (m).
  engine::Vector3 RelativeWaypointPositionRight;
  engine::Vector3 RelativeWaypointPositionLeft;
  /// Car centre relative to the progress waypoint's right/left limit waypoint (m).
  engine::Vector3 RelativeWaypointPositionRightOnCar;
  engine::Vector3 RelativeWaypointPositionLeftOnCar;
  /// Car relative to the progress waypoint (m).
  engine::Vector3 RelativeWaypointPositionSideways;
  /// Car centre relative to the lap waypoint (m).
  engine::Vector3 RelativeWaypointPositionLaps;
  /// Target marker relative to the target's right/left limit waypoint (m); after each step x <= 0
  /// (right) and x >= 0 (left).
  engine::Vector3 relativeRWPosition;
  engine::Vector3 relativeLWPosition;
  /// Limit-index maps of the current path.
  std::vector<int> managerCurrentWaypointLeft;
  std::vector<int> managerCurrentWaypointRight;
  /// Per-waypoint data of the current path: distance from its start (m), curve radius (m),
  /// crest radius (m), bank (degrees).
  std::vector<float> SegmentDistanceFromStart;
  std::vector<float> radius;
  std::vector<float> radiusHill;
  std::vector<float> bankedAngle;
  /// The bank (degrees) the driver counts on at each waypoint of the current path: its share of
  /// the bank into the turn, the least of it around the waypoint (see RoadBank.h).
  std::vector<float> usableBank;
  /// How sharply the bank changes its rate at each waypoint (rad per metre; see RoadBank.h).
  std::vector<float> bankTwist;
  /// Pending sub-track numbers, last element taken first.
  std::vector<int> nextTrackPath;
  /// Centre line and limits of the current path.
  WaypointList waypoints;
  WaypointList waypointsRight;
  WaypointList waypointsLeft;
  /// The stats overlay (not used by the navigator).
  engine::Handle<VornStatsGUI> guiscript;

  // ---- events ----
  /// The wrong-way state changed (true: now wrong way).
  BoolParameterDelegate OnWrongWay;
  /// Pit speed limit on (true) or off, at the pit entrance and exit gates.
  BoolParameterDelegate OnOverrideMaxSpeed;
  /// The car entered the pit lane.
  NoParameterDelegate OnEnterPits;
  /// The car passed the pit exit gate.
  NoParameterDelegate OnExitPits;
  /// A lap was counted.
  NoParameterDelegate OnLapCompleted;
  /// Right after OnLapCompleted, with the lap now driven (never above the race's laps).
  IntParameterDelegate OnLapCompletedValue;
  /// A human-driven car touched its own pit box.
  NoParameterDelegate OnPitsStop;
  /// Once, when the race ends for this car.
  NoParameterDelegate OnRaceEnded;

  /// Last wrong-way state reported.
  bool lastWrongWay = false;
  /// The target marker (the driver places it).
  engine::Handle<engine::Transform> currentWaypointTransform;
  /// The car's own transform.
  engine::Handle<engine::Transform> myTransform;
  /// The car's driver.
  engine::Handle<VornCarControllerAI> carControllerAI;
  /// The car's input adapter (carPilot true: a human drives).
  engine::Handle<VornCarControllInput> carInputs;
  /// The race manager.
  engine::Handle<VornManager> manager;

 private:
  // ---- creation and binding (VornNavigateTWaypoints.cpp) ----
  void CreationStep();
  void CreateMarker();
  /// Copies a track's lists into the current path and sizes the driver's speed table.
  void BindPath(const WaypointList& centre, const WaypointList& right, const WaypointList& left,
                const std::vector<int>& leftMap, const std::vector<int>& rightMap, const std::vector<float>& distances,
                const std::vector<float>& radii, const std::vector<float>& crestRadii, const std::vector<float>& banks,
                bool closed);
  void BindMainTrackFromManager(const VornWPManager& waypointManager);
  void BindMainTrackClassWide();
  void BindSubTrack(const VornSubTrackData& subTrack);
  /// The banks into the turn while usableBank is filled.
  std::vector<float> bankScratch_;
  /// The physics-step sequence: navigation, wrong way, race status.
  void RunStepSequence();

  // ---- shared lookups ----
  VornWPManager* WaypointManager() const;
  VornRaceStandings* Standings() const;
  /// Sub-track number k (k >= 1), or nullptr when there is none.
  const VornSubTrackData* SubTrack(int number) const;
  int SubTrackCount() const;
  bool IsClosedTrack() const;
  /// A human drives the car (the adapter's carPilot).
  bool HumanDriven() const;
  /// The car can be steered by the navigator's output (a drivetrain or external physics).
  bool CanBeDriven() const;
  bool HasDrivetrain() const;
  /// The race is in pit-lane following: GoPits, target at the pit entrance, on the main track.
  bool PitBranchActive() const;
  engine::Vector3 CarOrigin() const;
  engine::Vector3 CarCentre() const;
  engine::Vector3 MarkerPosition() const;
  void ForceStandingsUpdate() const;
  /// The race clock (s): the game time now.
  float Now() const;

  // ---- waypoint following (Follow.cpp) ----
  void NavigateMainBranch();
  void FillSpeedWindow(int n);
  void FillSpeed(int index);
  void StepProgress(int n);
  void AdvanceTarget(int n);
  void RetreatTarget(int n);
  void RefreshTarget();
  void RefreshOnCarLimits();

  // ---- pit lane (Pits.cpp) ----
  void NavigatePitBranch();
  void LeavePitLane();
  /// Sub-track choice and, on a lane across the start/finish line, the lap counted in the lane.
  void CountLapInPitLane();
  /// Main-track progress and previous waypoints for the current pit progress; `pitIndexUsed`
  /// is the pit index the progress result came from.
  void MapPitToMain(int& progress, int& previous, int& pitIndexUsed) const;
  int PitLineCrossingIndex() const;

  // ---- laps and race status (Laps.cpp) ----
  void CheckLapGate(int n);
  /// Closes the lap time and adds it to the total and the fastest lap.
  void CloseLapTime();
  void EndRace();

  // ---- gates (Gates.cpp) ----
  void HandlePitGates(engine::Collider& other);
  void EnterPitLane();
  void ExitPitLaneThroughGate();
  void HandleSubTrackEntrance(engine::Collider& other);
  void HandleCheckPoint(engine::Collider& other, bool speedTrap);

  // ---- sub-tracks (SubTracks.cpp) ----
  int ChooseRandomly();
  int ChooseFastest() const;
  int ChooseShortest() const;
  int ChooseFastestAndShortest() const;
  void SetAllIndices(int waypoint);

  // ---- debug lines (Debug.cpp) ----
  void DrawDebugLines();
  void HideDebugLines();

  bool goPits_ = false;
  bool endedRace_ = false;
  int lap_ = 0;
  /// Guards the paused-game step sequence against running inside a step (lap counting calls
  /// the per-frame update from within the step).
  bool inStepSequence_ = false;
  engine::Handle<engine::LineRenderer> debugLines_[4];
};

}  // namespace vorn
