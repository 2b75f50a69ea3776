#pragma once
// A car's driver: one per car (and per obstacle). It carries the car's role in the race, the
// settings the set-up copies in, the tuning values drawn for its skill level, the race state
// (position, lap and race clocks, flags) and the links to the car's input adapter, drivetrain
// and navigator. The set-up operations, lap timer, time texts, respawn placement and the
// reactions to the navigator's pit and race-end events live here; the per-step control that
// turns the navigator's state into throttle, brake and steering is split by concern:
//
//   set-up, lap timer, queries, cornering limit, reactions     VornCarControllerAI.cpp
//   control step, target speed, braking, gears, steering,
//   friction refresh, difficulty adjustment, pit decision      VornCarControllerAIDriving.cpp
//   opponents: geometry, selection, overtaking, side offsets,
//   opponent brake filter, nearby-car index                    VornCarControllerAIOpponents.cpp
//   VornObstacle avoidance and the obstacle brake filter        VornCarControllerAIObstacles.cpp
//   respawn timing and placement, stuck detection, reversing   VornCarControllerAIRecovery.cpp
//   police patrol and chase trail                              VornCarControllerAIPolice.cpp
//
// Speeds are m/s, distances metres, times seconds of game time unless a field says otherwise.
// Nothing in the control step allocates: per-opponent tables are sized when the opponent list
// changes (UpdateOppQuantity) and the nearby-car and chase-trail buffers have fixed capacity.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/WorldService.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

namespace engine {
class ComponentRegistry;
class Rigidbody;
}

namespace vorn {

class VornCarControllInput;
class VornDrivetrain;
class VornLevelLoadVariables;
class VornNavigateTWaypoints;
class VornObstacle;
struct VornPlayerSettings;
struct VornSubTrackData;

class VornCarControllerAI : public engine::Component {
 public:
  using OpponentList = std::vector<engine::Handle<VornCarControllerAI>>;

  static void Register(engine::ComponentRegistry& registry);

  void OnCreate() override;
  void OnEnable() override;
  /// A car placed without an opponent list takes every other car of the race manager's list.
  void OnStart() override;
  void OnDisable() override;
  /// The control step (after the navigator's step in the same physics step).
  void OnFixedStep() override;
  /// Counts contacts with other cars.
  void OnCollisionEnter(const engine::Collision& collision) override;

  // ---- set-up operations ----
  /// copMode = isCop; the police tuning comes from the level-load settings.
  void SetCopSettings(bool isCop);
  /// With a rolling start: moving forward at the record's initial speed, capped by speedOverride.
  void SetRollingStartSettings();
  /// The respawn, damage, fuel and nitro settings of a player's car from the level-load settings.
  void SetGeneralSettings();
  /// The driver's name and aids of a human player.
  void SetPlayerSettings(const VornPlayerSettings& settings);
  /// A car added late times its race from the common start.
  void SetStartTime(float raceStart);
  /// Back to the state before the start (restart without new cars): race state, clocks, flags,
  /// commands and control state cleared; settings and tuning kept.
  void ResetRaceState();
  /// Re-reads the size of OpponentsVar: the per-opponent tables get one entry per opponent.
  void UpdateOppQuantity();

  // ---- lap timer and time texts ----
  /// Starts timing a lap now; returns the start time.
  float TimerStart();
  /// EllapsedTime = now - startTime (the lap just finished, when called at the lap gate).
  void UpdateEllapsedTime();
  /// The car crossed the lap gate: the lap just driven is timed (EllapsedTime), added to totalTime
  /// and kept as fastestLapTime when it is the fastest, and the next lap's clock starts.
  void CloseLap();
  /// The current lap: EllapsedTime once the race ended, else now - startTime.
  std::string GetCurrentLapTimeString() const;
  /// The race so far: totalTime once the race ended, else now - raceStartTime.
  std::string GetCurrentTotalRaceTimeString() const;
  std::string GetTotalTimeString() const;
  /// The fastest lap ("00:00:00" while no lap was completed).
  std::string GetBestLapTimeString() const;

