/*
 * Links a car's driver to its input, drivetrain and navigator, copies in race settings, keeps the
 * lap clock and works out how fast each waypoint can be taken. OnCreate finds the links, OnEnable
 * subscribes to the navigator's events, and OnStart derives mu, on which the corner limits rest.
 * Those limits go from GetMaxSpeed through CorneringLimit to CornerSpeed, with crests and dips
 * handled on the way. Per-opponent tables share their indices with OpponentsVar, so
 * UpdateOppQuantity must run after each change to that list. The pit stop is a routine spread over
 * frames, which OnDisable and ResetRaceState have to stop.
 */
#include "race/car/VornCarControllerAI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarDamage.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/car/VornRaceStandings.h"
#include "race/common/Extensions.h"
#include "race/common/RaceSetupEnums.h"
#include "race/common/RaceState.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/common/VornPlayerSettings.h"
#include "race/common/VornUtility.h"
#include "race/track/VornManager.h"
#include "race/track/VornObstacle.h"
#include "race/track/VornWPManager.h"

namespace vorn {

namespace {
constexpr float kLargestSpeed = std::numeric_limits<float>::max();
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
/// Extra load (share of g) a dip may press the car into its springs: past it the body strikes the road
/// at the bottom and the car spins across the track. Fast cars through long dips (650-720 m radius)
/// were thrown sideways at 0.56-0.68 g and never at 0.52 g or less; the springs of every car take
/// about the same share of its weight, so one figure holds for the field.
constexpr float kDipLoad = 0.5f;
/// Road (m) each side of a waypoint over which a dip's bend is measured.
constexpr float kDipSpan = 8.0f;
/// Share of a crest's load drop a cornering car counts (see CornerSpeed).
constexpr float kCrestLiftShare = 0.5f;

/// Radius (m) of the dip the road bends upwards through at waypoint `index`; infinite on a crest or a
/// steady slope.
float DipRadius(int index, const std::vector<engine::Handle<engine::Transform>>& waypoints) {
  const int n = static_cast<int>(waypoints.size());
  // An index outside the list gives a null waypoint here, so the test below turns bad indices,
  // empty handles and tracks of fewer than three points into "no dip".
  const engine::Transform* middle = index >= 0 && index < n ? waypoints[static_cast<size_t>(index)].Get() : nullptr;
  if (!middle || n < 3) {
    return std::numeric_limits<float>::infinity();
  }
  // The first waypoint at least kDipSpan away on each side (the track closes on itself); a branch
  // ends where the next one is far off, and there is no bend to measure.
  const auto reach = [&](int step) -> const engine::Transform* {
    // Stopping before n / 2 keeps the two searches from passing each other on the far side of the
    // loop. The double modulo wraps negative indices: with n = 10, index 1 and three steps back,
    // -2 % 10 is -2, then + 10 and % 10 give 8.
    for (int k = 1; k < n / 2; ++k) {
      const engine::Transform* w = waypoints[static_cast<size_t>(((index + step * k) % n + n) % n)].Get();
      if (!w) return nullptr;
      const engine::Vector3 d = w->position() - middle->position();
      // Squared distance on the ground plane; height is left out because it belongs to the slope.
      const float run = d.x * d.x + d.z * d.z;
      // Both bounds are squared: with a span of 8 m a waypoint counts from 64 m² (8 m) up to 576
      // m² (24 m). Only the first one past the near bound is judged, so a wide gap ends the search
      // instead of looking further.
      if (run >= kDipSpan * kDipSpan) return run <= 9.0f * kDipSpan * kDipSpan ? w : nullptr;
    }
    return nullptr;
  };
  const engine::Transform* before = reach(-1);
  const engine::Transform* after = reach(1);
  if (!before || !after) {
    return std::numeric_limits<float>::infinity();
  }
  const auto slope = [](engine::Vector3 from, engine::Vector3 to, float& run) {
    const engine::Vector3 d = to - from;
    run = std::sqrt(d.x * d.x + d.z * d.z);
    return std::atan2(d.y, run);
  };
  float runIn = 0.0f;
  float runOut = 0.0f;
  const float in = slope(before->position(), middle->position(), runIn);
  const float out = slope(middle->position(), after->position(), runOut);
  const float bend = out - in;  // rad, positive where the road turns upwards
  // Written as a negated comparison so that a NaN bend also counts as no dip.
  if (!(bend > 0.0f)) {
    return std::numeric_limits<float>::infinity();
  }
  // Radius is arc length over turned angle. The slopes hold at the middle of each stretch, so the
  // arc between them is half of both runs: 10 m in at -0.01 rad and 10 m out at +0.01 rad give 10
  // / 0.02 = 500 m.
  return 0.5f * (runIn + runOut) / bend;
}
}  // namespace

void VornCarControllerAI::Register(engine::ComponentRegistry& registry) {
  using A = VornCarControllerAI;
  registry.RegisterComponent<A>("VornCarControllerAI")
      .Field("IsPlayer", &A::IsPlayer)
      .Field("driverName", &A::driverName)
      .Field("carNumber", &A::carNumber)
      .Field("copMode", &A::copMode)
      .Field("respawn", &A::respawn)
      .Field("respawnAtWP", &A::respawnAtWP)
      .Field("resetTime", &A::resetTime)
      .Field("resetTime1", &A::resetTime1)
      .Field("respawnSpeed", &A::respawnSpeed)
      .Field("respawnHeight", &A::respawnHeight)
      .Field("LookAheadConst", &A::LookAheadConst)
      .Field("CarDepth", &A::CarDepth)
      .Field("CarHeight", &A::CarHeight)
      .Field("halfCarDepth", &A::halfCarDepth)
      .Field("halfCarWidth", &A::halfCarWidth)
      .Field("kFriction", &A::kFriction)
      .Field("h", &A::h)
      .Field("cl", &A::cl)
      .Field("wingca", &A::wingca)
      .Field("maxSteerLock", &A::maxSteerLock)
      .Field("gravity", &A::gravity)
      .Field("CA", &A::CA)
      .Field("CW", &A::CW)
      .Field("tireBrakeForce", &A::tireBrakeForce)
      .Field("maxSpeedPit", &A::maxSpeedPit)
      .Field("pitStopTime", &A::pitStopTime)
      .Field("globalClampL", &A::globalClampL)
      .Field("globalClampR", &A::globalClampR)
      .Field("carInputs", &A::carInputs)
      .Field("drivetrain", &A::drivetrain)
      .Field("NavigateTWaypoints", &A::NavigateTWaypoints)
      .Field("carCenter", &A::carCenter)
      .Field("wheelsCenter", &A::wheelsCenter);
}

void VornCarControllerAI::OnCreate() {
  myTransform = &transform();
  // Links that are already set are kept; only the empty ones are searched for among the car's
  // children.
  if (!carInputs) {
    carInputs = gameObject().GetComponentInChildren<VornCarControllInput>(true);
  }
  if (!drivetrain) {
    drivetrain = gameObject().GetComponentInChildren<VornDrivetrain>(true);
  }
  if (!NavigateTWaypoints) {
    NavigateTWaypoints = gameObject().GetComponentInChildren<VornNavigateTWaypoints>(true);
  }
  if (NavigateTWaypoints) {
    // The back link lets the navigator reach this driver, so it has to be set before the navigator
    // works with the car.
    NavigateTWaypoints->carControllerAI = this;
  }
  // Derived from CarDepth here, which overwrites a value given to the registered halfCarDepth
  // field.
  halfCarDepth = CarDepth * 0.5f;
  UpdateOppQuantity();
}

void VornCarControllerAI::OnEnable() {
  SubscribeToNavigator();
  RosterChanged();
}

void VornCarControllerAI::OnStart() {
  // The cornering friction as the tyres give it, before the navigator fills the speed table.
  GetFriction();
  // mu is the tyres' cornering friction scaled by the driver's skill, so friction 1.0 with a
  // factor of 1.5 corners as if it were 1.5. An empty friction list counts as 1.
  mu = (kFriction.empty() ? 1.0f : kFriction[0]) * CorneringSpeedFactor;
  for (VornObstacle* obstacle : world().FindObjectsOfType<VornObstacle>()) {
    obstacles_.emplace_back(obstacle);
  }
  // A list that was filled before the start is left alone; otherwise the manager's cars are copied
  // without empty handles, this car itself or duplicates.
  if (OpponentsVar.empty()) {
    if (const VornManager* manager = VornManager::Instance(world())) {
      for (const auto& car : manager->opponentsVar) {
        if (car && car.Get() != this &&
            std::find(OpponentsVar.begin(), OpponentsVar.end(), car) == OpponentsVar.end()) {
          OpponentsVar.push_back(car);
        }
      }
    }
  }
  // Needed even when nothing was added: it gives the per-opponent tables one entry per car and
  // finds the human player.
  UpdateOppQuantity();
}

void VornCarControllerAI::OnCollisionEnter(const engine::Collision& collision) {
  // Contacts count only between the start of the race and this car's own finish.
  if (!collision.gameObject || !RaceRunning() || endRace) {
    return;
  }
  const auto* other = collision.gameObject->GetComponentInParent<VornCarControllerAI>();
  // A driver component without a drivetrain is not counted as a car. Each car raises only its own
  // counter.
  if (other && other != this && other->drivetrain) {
    ++contactCount;
  }
}

void VornCarControllerAI::OnDisable() {
  RosterChanged();
  UnsubscribeFromNavigator();
  // A stop cut short must clear isPitting, or OnPitsStop would refuse every later stop. alreadyPit
  // stays as it was, because only a completed stop sets it.
  if (isPitting) {
    StopRoutine(pitStop_);
    isPitting = false;
  }
}

void VornCarControllerAI::SubscribeToNavigator() {
  // The second test keeps a repeated call from adding the handlers twice.
  if (!NavigateTWaypoints || subscribedNavigator_) {
    return;
  }
  // Remembered separately from NavigateTWaypoints, so that the handlers are removed from the same
  // navigator even if that link changes in between.
  subscribedNavigator_ = NavigateTWaypoints;
  NavigateTWaypoints->OnRaceEnded.Add(this, &VornCarControllerAI::OnRaceEnded);
  NavigateTWaypoints->OnOverrideMaxSpeed.Add(this, &VornCarControllerAI::OnOverrideMaxSpeed);
  NavigateTWaypoints->OnPitsStop.Add(this, &VornCarControllerAI::OnPitsStop);
}

void VornCarControllerAI::UnsubscribeFromNavigator() {
  if (VornNavigateTWaypoints* navigator = subscribedNavigator_.Get()) {
    navigator->OnRaceEnded.Remove(this, &VornCarControllerAI::OnRaceEnded);
    navigator->OnOverrideMaxSpeed.Remove(this, &VornCarControllerAI::OnOverrideMaxSpeed);
    navigator->OnPitsStop.Remove(this, &VornCarControllerAI::OnPitsStop);
  }
  // Emptied even when the navigator is gone, so that the next OnEnable can subscribe again.
  subscribedNavigator_.Reset();
}

bool VornCarControllerAI::isExternalCarPhysics() const { return !drivetrain; }

float VornCarControllerAI::Now() const { return world().time().time(); }

// ---------------------------------------------------------------- set-up operations

void VornCarControllerAI::SetCopSettings(bool isCop) {
  // Set before the settings are looked up, so the role holds even when the tuning cannot be read.
  copMode = isCop;
  VornLevelLoadVariables* settings = VornLevelLoadVariables::Instance(world());
  if (!settings) {
    engine::Log::Warning("SetCopSettings: no VornLevelLoadVariables in the scene, the police tuning of \"" +
                         GetCarName() + "\" keeps its values.");
    return;
  }
  copAgressivenessMultiplier = settings->agresivenessMultiplier;
  copBrakeRange = settings->copBrakeRange;
  copPatrolSpeed = settings->copPatrolSpeed;
  copLockOnDistance = settings->copLockOnDistance;
}

void VornCarControllerAI::SetRollingStartSettings() {
  VornLevelLoadVariables* settings = VornLevelLoadVariables::Instance(world());
  if (!settings || settings->raceStartType != RaceStartType::Rolling) {
    rollingStart = false;
    return;
  }
  rollingStart = true;
  // OnRaceEnded sets this cap back to 0; ResetRaceState leaves it in place.
  speedOverride = settings->rollingStartSpeedRestriction;
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) {
    // The velocity follows the car's nose, so the car must already face along the track when this
    // is called.
    body->SetVelocity(transform().forward() * settings->rollingStartInitialSpeed);
  }
}