  // ---- queries ----
  /// Name of the car's root object.
  std::string GetCarName() const;
  /// World position of the car's centre object (the car's own position without one).
  engine::Vector3 GetCenter() const;
  /// Length of the car (m).
  float GetCarDepth() const { return CarDepth; }
  /// Speed of the car's physics body (m/s); 0 without a body.
  float GetCarSpeed() const;
  /// Look-ahead distance for steering (m): LookAheadConst + speed x LOOKAHEAD_FACTOR x r, with r the
  /// speed over the adapter's top speed kept within [0.1, 1].
  float GetLookahead() const;
  /// Cornering speed limit at waypoint `index` (m/s): a crest's where it has one, else the corner's and
  /// a dip's, the lower; the largest float outside the list or on a straight.
  float GetMaxSpeed(int index, const std::vector<float>& radii, const std::vector<engine::Handle<engine::Transform>>& waypoints,
                    const std::vector<float>& bankedAngles) const;
  float GetMaxSpeed(int index, const std::vector<float>& radii,
                    const std::vector<engine::Handle<engine::Transform>>& waypoints) const;
  /// The corner's limit (m/s) at a radius (m, infinite on a straight), a bank into the turn
  /// (degrees) and a crest radius (m, infinite without a crest), with the driver's grip.
  float CornerSpeed(float radius, float bankIntoTurn, float crestRadius) const;
  /// Recommended speed at waypoint `index` of the car's current path (m/s): the entry of the driver's
  /// speed table (maxSpeed); the largest float outside it.
  float GetMaxSpeedEspec(int index) const;
  /// The navigator's progress waypoint (the first waypoint ahead of the car); 0 without a navigator.
  int CurrentWaypointS() const;

  // ---- control step (Driving.cpp) ----
  /// One physics step of driving: aids, track limits, look-ahead, friction, g-force, respawn
  /// timing, drift angle, then (for cars the driver controls) the core of the step.
  void ControlStep();
  /// Refreshes kFriction and tireBrakeForce from the drivetrain's tyres (built-in drivetrain).
  void GetFriction();
  /// Moves throttle towards inputTorque: up by dt / 0.2 (dt / 1 in the pit lane), down by dt / 0.01.
  void SmoothThrottle(float dt, bool pitLane);
  /// Highest throttle (0..1) the driven wheels put down without spinning (eases while they spin).
  float TractionThrottleShare();
  /// Highest throttle (0..1) the corner under the car leaves grip for (friction circle).
  float CorneringThrottleShare() const;
  /// Share of the cornering limit the car uses in the bend under it (0 on a straight): the square
  /// of its speed over the bend's limit.
  float TurningShare() const;
  /// The throttle (0..1) left beside a brake (0..1) for a corner ahead: eased by the brake's share
  /// on a straight, off once the brake is on in a bend the car takes near its limit.
  float ThrottleBesideBrake(float brakeNow) const;
  /// Wanted throttle (0..1) from the target speed at the progress waypoint.
  float GetAccel();
  /// Target speed (m/s) at the progress waypoint before the police limit.
  float GetTargetSpeed();
  /// Brake (0..1) for the corners ahead on the main track or a sub-track.
  float GetBrakeOnTrack();
  /// Brake (0..1) the corners ahead on the current path need at `speed` (m/s): the largest
  /// deceleration from the speed to a waypoint's limit over the distance to it, in shares of the
  /// tyres' braking.
  float BrakeToMakeCorners(float speed) const;
  /// Road (m) a car at `speed` (m/s) plans to brake over to lose `speedSqrDrop` (m²/s²) at
  /// `deceleration` (m/s²): its reaction distance and the braking run, scaled by AggressivenessOnBrake.
  float PlannedBrakingDistance(float speed, float speedSqrDrop, float deceleration) const;
  /// Brake (0..1) for the corners of a branch whose first waypoint lies `toEntry` m ahead.
  float BrakeAlongBranch(const VornSubTrackData& branch, float toEntry, float speed, float brakingDistance, float cap);
  /// Brake (0..1) on the pit lane: the pit-lane limit of the next pit waypoints.
  float GetBrakeOnPits();
  /// Speed limit (m/s) on the pit lane at the next pit waypoint.
  float GetPitLaneSpeedLimit() const;
  /// Hands steering, throttle and brake to the input adapter (a human's car only what its aids
  /// hand over) and, for computer-driven cars, fires nitro at full throttle unless leading.
  void HandOverCommands();
  /// The difficulty adjustment against the human player's car.
  void DoDac();
  /// Sets the navigator's GoPits when fuel or tyres run low (not on the last lap).
  void CheckPitDecision();
  /// How far the car oversteers (0..1): 0 while the rear tyres slide no more than at their best
  /// grip or than the front ones, 1 once they are well past it.
  float OversteerShare() const;
  /// The steering (-1..1) kept within the slip angle of the front tyres' best grip.
  float LimitFrontSlip(float wanted) const;
  /// Steering result r for target T and previous point P (see steer law), moving the target marker.
  float Steer(engine::Vector3 target, engine::Vector3 previous, const engine::Transform& offsetFrame, bool nearBox);

  // ---- opponents (Opponents.cpp) ----
  /// Refreshes the nearby opponents' geometry and picks the nearest car in front, the nearest
  /// alongside and the car to overtake (indices into OpponentsVar, -1 for none).
  void GetOpponentsAvoidance(int& front, int& side, int& overtake);
  /// The per-opponent flags and values of OpponentsVar[i] seen from this car.
  void CheckOpponentState(int i);
  /// Brake raised so that the car in front on a collision course is not hit.
  float CollisionPreventBrakeFilter(float brakeIn, int front, int overtake);
  /// Lateral offsets for overtaking and side avoidance, from the chosen opponents.
  void OpponentOvertake(int overtake);
  void SteerFilterSCollition(int front);
  void SteerSideFilter(int side);
  /// Keeps the steering offsets inside the track limits.
  void GetSteerCorrection();
  /// The avoidance offset (m, + right) the steering shifts its target by.
  float AvoidanceOffset() const;

  // ---- obstacles (Obstacles.cpp) ----
  /// Finds the VornObstacle objects ahead and sets the obstacle offset and distance.
  void ProcessObstacleAvoidance();
  /// Brake raised for an obstacle in the car's path.
  float GetObstacleCollisionPrevent(float brakeIn);

  // ---- recovery (Recovery.cpp) ----
  /// Off the road: the lateral offset (m, + right, from the centre line at `targetFrame`) that
  /// brings the car back at no more than kRejoinAngle to the road (as the corner asks in a tight
  /// one), to `planned` once it is on;
  /// while a car is coming on the road behind, the car keeps to the side (rejoinWaiting()).
  float RejoinOffset(const engine::Transform& targetFrame, float planned);
  /// A car off the road holds back for a car coming along the road behind it.
  bool rejoinWaiting() const { return rejoinWaiting_; }
  /// How far the car oversteers now (0..1, see OversteerShare).
  float oversteerCatch() const { return oversteerCatch_; }
  /// Respawn timer; puts a rolled-over (or, with alwaysRespawn, stopped) car back.
  void UpdateRespawnTimer(float dt);
  /// Puts the car back on the track, clear of other cars (see FlipCar), and counts the respawn.
  void CheckFlipCar();
  /// CheckFlipCar, then OnRespawn: every put-back of a racing car (rolled over, stopped, stuck
  /// again at the same spot, or far outside the track limits) goes through here.
  void PutBack();
  /// Stuck detection and the reversing manoeuvre.
  void CheckStuck(float dt);
  void UnstuckCar(float dt);
  /// Angle (degrees) from the car's nose to the road's direction where it is, positive when the
  /// road runs to the right of it.
  float HeadingOffRoad() const;