void VornCarControllerAI::SetGeneralSettings() {
  VornLevelLoadVariables* settings = VornLevelLoadVariables::Instance(world());
  if (!settings) {
    engine::Log::Warning("SetGeneralSettings: no VornLevelLoadVariables in the scene, \"" + GetCarName() +
                         "\" keeps its settings.");
    return;
  }
  overrideNitroInput = settings->overrideNitroInputPlayer;
  respawnHeight = settings->respawnHeight;
  respawnOutOfLimitMaxDistance = settings->respawnOutOfLimitMaxDistance;
  captureTheFlagHitStrength = settings->captureTheFlagHitStrength;
  respawnSpeed = settings->respawnSpeed;
  copMode = settings->firstPlayerSettings.imACop;
  resetTime = settings->respawnTime;
  resetTime1 = settings->unstuckTime;
  respawnAtWP = settings->respawnAtWP;
  respawn = settings->respwanActive;
  alwaysRespawn = settings->alwaysRespawnPlayers;
  // Damage, fuel use and nitro are only touched on cars with the built-in drivetrain.
  if (VornDrivetrain* train = drivetrain.Get()) {
    if (auto* damage = gameObject().GetComponentInChildren<VornCarDamage>(true)) {
      damage->disableDamage = settings->disableDamage;
    }
    train->fuelConsumptionMultiplier = static_cast<float>(settings->fuelComsumptionMultiplier);
    // Either switch being off takes nitro from the player, by emptying the tank.
    if (!settings->activateNitro || !settings->activateNitroForPlayers) {
      train->nitroFuel = 0.0f;
    }
  }
}