  // ---- police (Police.cpp) ----
  /// Chooses, keeps or drops the chase target; records its trail.
  void UpdatePolice();
  /// Steering result along the chase trail.
  float SteerAlongChaseTrail();

  // ---- placement ----
  /// Puts the car back on the track: on the nearest main-track waypoint facing the driving
  /// direction (respawnAtWP), moved forward along the track while another car stands there;
  /// else upright where it is; raised by respawnHeight, at rest.
  void FlipCar();
  /// Stores the standing value (smaller is further ahead).
  void SetPosition(float standing) { Position = standing; }
  /// Places the wheel-centre object between the given front wheels (created when missing).
  void SetVornWheelsCenter(const std::vector<engine::Transform*>& frontWheels);
  void ResetOvertakeOffsets();

  // ---- reactions to the navigator ----
  void OnRaceEnded();
  /// Pit-lane speed limit on or off.
  void OnOverrideMaxSpeed(bool on);
  /// Stops in the pit box for pitStopTime seconds, refuelling and changing tyres.
  void OnPitsStop();

  /// True when the car's physics is not the built-in drivetrain.
  bool isExternalCarPhysics() const;

  // ======== role ========
  bool IsPlayer = false;
  int playerNumber = 0;
  int myGridPosition = 0;
  int pitNumber = 0;
  std::string driverName;
  std::string carNumber;
  bool isNetworkCar = false;
  bool copMode = false;
  bool rollingStart = false;
  /// Speed cap while > 0 (m/s), e.g. behind a rolling start.
  float speedOverride = 0.0f;

  // ======== set-up copies ========
  bool respawn = true;
  bool respawnAtWP = true;
  bool alwaysRespawn = false;
  bool threeWideStyle = false;
  bool overrideNitroInput = false;
  bool pitsAutopilot = false;
  bool autoSteering = false;
  bool autoThrottle = false;
  bool autoBrake = false;
  bool enableDAC = false;
  /// Respawn time (s) and unstuck time (s).
  float resetTime = 3.0f;
  float resetTime1 = 2.0f;
  float respawnSpeed = 15.0f;
  float respawnHeight = 0.5f;
  float respawnOutOfLimitMaxDistance = 0.0f;
  float captureTheFlagHitStrength = 1.0f;

  // ======== police ========
  float copAgressivenessMultiplier = 1.0f;
  float copBrakeRange = 10.0f;
  float copPatrolSpeed = 27.0f;
  float copLockOnDistance = 5.0f;
  bool copPatrolMode = false;
  bool copTargetBehind = false;

  // ======== driver tuning (drawn for the skill level) ========
  float AggressivenessOnBrake = 1.0f;
  float speedSteeringFactor = 2.0f;
  float LOOKAHEAD_FACTOR = 1.0f;
  float LookAheadConst = 10.0f;
  float CorneringSpeedFactor = 1.5f;
  float maxDriftAngle = 0.8f;
  float steeringDriftFactor = 0.1f;
  float sideAvoidingFactor = 1.0f;
  float collisionSideFactor = 1.0f;
  float overtakeFactor = 1.0f;
  float humanError = 0.0f;
  float overtakeSpeedDiference = -3.0f;
  float overtakeOffsetIncrementMax = 0.03f;
  float overtakeOffsetIncrementMin = 0.015f;
  float shifFactor = 0.35f;
  float shiftUpFactor = 0.95f;
  float tyrechangePorcentage = 0.1f;
  float fuelloadPorcentage = 0.1f;
  float FullAccelMaring = 1.0f;
  float frontCollDist = 50.0f;
  float backCollDist = 25.0f;
  float sideMargin = 0.2f;
  float heightMargin = 5.0f;
  float LENGTH_MARGIN = 0.5f;
  float SIDE_MARGIN = 0.2f;
  float driftingThrotleFactor = 0.3f;
  float backToLineIncrement = 0.01f;
  float offTrackThrottleMulpilier = 1.0f;
  float jumpThrottleMulpilier = 1.0f;
  float jumpThrottleTime = 0.5f;
  /// Wanted gap to the human player (standing value units, m) and its tolerance.
  float targetDistanceFromPlayer = 0.0f;
  float targetDistanceFromPlayerThreshold = 25.0f;
  float maxAgressivenesOnBrakeDAC = 1.0f;
  float minAgressivenesOnBrakeDAC = 0.5f;
  float maxCorneringSpeedFactorDAC = 1.5f;
  float minCorneringSpeedFactorDAC = 0.8f;