void VornCarControllerAI::SetPlayerSettings(const VornPlayerSettings& settings) {
  driverName = settings.playerName();
  pitsAutopilot = settings.pitsAutoPilot;
  autoSteering = settings.autoSteering;
  autoThrottle = settings.autoThrottle;
  autoBrake = settings.autoBrake;
  if (VornDrivetrain* train = drivetrain.Get()) {
    train->automatic = settings.automaticGearShifting;
    train->automaticClucth = settings.automaticClutch;
  }
}

void VornCarControllerAI::SetStartTime(float raceStart) {
  raceStartTime = raceStart;
  startTime = raceStart;
}

void VornCarControllerAI::ResetRaceState() {
  // Stopped first: a routine left running would go on braking the car and set alreadyPit after the
  // reset had cleared it.
  if (isPitting) {
    StopRoutine(pitStop_);
    isPitting = false;
  }
  racePosition = 1;
  endRace = haveTheFlag = false;
  raceStartTime = startTime = EllapsedTime = totalTime = fastestLapTime = 0.0f;
  checkPointTimer = checkPointTimeLeft = lastManStandingTimeLeft = speedTrapPoints = 0.0f;
  currentCheckPoint = 0;
  Position = myDistance = 0.0f;
  alreadyPit = overrideMaxSpeed = false;
  inputTorque = throttle = brake = steering = angleSteer = 0.0f;
  Stucked = justUnstucked = wasJumping = false;
  resetTimer = resetTimer1 = jumpThrottleTimer = 0.0f;
  tractionShare_ = 1.0f;
  OnTrack = true;
  ResetOvertakeOffsets();
  // The opponents themselves are kept; this blanks their flags, distances and nearby lists.
  UpdateOppQuantity();
}