  // ======== race state ========
  /// 1 = leader.
  int racePosition = 1;
  bool endRace = false;
  bool haveTheFlag = false;
  float raceStartTime = 0.0f;
  /// Start of the current lap.
  float startTime = 0.0f;
  /// Current lap time; the lap just finished once the lap gate closed it.
  float EllapsedTime = 0.0f;
  float totalTime = 0.0f;
  /// 0 = no lap completed yet.
  float fastestLapTime = 0.0f;
  float checkPointTimer = 0.0f;
  float checkPointTimeLeft = 0.0f;
  float lastManStandingTimeLeft = 0.0f;
  float speedTrapPoints = 0.0f;
  int currentCheckPoint = 0;
  /// Every other car's driver.
  OpponentList OpponentsVar;
  /// The standing value handed in by SetPosition.
  float Position = 0.0f;
  /// Negated distance travelled along the current lap (m).
  float myDistance = 0.0f;

  // ======== navigator data ========
  /// Speed limit per waypoint of the current path (m/s).
  std::vector<float> maxSpeed;
  std::vector<engine::Handle<engine::Transform>> waypointsPits;
  bool yellowFlag = false;
  bool blueFlag = false;
  int firstWaypointSpdRest = 0;
  int lastWaypointSpdRest = 0;
  float spdLimit = 0.0f;
  bool driveThroughPits = false;
  bool alreadyPit = false;
  float lookAheadDistance = 0.0f;
  /// Index of the car's pit box in the pit-lane list.
  int MyPit = 0;
  /// Car length, height and width (m).
  float CarDepth = 4.0f;
  float CarHeight = 1.4f;
  float halfCarDepth = 2.0f;
  float halfCarWidth = 1.0f;

  // ======== physics figures ========
  /// Tyre friction: element 0 cornering, element 1 braking.
  std::vector<float> kFriction{1.0f, 1.0f};
  float h = 0.0f;
  float cl = 0.0f;
  float wingca = 0.0f;
  /// Degrees.
  float maxSteerLock = 35.0f;
  /// m/s².
  float gravity = 9.81f;
  /// Downforce and drag coefficients.
  float CA = 0.0f;
  float CW = 0.0f;
  /// kg (body plus fuel tank).
  float mass = 1000.0f;
  float mu = 1.0f;
  float c = 9.81f;
  float d = 0.0f;
  float currentSpeedSqr = 0.0f;
  /// Maximum braking deceleration of the tyres (m/s²).
  float tireBrakeForce = 9.81f;
  bool tireSlipAngle = false;

  // ======== commands ========
  float inputTorque = 0.0f;
  float throttle = 0.0f;
  float brake = 0.0f;
  float steering = 0.0f;
  float angleSteer = 0.0f;
  bool overrideAutoBrake = false;

  // ======== lateral offsets (m) ========
  float overtakeOffsetX = 0.0f;
  float oppSideCollisionOffsetX = 0.0f;
  float trackSidesOffsetX = 0.0f;
  float offTrackOffsetX = 0.0f;
  float ExternalSteerOffset = 0.0f;
  float globalClampL = -100.0f;
  float globalClampR = 100.0f;
  float overtakeOffsetIncrement = 0.0f;

  // ======== control state ========
  bool OnTrack = true;
  bool Stucked = false;
  bool justUnstucked = false;
  float resetTimer = 0.0f;
  float resetTimer1 = 0.0f;
  /// Degrees.
  float DriftAngle = 0.0f;
  /// In g: sideways, lengthways.
  engine::Vector2 totalGForce;
  engine::Vector3 lastVelocity;
  bool wasJumping = false;
  float jumpThrottleTimer = 0.0f;
  bool isPitting = false;
  bool overrideMaxSpeed = false;
  /// Speed limit in the pit lane while the limit is on (m/s).
  float maxSpeedPit = 16.0f;
  /// Seconds the car stands in its pit box.
  float pitStopTime = 3.0f;
  float CorneringSpeedFactorDAC = 1.0f;
  int player1IndexDAC = 0;
  int opponentToOvertake = -1;
  /// Look at other cars and obstacles when choosing the steering target.
  bool avoidOpponents = true;
  /// Distance (m) of the nearest obstacle in the car's path; 0 when none.
  float obstacleDistance = 0.0f;
  /// Lateral offset (m, + right) that steers past the obstacles ahead.
  float obstacleOffsetX = 0.0f;
  /// Game time (s) the car last left the ground.
  float takeOffTime = 0.0f;

  // ======== race record (counted for the results, while the car's race runs) ========
  /// Times the car was put back on the track.
  int respawnCount = 0;
  /// Times the car got stuck and reversed out.
  int stuckCount = 0;
  /// New contacts with other cars.
  int contactCount = 0;
  /// Seconds driven outside the track limits.
  float offTrackSeconds = 0.0f;

  // ======== police chase ========
  /// The car being chased (empty while patrolling).
  engine::Handle<VornCarControllerAI> chaseTarget;
  /// One recorded point of the chased car's path.
  struct TrailPoint {
    engine::Vector3 position;
    /// Speed of the chased car there (m/s).
    float speed = 0.0f;
  };
  static constexpr int kTrailCapacity = 32;
  /// Recorded points, oldest first within the ring [trailStart, trailStart + trailCount).
  std::array<TrailPoint, kTrailCapacity> chaseTrail{};
  int trailStart = 0;
  int trailCount = 0;
  /// Seconds between two trail points.
  float trailInterval = 0.25f;
  /// i-th oldest trail point (0 the oldest).
  const TrailPoint& TrailAt(int i) const { return chaseTrail[static_cast<size_t>((trailStart + i) % kTrailCapacity)]; }
  void ClearChaseTrail() { trailStart = trailCount = 0; }

  // ======== per-opponent tables (one entry per OpponentsVar entry) ========
  std::vector<bool> opponentInFront;
  std::vector<bool> opponentInRight;
  std::vector<bool> opponentInLeft;
  std::vector<bool> opponentColl;
  std::vector<bool> overTakeOP;
  std::vector<float> frontDistance;
  std::vector<float> catchdist;
  std::vector<float> oppSpeed;

  // ======== links ========
  engine::Handle<VornCarControllInput> carInputs;
  engine::Handle<VornDrivetrain> drivetrain;
  engine::Handle<VornNavigateTWaypoints> NavigateTWaypoints;
  engine::Handle<engine::Transform> myTransform;
  /// The car's centre object (GetCenter) and its wheel-centre object (steering reference).
  engine::Handle<engine::Transform> carCenter;
  engine::Handle<engine::Transform> wheelsCenter;

  // ======== events ========
  engine::Event<> CarOffTrack;
  engine::Event<> CarBackOnTrack;
  engine::Event<> OnUnstuck;
  engine::Event<> OnUnStucked;
  engine::Event<> OnRespawn;