void VornCarControllerAI::UpdateOppQuantity() {
  // assign both resizes and clears, so values from an earlier list never stay attached to another
  // car's index.
  const size_t count = OpponentsVar.size();
  opponentInFront.assign(count, false);
  opponentInRight.assign(count, false);
  opponentInLeft.assign(count, false);
  opponentColl.assign(count, false);
  overTakeOP.assign(count, false);
  frontDistance.assign(count, 0.0f);
  catchdist.assign(count, 0.0f);
  oppSpeed.assign(count, 0.0f);
  // An index past the new end is dropped. One still in range is kept, though it may now stand for
  // another car if the list was reordered.
  if (opponentToOvertake >= static_cast<int>(count)) {
    opponentToOvertake = -1;
  }
  if (player1IndexDAC >= static_cast<int>(count)) {
    player1IndexDAC = 0;
  }
  // The human player's car, for the difficulty adjustment.
  for (size_t i = 0; i < count; ++i) {
    const VornCarControllerAI* other = OpponentsVar[i].Get();
    const VornCarControllInput* input = other ? other->carInputs.Get() : nullptr;
    // The first car marked as a player or steered by a human pilot wins; when there is none, the
    // index keeps its earlier value.
    if (other && (other->IsPlayer || (input && input->carPilot))) {
      player1IndexDAC = static_cast<int>(i);
      break;
    }
  }
  nearbyOpponents_.reserve(count + 1);
  previousNearby_.reserve(count + 1);
  // Old entries are indices into the former list and could point at the wrong car.
  nearbyOpponents_.clear();
  previousNearby_.clear();
  RebuildOpponentLookup();
  RosterChanged();
}