 private:
  engine::Routine PitStop();
  float Now() const;
  /// The cornering limit with the given bank list (degrees into the turn), or flat without one.
  /// withCrest gives the speed table's limit (a crest's own where it has one, else the corner's
  /// and a dip's, the lower); without it the corner's alone, less the grip a crest of the given
  /// crest list takes away.
  float CorneringLimit(int index, const std::vector<float>& radii,
                       const std::vector<engine::Handle<engine::Transform>>& waypoints,
                       const std::vector<float>* bankedAngles, const std::vector<float>* crestRadii,
                       bool withCrest) const;
  /// The cornering limit (m/s) of waypoint `index` of the current path: the corner on the bank
  /// the car counts on there, less what a crest takes.
  float CornerOnlyLimit(int index) const;
  /// Rebuilds the lookup from an opponent's driver to its index in OpponentsVar.
  void RebuildOpponentLookup();
  /// Index of `ai` in OpponentsVar, or -1.
  int OpponentIndexOf(const VornCarControllerAI* ai) const;
  /// Fills nearbyOpponents_ from the track-order index (cars within reach along the track).
  void FindNearbyOpponents();
  /// Shifts car gears by the speed rules (computer-driven cars).
  void ShiftGears();
  /// The core of the control step (for cars whose commands the driver gives).
  void ControlCore(float dt);
  /// Steering for the current path or the pit lane.
  void ComputeSteering(float dt);
  /// The car's distance along the lap (m, from the start/finish line).
  float LapDistance() const;
  /// A human drives the car (the input adapter's carPilot).
  bool HumanDriven() const;
  /// The race runs: the countdown has ended.
  bool RaceRunning() const;
  /// Fuel left in the tank (kg).
  float FuelMass() const;
  /// The body's velocity (m/s, world).
  engine::Vector3 Velocity() const;
  /// No other car stands at `spot` or closes in on it from just behind.
  bool SpotIsClear(engine::Vector3 spot, engine::Vector3 trackForward) const;

  /// A driver of this world was enabled, disabled or re-read its opponents: the world's nearby-car
  /// index is rebuilt at its next use.
  void RosterChanged();
  /// The world's nearby-car index (a service of the world, found once).
  engine::WorldService* trackOrder_ = nullptr;
  /// This car's entry in the shared nearby-car index of this step.
  int trackOrderIndex_ = -1;
  /// An obstacle blocks the whole road ahead.
  bool blockedByObstacle_ = false;
  /// Where and when the last reversing out of a stuck spot began.
  float lastUnstuckTime_ = -1e6f;
  engine::Vector3 lastUnstuckPosition_;
  /// When the car's race ended (s, the race clock), for taking it off an open track's road.
  float raceEndedAt_ = 0.0f;
  /// Put-backs in a row near one spot: when putting the car back there did not help, the next
  /// put-back takes it further along the road.
  int putBacksHere_ = 0;
  float lastPutBackTime_ = -1e6f;
  engine::Vector3 lastPutBackPosition_;

  /// The car's body (found on first use).
  mutable engine::Handle<engine::Rigidbody> body_;
  /// The lookup from driver to OpponentsVar index, sorted by pointer.
  std::vector<std::pair<const VornCarControllerAI*, int>> opponentLookup_;
  /// Opponents refreshed this step and the previous one (indices into OpponentsVar).
  std::vector<int> nearbyOpponents_;
  std::vector<int> previousNearby_;
  /// VornObstacle objects of the race (found once on the first frame).
  std::vector<engine::Handle<VornObstacle>> obstacles_;
  float trailTimer_ = 0.0f;
  bool wasOffTrack_ = false;
  bool wasGrounded_ = true;
  float lastShiftTime_ = -1e6f;
  /// Share of the oversteer catch this step (0..1).
  float oversteerCatch_ = 0.0f;
  /// Off the road and waiting for a coming car before rejoining.
  bool rejoinWaiting_ = false;
  /// Share of the pedal the traction limit leaves (0.2..1).
  float tractionShare_ = 1.0f;
  void SubscribeToNavigator();
  void UnsubscribeFromNavigator();

  /// The navigator this driver listens to (kept to unsubscribe from the same one).
  engine::Handle<VornNavigateTWaypoints> subscribedNavigator_;
  engine::RoutineId pitStop_;
};

}  // namespace vorn