void VornCarControllerAI::RebuildOpponentLookup() {
  opponentLookup_.clear();
  opponentLookup_.reserve(OpponentsVar.size());
  for (size_t i = 0; i < OpponentsVar.size(); ++i) {
    if (const VornCarControllerAI* other = OpponentsVar[i].Get()) {
      opponentLookup_.emplace_back(other, static_cast<int>(i));
    }
  }
  // Pairs sort by pointer, then by index, which is the order the binary search in OpponentIndexOf
  // relies on.
  std::sort(opponentLookup_.begin(), opponentLookup_.end());
}

int VornCarControllerAI::OpponentIndexOf(const VornCarControllerAI* ai) const {
  // The -1 sorts before every real index, so the search lands on the first pair with this pointer:
  // for (ai, 4) and (ai, 7) it finds index 4.
  const auto it = std::lower_bound(opponentLookup_.begin(), opponentLookup_.end(), std::make_pair(ai, -1));
  if (it == opponentLookup_.end() || it->first != ai) {
    return -1;
  }
  const int index = it->second;
  // The list may have changed its entries since the lookup was built.
  return index < static_cast<int>(OpponentsVar.size()) && OpponentsVar[static_cast<size_t>(index)].Get() == ai ? index : -1;
}

bool VornCarControllerAI::HumanDriven() const {
  const VornCarControllInput* input = carInputs.Get();
  return input && input->carPilot;
}

bool VornCarControllerAI::RaceRunning() const { return RaceState::Of(world()).canRace; }

engine::Vector3 VornCarControllerAI::Velocity() const {
  // The body is looked up once: the speed is read many times per step by this car and its rivals.
  if (!body_) {
    // Cached in a mutable handle so that this const query can fill it; while no body is found, the
    // search repeats on each call and the speed reads as zero.
    body_ = gameObject().GetComponent<engine::Rigidbody>();
  }
  if (const engine::Rigidbody* body = body_.Get()) {
    return body->velocity();
  }
  return engine::Vector3::Zero();
}

float VornCarControllerAI::LapDistance() const {
  const auto& distances = VornWPManager::Track(world()).SegmentDistanceFromStart;
  const float lap = distances.empty() ? 0.0f : distances.back();
  float s = -myDistance;
  if (lap > 0.0f) {
    // fmod keeps the sign of its input, hence the correction after it. On a 1000 m lap a
    // myDistance of -1050 gives 50, while +50, a car still behind the line, gives -50 and then
    // 950.
    s = std::fmod(s, lap);
    if (s < 0.0f) s += lap;
  }
  return s;
}

// ---------------------------------------------------------------- lap timer and texts

float VornCarControllerAI::TimerStart() {
  startTime = Now();
  return startTime;
}

void VornCarControllerAI::CloseLap() {
  // The finished lap must be measured before TimerStart moves startTime: a lap begun at 100 s and
  // closed at 185 s is 85 s, whereas the other order would give 0.
  UpdateEllapsedTime();
  TimerStart();
  totalTime += EllapsedTime;
  // A fastest time of 0 means no lap yet, so the first lap is always taken.
  if (EllapsedTime < fastestLapTime || fastestLapTime == 0.0f) {
    fastestLapTime = EllapsedTime;
  }
}

void VornCarControllerAI::UpdateEllapsedTime() { EllapsedTime = Now() - startTime; }

std::string VornCarControllerAI::GetCurrentLapTimeString() const {
  return Extensions::TimeFormat(endRace ? EllapsedTime : Now() - startTime);
}

std::string VornCarControllerAI::GetCurrentTotalRaceTimeString() const {
  return Extensions::TimeFormat(endRace ? totalTime : Now() - raceStartTime);
}

std::string VornCarControllerAI::GetTotalTimeString() const { return Extensions::TimeFormat(totalTime); }

std::string VornCarControllerAI::GetBestLapTimeString() const { return Extensions::TimeFormat(fastestLapTime); }

// ---------------------------------------------------------------- queries

std::string VornCarControllerAI::GetCarName() const { return transform().root().gameObject().name(); }

engine::Vector3 VornCarControllerAI::GetCenter() const {
  if (const engine::Transform* center = carCenter.Get()) {
    return center->position();
  }
  return transform().position();
}

float VornCarControllerAI::GetCarSpeed() const { return Velocity().Magnitude(); }

float VornCarControllerAI::GetLookahead() const {
  const float speed = GetCarSpeed();
  const float topSpeed = carInputs ? carInputs->topSpeed : 0.0f;
  // Without a known top speed the full ratio applies. With LookAheadConst 10, factor 1, speed 30
  // and top speed 60 the ratio is 0.5 and the distance 10 + 30 x 0.5 = 25 m.
  float ratio = topSpeed > 0.0f ? speed / topSpeed : 1.0f;
  ratio = std::clamp(ratio, 0.1f, 1.0f);
  return LookAheadConst + speed * LOOKAHEAD_FACTOR * ratio;
}

float VornCarControllerAI::GetMaxSpeedEspec(int index) const {
  if (index < 0 || index >= static_cast<int>(maxSpeed.size())) {
    return std::numeric_limits<float>::max();
  }
  return maxSpeed[static_cast<size_t>(index)];
}

int VornCarControllerAI::CurrentWaypointS() const {
  const VornNavigateTWaypoints* navigator = NavigateTWaypoints.Get();
  return navigator ? navigator->currentWaypointS : 0;
}

float VornCarControllerAI::GetMaxSpeed(int index, const std::vector<float>& radii,
                                       const std::vector<engine::Handle<engine::Transform>>& waypoints,
                                       const std::vector<float>& bankedAngles) const {
  // Passing a bank list, even an empty one, differs from passing none: an empty list falls back to
  // the waypoints' own tilt, while none means a flat road.
  return CorneringLimit(index, radii, waypoints, &bankedAngles, nullptr, true);
}

float VornCarControllerAI::GetMaxSpeed(int index, const std::vector<float>& radii,
                                       const std::vector<engine::Handle<engine::Transform>>& waypoints) const {
  return CorneringLimit(index, radii, waypoints, nullptr, nullptr, true);
}

float VornCarControllerAI::CorneringLimit(int index, const std::vector<float>& radii,
                                          const std::vector<engine::Handle<engine::Transform>>& waypoints,
                                          const std::vector<float>* bankedAngles,
                                          const std::vector<float>* crestRadii, bool withCrest) const {
  if (index < 0 || index >= static_cast<int>(radii.size())) {
    return kLargestSpeed;
  }
  const bool goingToPits = NavigateTWaypoints && NavigateTWaypoints->GoPits();
  // Crest radii of the path the radii belong to: the navigator's current path, else the main track.
  const VornNavigateTWaypoints* nav = NavigateTWaypoints.Get();
  // The path is recognised by the address of the radius list, not its contents, so a copy of the
  // navigator's list would be paired with the main track's crests.
  const auto& hills = nav && &radii == &nav->radius ? nav->radiusHill : VornWPManager::Track(world()).radiusHill;
  if (withCrest && !goingToPits && index < static_cast<int>(hills.size())) {
    // The speed at which the wheels lose all load over the crest, where v² / R equals gravity: a
    // 100 m crest gives sqrt(981), about 31.3 m/s. An infinite radius gives no finite speed and
    // falls through to the corner below.
    const float crest = std::sqrt(gravity * hills[static_cast<size_t>(index)]);
    if (std::isfinite(crest)) {
      return crest;
    }
  }
  float bank = 0.0f;  // no list: flat (the pit lane and the fallback)
  if (bankedAngles) {
    if (index < static_cast<int>(bankedAngles->size())) {
      bank = (*bankedAngles)[static_cast<size_t>(index)];
    } else if (bankedAngles->empty() && index < static_cast<int>(waypoints.size()) &&
               waypoints[static_cast<size_t>(index)]) {
      // The tilt is in degrees and only its tangent is used later, which repeats every 180
      // degrees, so 355 works the same as -5.
      bank = waypoints[static_cast<size_t>(index)]->eulerAngles().z;
    }
  }
  const float radius = radii[static_cast<size_t>(index)];
  const float* crest = crestRadii && index < static_cast<int>(crestRadii->size())
                           ? &(*crestRadii)[static_cast<size_t>(index)]
                           : nullptr;
  // With no crest list, or one too short for this index, the corner keeps its full grip.
  float limit = CornerSpeed(radius, bank, crest ? *crest : std::numeric_limits<float>::infinity());
  if (withCrest && !goingToPits) {
    // Solves v² / R = kDipLoad x g for v: a 500 m dip gives sqrt(0.5 x 9.81 x 500), about 49.5
    // m/s. Without a dip the result is infinite and the corner's limit stands.
    const float dip = std::sqrt(kDipLoad * gravity * DipRadius(index, waypoints));
    if (std::isfinite(dip)) {
      limit = std::min(limit, dip);
    }
  }
  return limit;
}

float VornCarControllerAI::CornerSpeed(float radius, float bankIntoTurn, float crestRadius) const {
  // Most roads are flat: tan(0) is 0 without the call (asked some twenty times a step).
  const float bankAngle = bankIntoTurn * kDegToRad;
  const float tanBank = bankAngle == 0.0f ? bankAngle : std::tan(bankAngle);
  // Sideways grip per unit of the road's load: the bank turns part of the weight into the turn.
  const float grip = (tanBank + mu) / (1.0f - mu * tanBank);
  if (!std::isfinite(radius) || !(grip > 0.0f)) {
    return kLargestSpeed;  // a straight, or a bank steeper than the grip can fall off
  }
  // For a 50 m bend with a grip of 1.5 this is sqrt(9.81 x 50 x 1.5), about 27.1 m/s.
  float limit = std::sqrt(gravity * radius * grip);
  // Over a crest of radius Rh the road falls away under the car and its load drops by v^2 / Rh:
  // v^2 / R <= grip (g - s v^2 / Rh), so v^2 <= g grip / (1 / R + s grip / Rh). The springs
  // carry the body over the short crests the centre line is measured on, so only the share s
  // of the point-mass drop counts (the whole of it cost the cars most of a second a lap on the
  // hilly coast road and spared them no slide there).
  if (std::isfinite(crestRadius) && crestRadius > 0.0f) {
    // The same 50 m bend over a 200 m crest: 1 / 50 + 0.5 x 1.5 / 200 is 0.02375, and sqrt(14.715
    // / 0.02375) is about 24.9 m/s.
    limit = std::sqrt(gravity * grip / (1.0f / radius + kCrestLiftShare * grip / crestRadius));
  }
  // Turns an infinite or NaN root into "no limit", so callers can compare and take minima without
  // checking.
  return std::isfinite(limit) ? limit : kLargestSpeed;
}

// ---------------------------------------------------------------- placement

void VornCarControllerAI::SetVornWheelsCenter(const std::vector<engine::Transform*>& frontWheels) {
  engine::Vector3 sum;
  int count = 0;
  for (const engine::Transform* wheel : frontWheels) {
    // Empty entries are skipped and left out of the average.
    if (wheel) {
      sum += wheel->position();
      ++count;
    }
  }
  if (count == 0) {
    engine::Log::Warning("SetVornWheelsCenter: \"" + GetCarName() +
                         "\" got no front wheels; the wheel centre stays where it is.");
    return;
  }
  // Created once as a child of the car, so it moves along with it; later calls only place it
  // again.
  if (!wheelsCenter) {
    engine::GameObject& center = world().CreateGameObject("VornWheelsCenter", gameObject().sceneHandle());
    center.transform().SetParent(&transform(), false);
    center.transform().SetLocalRotation(engine::Quaternion::Identity());
    wheelsCenter = &center.transform();
  }
  wheelsCenter->SetPosition(sum / static_cast<float>(count));
}

void VornCarControllerAI::ResetOvertakeOffsets() {
  overtakeOffsetX = 0.0f;
  oppSideCollisionOffsetX = 0.0f;
  trackSidesOffsetX = 0.0f;
  offTrackOffsetX = 0.0f;
}

// ---------------------------------------------------------------- reactions

void VornCarControllerAI::OnRaceEnded() {
  endRace = true;
  raceEndedAt_ = Now();
  // The cap only works above 0, so this lifts it for a car that has finished.
  speedOverride = 0.0f;
  ResetOvertakeOffsets();
}

void VornCarControllerAI::OnOverrideMaxSpeed(bool on) { overrideMaxSpeed = on; }

void VornCarControllerAI::OnPitsStop() {
  // isPitting covers a stop under way and alreadyPit one that is done; the latter is set at the
  // end of PitStop.
  if (isPitting || alreadyPit) {
    return;  // one stop per pit visit
  }
  pitStop_ = StartRoutine(PitStop());
}

engine::Routine VornCarControllerAI::PitStop() {
  isPitting = true;
  // A deadline in game time; a pitStopTime of 0 skips the wait and goes straight to the service.
  const float stopEnd = Now() + pitStopTime;
  while (Now() < stopEnd) {
    // The car stands in its box while the crew works.
    if (VornCarControllInput* input = carInputs.Get()) {
      input->inputTorque = 0.0f;
      input->brake = 1.0f;
    }
    co_await engine::NextFrame{};
  }
  if (VornDrivetrain* train = drivetrain.Get()) {
    // The service comes after the wait, so a stop that is interrupted gives neither fuel nor
    // tyres.
    train->Refuel(train->fuelTankCapacity);
    train->ChangeTyres();
  }
  if (VornCarControllInput* input = carInputs.Get()) {
    // The hold set full brake on the adapter, which has to be released for the car to pull away.
    input->brake = 0.0f;
  }
  isPitting = false;
  alreadyPit = true;
}

}  // namespace vorn
