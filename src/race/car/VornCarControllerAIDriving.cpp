// The driver's control step: aids, track limits, look-ahead, friction, g-force, respawn timing
// and drift angle for every car, then the core for cars the driver controls: difficulty
// adjustment, opponents and obstacles, stuck detection, target speed and throttle, braking,
// gears, steering, the pit decision, the hold before the start, the hand-over and nitro.
//
// Sections: control step | core | target speed | braking | gears | steering | friction,
// difficulty, pits

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/RoadBank.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/car/VornRaceStandings.h"
#include "race/car/VornWheel.h"
#include "race/common/RaceState.h"
#include "race/track/VornManager.h"
#include "race/track/VornSubTrackData.h"
#include "race/track/VornWPManager.h"

namespace vorn {

namespace {

using engine::Mathf::Clamp01;
constexpr float kLargestSpeed = std::numeric_limits<float>::max();
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
constexpr float kMsToKmh = 3.6f;
/// Braking distance looked ahead in steps of this many waypoints.
constexpr int kBrakeLookStep = 5;
/// Least share of its weight the tyres are taken to carry over a crest when braking is planned.
constexpr float kBrakeLeastLoad = 0.25f;
/// Share of the friction circle the braking plan counts in a corner on the way: in full, a car
/// at a wide corner's limit would brake on half its grip and lose time at every corner entry;
/// tyres past their cornering share still brake on the steep part of their curve.
constexpr float kBrakeTurningShare = 0.5f;
/// Brake (0..1) from which the foot is off the throttle altogether while braking for a corner ahead
/// in a bend; below it the throttle eases in proportion.
constexpr float kBrakeThrottleOverlap = 0.1f;
/// Share of the bend's grip the car uses (see TurningShare) from which the throttle starts coming
/// off beside a corner's brake, and over which it is off altogether.
constexpr float kBrakeOverlapTurningFrom = 0.25f;
constexpr float kBrakeOverlapTurningRange = 0.5f;
/// Deceleration (m/s²) a car plans with when it stops in its pit box.
constexpr float kPitStopDeceleration = 4.0f;
/// Driven-wheel slip (in units of the slip at peak grip) above which the throttle eases.
constexpr float kTractionSlip = 1.3f;
/// Share of the pedal given back per physics step once the driven wheels grip again.
constexpr float kTractionRecoverPerStep = 0.05f;
/// Below this speed (m/s) the tyre slip is too noisy to limit the steering by.
constexpr float kSlipLimitMinSpeed = 8.0f;
/// Rear slip (in units of the slip angle at peak grip) past the best over which the driver goes
/// from a first lift to letting go of the throttle altogether and counter-steering in full.
constexpr float kOversteerRange = 0.5f;
/// Rear slip past the best (same units) a car at its limit runs into now and then without
/// sliding away: no catch below it.
constexpr float kOversteerDeadBand = 0.1f;
/// Angle (degrees) between the body's heading and its travel below which the car is cornering,
/// not sliding: in a tight corner the rear tyres can run past their best angle while the car
/// follows its line.
constexpr float kOversteerDriftAngle = 6.0f;
/// Share of the front tyres' best slip angle given up while the car oversteers in full.
constexpr float kOversteerSteerEase = 0.8f;
/// Share of the brake let go of while the car oversteers in full, down to the brake the corners
/// ahead still need.
constexpr float kOversteerBrakeEase = 0.7f;
/// Share of the corners' brake let go of while the car oversteers in full.
constexpr float kOversteerNeedEase = 0.5f;
/// Nearest distance (m) a corner's braking is planned over: a car already in the corner above
/// its limit sheds the excess over about a car's length or two.
constexpr float kCornerBrakeMinDistance = 5.0f;
/// Waypoints looked ahead at most for the brake the corners need.
constexpr int kCornerBrakeLookWaypoints = 200;
/// Extra load (share of g) the dip a bank's twist makes under the outer wheels may put on them.
constexpr float kTwistLoad = 0.8f;
/// Throttle (0..1) at most while a car off the road waits for a coming car to pass.
constexpr float kRejoinWaitThrottle = 0.3f;
/// Steering units per second the wheel can turn (lock to lock in 0.2 s).
constexpr float kSteeringRate = 10.0f;
/// The look-ahead law gives the sine of the angle to its point; the wheels turn this many times
/// that share of their lock. At 1 a car needing its tyres' slip angle in a fast corner only
/// steered enough after it had run several metres wide.
constexpr float kSteeringGain = 2.5f;
/// Share of the tyres' peak grip the driver plans corners with: at the very peak any slide
/// drops the tyre onto the lower tail of its curve and the car leaves the road.
constexpr float kUsableGripShare = 0.85f;
/// A finished car on an open track leaves the road once it is this slow (m/s), or this long (s)
/// after it crossed the line.
constexpr float kFinishedRestSpeed = 3.0f;
constexpr float kFinishedOnRoadSeconds = 4.0f;

template <typename T>
const T* At(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

void VornCarControllerAI::OnFixedStep() { ControlStep(); }

// ---------------------------------------------------------------- control step

void VornCarControllerAI::ControlStep() {
  VornCarControllInput* input = carInputs.Get();
  VornNavigateTWaypoints* nav = NavigateTWaypoints.Get();
  if (!input || !nav || nav->waypoints.empty()) {
    return;  // obstacles carry a driver without input adapter or navigator; off a track there is nothing to follow
  }
  const float dt = world().time().fixedDeltaTime();

  // 1. The aids a human hands over.
  if (!overrideAutoBrake) {
    input->auto1 = autoBrake;
  }
  input->overrideBrake = autoBrake;
  input->auto2 = autoSteering;
  input->auto3 = autoThrottle;

  // 2. Track limits.
  const bool off = nav->RelativeWaypointPositionLeftOnCar.x < 0.0f || nav->RelativeWaypointPositionRightOnCar.x > 0.0f;
  if (off && OnTrack) {
    OnTrack = false;
    CarOffTrack.Invoke();
  } else if (!off && !OnTrack) {
    OnTrack = true;
    CarBackOnTrack.Invoke();
  }
  if (off && RaceRunning() && !endRace) {
    offTrackSeconds += dt;
  }

  // 3. Look-ahead.
  lookAheadDistance = GetLookahead();

  // 4. Friction from the tyres.
  VornDrivetrain* train = drivetrain.Get();
  if (train) {
    GetFriction();
  } else if (!input->isThirdPartyPhysics) {
    return;
  }

  // 5. General values.
  const float speed = GetCarSpeed();
  overtakeOffsetIncrement = speed > 0.0f ? 1.0f / (speed * kMsToKmh * 3.0f) : overtakeOffsetIncrementMax;
  overtakeOffsetIncrement = std::clamp(overtakeOffsetIncrement, std::min(overtakeOffsetIncrementMin, overtakeOffsetIncrementMax),
                                       std::max(overtakeOffsetIncrementMin, overtakeOffsetIncrementMax));
  const float cornering = kFriction.empty() ? 1.0f : kFriction[0];
  const float braking = kFriction.size() > 1 ? kFriction[1] : cornering;
  mu = cornering * CorneringSpeedFactor;
  c = braking * gravity;
  if (!train) {
    c = std::min(c, tireBrakeForce);
  }
  if (train) {
    mass = train->totalMass();
  } else if (const auto* body = gameObject().GetComponent<engine::Rigidbody>()) {
    mass = body->mass;
  }
  mass = std::max(mass, 1.0f);
  d = (CW + CA * c / gravity) / mass;
  currentSpeedSqr = speed * speed;

  // 6. G-force from the body velocity in the car's frame.
  const engine::Vector3 v = transform().InverseTransformDirection(Velocity());
  const float k = Clamp01(dt * 10.0f);
  totalGForce.x = (v.x - lastVelocity.x) * k / gravity;
  totalGForce.y = (v.z - lastVelocity.z) * k / gravity;
  if (!std::isfinite(totalGForce.x)) totalGForce.x = 0.0f;
  if (!std::isfinite(totalGForce.y)) totalGForce.y = 0.0f;
  lastVelocity = v;

  // 7. Respawn timing.
  UpdateRespawnTimer(dt);

  // 8. Drift angle (degrees; positive when the car slides to its right).
  DriftAngle = (v.x == 0.0f && v.z == 0.0f) ? 0.0f : std::atan2(v.x, v.z) * kRadToDeg;

  // 9. Cars the driver does not control end here.
  if ((HumanDriven() && !autoSteering && !autoBrake && !autoThrottle) || isNetworkCar) {
    return;
  }
  ControlCore(dt);
}

// ---------------------------------------------------------------- core

void VornCarControllerAI::ControlCore(float dt) {
  VornCarControllInput& input = *carInputs;
  VornNavigateTWaypoints& nav = *NavigateTWaypoints;
  VornDrivetrain* train = drivetrain.Get();
  const float speed = GetCarSpeed();
  const bool human = HumanDriven();

  // 1. Difficulty adjustment.
  if (enableDAC && !endRace) {
    DoDac();
  } else {
    CorneringSpeedFactorDAC = 1.0f;
  }

  // 2. Opponents and obstacles.
  UpdatePolice();
  int front = -1;
  int side = -1;
  int overtake = -1;
  GetOpponentsAvoidance(front, side, overtake);
  ProcessObstacleAvoidance();

  // 3. Stuck detection.
  if (!human || (autoThrottle && autoBrake)) {
    CheckStuck(dt);
  }

  // 4. Longitudinal control, gears and steering.
  if (!Stucked) {
    inputTorque = Clamp01(GetAccel());
    const VornManager* manager = VornManager::Instance(world());
    if (manager && manager->raceModes == VornManager::RaceModes::CaptureTheFlag &&
        RaceState::Of(world()).racePositionFlag > racePosition) {
      inputTorque *= 0.5f;
    }
    if (inputTorque == 1.0f) {
      inputTorque = 2.0f;  // full throttle keeps the smoothing rising past 1
    }
    SmoothThrottle(dt, nav.onPits);

    const float trackBrake = nav.onPits ? GetBrakeOnPits() : GetBrakeOnTrack();
    brake = Clamp01(GetObstacleCollisionPrevent(CollisionPreventBrakeFilter(trackBrake, front, overtake)));

    const float slideLimit = ((kFriction.empty() ? 1.0f : kFriction[0]) + (kFriction.size() > 1 ? kFriction[1] : 1.0f)) * 0.5f;
    if (totalGForce.Magnitude() > slideLimit && speed > 2.0f && driftingThrotleFactor > 0.0f) {
      throttle -= dt / driftingThrotleFactor;
      if (tireSlipAngle) {
        throttle -= dt / driftingThrotleFactor;
      }
    }
    if (!OnTrack && !copMode) {
      throttle *= offTrackThrottleMulpilier;
    }
    bool grounded = false;
    for (const auto& wheel : input.wheels) {
      if (wheel && wheel->isGrounded()) {
        grounded = true;
        break;
      }
    }
    if (input.wheels.empty()) {
      grounded = true;
    }
    if (grounded && wasJumping) {
      throttle *= jumpThrottleMulpilier;
      if (Now() - takeOffTime > jumpThrottleTime) {
        wasJumping = false;
      }
    }
    if (!grounded && wasGrounded_ && RaceRunning()) {
      takeOffTime = Now();
      wasJumping = true;
    }
    wasGrounded_ = grounded;
    if (isPitting) {
      throttle = 0.0f;
      brake = 1.0f;
    }
    throttle = std::min(throttle, CorneringThrottleShare());
    throttle = std::min(throttle, TractionThrottleShare());
    // The tail stepping out: lift (and ease the brakes, which unload the rear as much), so the
    // rear tyres get their grip back for cornering. The counter-steer is LimitFrontSlip's: the
    // front wheels stay within their best slip angle of where they travel, which turns them
    // against the slide as the tail swings out.
    // Letting go of the brakes altogether only trades the spin for running straight on at a
    // hairpin: the brake the corners ahead need stays on, half of it once the tail is far out
    // (all of it there unloads the rear tyres and the car spins).
    oversteerCatch_ = OversteerShare();
    throttle *= 1.0f - oversteerCatch_;
    if (oversteerCatch_ > 0.0f && !nav.onPits) {
      const float eased = brake * (1.0f - kOversteerBrakeEase * oversteerCatch_);
      brake = std::max(eased, std::min(brake, BrakeToMakeCorners(speed)) * (1.0f - kOversteerNeedEase * oversteerCatch_));
    }
    if (rejoinWaiting_) {
      throttle = std::min(throttle, kRejoinWaitThrottle);  // let the coming car by
    }
    throttle = Clamp01(throttle);
    ShiftGears();
    ComputeSteering(dt);
  }

  // 5. Pit decision.
  CheckPitDecision();

  // 6. After unsticking the car stands still for a moment before it drives on.
  if (justUnstucked) {
    resetTimer1 += dt;
    brake = 1.0f;
    throttle = 0.0f;
    steering = 0.0f;
    if (resetTimer1 > resetTime1 / 1.5f) {
      Stucked = justUnstucked = false;
      resetTimer1 = 0.0f;
      brake = 0.0f;
      if (train) {
        train->gearWanted = VornDrivetrain::kFirst;
      } else {
        input.targetGearExtarnelPhysics = VornDrivetrain::kFirst;
      }
    }
  } else {
    steering = std::clamp(steering, -1.0f, 1.0f);
  }

  // 7. Held before the start, and after the end of an open-track race.
  const VornWPManager* track = VornWPManager::Instance(world());
  const bool openTrack = track && !track->AutoClose;
  const bool beforeStart = !RaceState::Of(world()).canRace && !rollingStart;
  const bool endedOnOpenTrack = endRace && openTrack && !rollingStart;
  if (endedOnOpenTrack && !HumanDriven() &&
      (speed < kFinishedRestSpeed || Now() - raceEndedAt_ > kFinishedOnRoadSeconds)) {
    // An open track ends in a short run-off: a finished car parked there is in the way of every car
    // still racing, so once it has slowed down it is taken off the road, as the marshals would.
    throttle = steering = 0.0f;
    brake = 1.0f;
    HandOverCommands();
    gameObject().SetActive(false);
    return;
  }
  if (beforeStart || endedOnOpenTrack) {
    if (endedOnOpenTrack) {
      throttle = 0.0f;
    }
    brake = 1.0f;
    steering = 0.0f;
    if (train && train->gearWanted != VornDrivetrain::kNeutral) {
      train->gearWanted = VornDrivetrain::kNeutral;
    } else if (!train) {
      input.targetGearExtarnelPhysics = VornDrivetrain::kNeutral;
    }
    resetTimer1 = 0.0f;
    Stucked = false;
  }

  // 8 and 9. Commands to the input adapter; nitro.
  HandOverCommands();
}

float VornCarControllerAI::TurningShare() const {
  const VornNavigateTWaypoints& nav = *NavigateTWaypoints;
  if (nav.onPits) {
    return 0.0f;
  }
  const float limit = std::min(CornerOnlyLimit(nav.currentWaypointS), CornerOnlyLimit(nav.previousWaypoint));
  if (!(limit > 0.0f) || limit >= kLargestSpeed) {
    return 0.0f;
  }
  const float ratio = GetCarSpeed() / limit;
  return ratio * ratio;
}

float VornCarControllerAI::CorneringThrottleShare() const {
  // Friction circle: the grip a corner takes leaves sqrt(1 - q^2) for driving, q being the share
  // of the cornering limit the car uses (TurningShare). The throttle is not the drive force (a
  // strong engine in a low gear spins its tyres at a fraction of it), so the share is held to
  // 1 - q^2, below the circle.
  const float q = TurningShare();
  return q >= 1.0f ? 0.0f : 1.0f - q * q;
}

float VornCarControllerAI::ThrottleBesideBrake(float brakeNow) const {
  // On a straight the throttle eases by the brake's share, and the braking plan is laid out for
  // that. In a bend the grip the turn takes leaves little for the rear tyres, and a throttle held
  // beside the brake used it up: the pedal crept back each step (to 0.3-0.5 beside a brake of
  // 0.1-0.2) while a fast car braked into a tightening banked bend near its limit, the rear tyres
  // passed their best angle and the car spun. There the foot comes off the throttle.
  const float eased = Clamp01(throttle * (1.0f - brakeNow));
  const float off = Clamp01(throttle * Clamp01(1.0f - brakeNow / kBrakeThrottleOverlap));
  const float inBend = Clamp01((TurningShare() - kBrakeOverlapTurningFrom) / kBrakeOverlapTurningRange);
  return eased + (off - eased) * inBend;
}

float VornCarControllerAI::TractionThrottleShare() {
  // A driven wheel spinning past the slip of its best grip pushes less and holds the car
  // sideways less: the pedal eases back in proportion, and opens again as the tyre bites.
  const VornCarControllInput* input = carInputs.Get();
  if (!input || !drivetrain) {
    return 1.0f;
  }
  float spin = 0.0f;
  for (const auto& handle : input->wheels) {
    const VornWheel* wheel = handle.Get();
    if (wheel && wheel->power && wheel->isGrounded() && wheel->forwardSlip > 0.0f) {
      spin = std::max(spin, wheel->unitSlip);
    }
  }
  const float target = spin > kTractionSlip ? std::clamp(tractionShare_ * kTractionSlip / spin, 0.2f, 1.0f)
                                            : std::min(tractionShare_ + kTractionRecoverPerStep, 1.0f);
  tractionShare_ = target;
  return tractionShare_;
}

void VornCarControllerAI::SmoothThrottle(float dt, bool pitLane) {
  // Opening takes 0.2 s (1 s in the pit lane), closing is all but immediate.
  const float riseTime = pitLane ? 1.0f : 0.2f;
  if (inputTorque > throttle) {
    throttle += dt / riseTime;
  } else {
    throttle -= dt / 0.01f;
  }
}

void VornCarControllerAI::HandOverCommands() {
  VornCarControllInput& input = *carInputs;
  if (!HumanDriven()) {
    input.inputSteer = steering;
    input.setThrottleInput(throttle);
    input.setBrakeInput(brake);
  } else {
    if (autoSteering) {
      input.inputSteer = steering;
    }
    if (autoBrake) {
      input.setBrakeInput(brake);
    }
    if (autoThrottle) {
      const bool playerIdle = input.inputTorque <= 0.0f && input.brake <= 0.0f;
      if (!drivetrain || autoBrake || playerIdle) {
        input.setThrottleInput(throttle);
      }
    }
  }
  if (!overrideNitroInput && !HumanDriven()) {
    input.nitroInput = throttle >= 1.0f && RaceRunning() && racePosition != 1;
  }
}

// ---------------------------------------------------------------- target speed

float VornCarControllerAI::GetTargetSpeed() {
  VornNavigateTWaypoints& nav = *NavigateTWaypoints;
  if (nav.onPits) {
    return GetPitLaneSpeedLimit();
  }
  const int p = nav.currentWaypointS;
  const float* stored = At(maxSpeed, p);
  const float product = stored ? *stored * CorneringSpeedFactorDAC : 0.0f;
  if (product > 0.0f) {
    return std::min(product, CornerOnlyLimit(p) * CorneringSpeedFactorDAC);
  }
  const float limit = GetMaxSpeed(p, nav.radius, nav.waypoints);
  if (p >= 0 && p < static_cast<int>(maxSpeed.size())) {
    maxSpeed[static_cast<size_t>(p)] = limit;
  }
  return limit;
}

float VornCarControllerAI::CornerOnlyLimit(int index) const {
  // The table keeps a crest's limit in place of the corner's (a crest rules where it is finite);
  // on a road that turns while it crests the car must respect both, and the crest takes grip
  // from the corner, so it reads the lower. The bank counts where the road holds it, signed into
  // the turn (see RoadBank.h); the usable bank is the least around the waypoint, so a car meets a
  // bank that rises at the turn's entry at the speed of the flatter road.
  const VornNavigateTWaypoints& nav = *NavigateTWaypoints;
  float limit = CorneringLimit(index, nav.radius, nav.waypoints, &nav.usableBank, &nav.radiusHill, false);
  // Where the bank rolls in or out, the strip of road under the car's outer wheels bends up or
  // down by its distance from the centre line times the twist: a dip (or a crest) of its own,
  // taken at the dip's load.
  if (index >= 0 && index < static_cast<int>(nav.bankTwist.size())) {
    const float twist = std::fabs(nav.bankTwist[static_cast<size_t>(index)]);
    if (twist > 0.0f) {
      const float lever = std::fabs(nav.RelativeWaypointPositionSideways.x) + halfCarWidth;
      const float radius = kBankTwistSpan / (lever * twist);  // m: the edge turns lever x twist over the span
      limit = std::min(limit, std::sqrt(kTwistLoad * gravity * radius));
    }
  }
  return limit;
}

float VornCarControllerAI::GetAccel() {
  const float speed = GetCarSpeed();
  const float vMax = GetTargetSpeed();
  const float t = speedOverride > 0.0f && speedOverride < vMax ? speedOverride : vMax;
  float u = t;
  if (copMode) {
    if (copPatrolMode && copPatrolSpeed < t) {
      u = copPatrolSpeed;
    }
    if (!OnTrack && trailCount >= 2 && TrailAt(1).speed > 10.0f) {
      u = 1.2f * TrailAt(1).speed;
    }
  }
  engine::Random& random = world().random();
  const float c0 = std::max(speed + FullAccelMaring, 0.0f);
  if (u > c0) {
    return Clamp01(u - c0 + random.Range(0.0f, humanError));
  }
  if (u == 0.0f || speed > std::max(t - FullAccelMaring, 0.0f)) {
    return 0.0f;
  }
  return Clamp01(1.0f - u / speed + random.Range(-humanError, humanError));
}

float VornCarControllerAI::GetPitLaneSpeedLimit() const {
  if (overrideMaxSpeed || isPitting) {
    return maxSpeedPit;
  }
  const auto& pits = VornWPManager::Track(world()).waypointsPits;
  const int n = static_cast<int>(pits.size());
  if (n == 0) {
    return maxSpeedPit;
  }
  const VornNavigateTWaypoints& nav = *NavigateTWaypoints;
  const int next = std::min(nav.currentWaypointPit + 1, n - 1);
  // Lane radii from the lane's own geometry: three consecutive pit waypoints.
  const int a = std::max(next - 1, 0);
  const int b = std::min(next + 1, n - 1);
  const engine::Transform* pa = pits[static_cast<size_t>(a)].Get();
  const engine::Transform* pn = pits[static_cast<size_t>(next)].Get();
  const engine::Transform* pb = pits[static_cast<size_t>(b)].Get();
  float laneRadius = std::numeric_limits<float>::infinity();
  if (pa && pn && pb && a != next && b != next) {
    const engine::Vector3 u = pn->position() - pa->position();
    const engine::Vector3 w = pb->position() - pn->position();
    const float turn = engine::Vector3::Angle(u, w) / kRadToDeg;  // radians over the two chords
    const float length = 0.5f * (u.Magnitude() + w.Magnitude());
    if (turn > 1e-4f) {
      laneRadius = length / turn;
    }
  }
  const float limit = std::sqrt(gravity * laneRadius * mu);
  return std::isfinite(limit) ? limit / 1.1f : kLargestSpeed;
}

// ---------------------------------------------------------------- braking

float VornCarControllerAI::GetBrakeOnTrack() {
  VornNavigateTWaypoints& nav = *NavigateTWaypoints;
  VornCarControllInput& input = *carInputs;
  float speed = GetCarSpeed();
  if (speed == 0.0f) {
    input.carSpeed = 1.0f;
  }
  const int n = static_cast<int>(nav.waypoints.size());
  const int p = nav.currentWaypointS;
  if (n == 0 || p < 0 || p >= n || static_cast<int>(maxSpeed.size()) < n) {
    return 0.0f;
  }
  const auto limitAt = [&](int index) {
    float value = maxSpeed[static_cast<size_t>(index)];
    if (value <= 0.0f) {
      value = GetMaxSpeed(index, nav.radius, nav.waypoints, nav.usableBank);
      maxSpeed[static_cast<size_t>(index)] = value;
    }
    value = std::min(value, CornerOnlyLimit(index));
    return speedOverride > 0.0f && speedOverride < value ? speedOverride : value;
  };
  float vNext = maxSpeed[static_cast<size_t>((p + 1) % n)];
  if (vNext <= 0.0f) {
    vNext = GetMaxSpeed(p, nav.radius, nav.waypoints, nav.usableBank);
    maxSpeed[static_cast<size_t>(p)] = vNext;
  }
  vNext = std::min(vNext, CornerOnlyLimit((p + 1) % n));
  const float t = speedOverride > 0.0f && speedOverride < vNext ? speedOverride : vNext;
  const float cc = std::max(c, 0.1f);
  float brakingDistance = PlannedBrakingDistance(speed, currentSpeedSqr, cc);
  brakingDistance = std::max(brakingDistance, obstacleDistance);
  const float cap = drivetrain ? c / std::max(tireBrakeForce, 0.1f) : 1.0f;

  if (speed >= t) {
    // At the limit of the corner the car is in, it rides the limit, trimming its speed with a
    // touch of brake beside the throttle (braking for a corner ahead is ThrottleBesideBrake's).
    const float brakeNow = std::min({std::fabs(speed - maxSpeed[static_cast<size_t>(p)]) * 0.5f, 1.0f, cap + 0.1f});
    throttle *= 1.0f - brakeNow;
    return brakeNow;
  }
  if (-nav.RelativeWaypointPositionSideways.z >= brakingDistance) {
    return 0.0f;
  }
  const bool closed = VornWPManager::Instance(world()) == nullptr || VornWPManager::Instance(world())->AutoClose;
  // A branch the car is about to take: its corners lie ahead where the current path goes on.
  const VornSubTrackData* branch = nav.PendingBranch();
  const int entry = branch ? branch->mainTrackInitialWaypoint : -1;
  const int toEntry = entry >= 0 ? (entry - p + n) % n : n;
  // The braking the road leaves the tyres on the way to each corner, as a share of the plan's:
  // over a crest the road falls away under the car and the tyres carry less than its weight (at
  // the speed the car has now; at a crest's own limit they carry nothing), and in a corner on the
  // way part of the grip goes to turning the car and is not there for braking (a share of the
  // friction circle, at the speed the car can have there). The plan to each corner brakes on the
  // mean share up to it: a tightening corner is braked for from its wide entry, not from where
  // it tightens.
  const auto& crests = nav.radiusHill;
  const auto& radii = nav.radius;
  float loadSum = 0.0f;
  int loadCount = 0;
  const auto addLoad = [&](int index) {
    float load = 1.0f;
    if (index < static_cast<int>(crests.size())) {
      const float crest = crests[static_cast<size_t>(index)];
      if (crest > 0.0f && std::isfinite(crest)) {
        load = std::clamp(1.0f - currentSpeedSqr / (gravity * crest), kBrakeLeastLoad, 1.0f);
      }
    }
    if (index < static_cast<int>(radii.size())) {
      const float radius = radii[static_cast<size_t>(index)];
      if (radius > 0.0f && std::isfinite(radius)) {
        const float there = std::min(speed, limitAt(index));
        const float turning = there * there / (radius * cc * load);  // share of the grip it takes
        load *= 1.0f - kBrakeTurningShare * std::min(turning * turning, 1.0f);  // ~ friction circle
      }
    }
    loadSum += std::max(load, kBrakeLeastLoad);
    ++loadCount;
  };
  int b = p;
  for (int looked = 0; looked < n; looked += kBrakeLookStep) {
    if (branch && looked + kBrakeLookStep > toEntry) {
      return std::min(BrakeAlongBranch(*branch, nav.GetWaypointDistance(entry), speed, brakingDistance, cap), 1.0f);
    }
    for (int k = 1; k <= kBrakeLookStep; ++k) {
      addLoad((b + k) % n);
    }
    b += kBrakeLookStep;
    if (b >= n) {
      if (!closed && nav.currentTrack == 0) {
        return 0.0f;  // the open track ends: nothing to brake for beyond the finish
      }
      b -= n;
    }
    const float braking = cc * loadSum / static_cast<float>(loadCount);  // m/s²
    // The lowest limit of the waypoints stepped over: a crest or a tight apex is often narrower
    // than the step, and a car that only looked at every fifth waypoint flew over a crest and
    // landed sideways.
    int lowest = b;
    float limit = limitAt(b);
    for (int k = 1; k < kBrakeLookStep; ++k) {
      const int index = (b - k + n) % n;
      if (const float here = limitAt(index); here < limit) {
        limit = here;
        lowest = index;
      }
    }
    float distance = nav.GetWaypointDistance(lowest);
    if (nav.GoPits() && nav.currentTrack == 0 && p < VornWPManager::Track(world()).pitEntrance && b >= VornWPManager::Track(world()).pitEntrance) {
      limit = GetPitLaneSpeedLimit();
      distance = nav.GetWaypointDistance(VornWPManager::Track(world()).pitEntrance);
    }
    if (speed >= limit) {
      const float need = PlannedBrakingDistance(speed, currentSpeedSqr - limit * limit, braking);
      if (need >= distance) {
        const float brakeNow = Clamp01(std::fabs(speed - limit) * 0.5f * (1.0f - distance / need));
        throttle = ThrottleBesideBrake(brakeNow);
        return std::min(brakeNow, cap);
      }
    }
    if (distance >= std::max(brakingDistance, PlannedBrakingDistance(speed, currentSpeedSqr, braking))) {
      return 0.0f;
    }
  }
  return 0.0f;
}

float VornCarControllerAI::PlannedBrakingDistance(float speed, float speedSqrDrop, float deceleration) const {
  // 0.9 s of road before the brakes bite, then the run that sheds the speed at the deceleration.
  return 0.9f * speed + AggressivenessOnBrake * speedSqrDrop / (2.0f * deceleration);
}

float VornCarControllerAI::BrakeToMakeCorners(float speed) const {
  const VornNavigateTWaypoints& nav = *NavigateTWaypoints;
  const int n = static_cast<int>(nav.waypoints.size());
  const int p = nav.currentWaypointS;
  if (n == 0 || p < 0 || p >= n || static_cast<int>(maxSpeed.size()) < n || tireBrakeForce <= 0.0f) {
    return 0.0f;
  }
  const bool closed = VornWPManager::Instance(world()) == nullptr || VornWPManager::Instance(world())->AutoClose;
  // As far ahead as the driver plans its braking (see GetBrakeOnTrack).
  const float reach = PlannedBrakingDistance(speed, speed * speed, std::max(c, 0.1f)) + kCornerBrakeMinDistance;
  float deceleration = 0.0f;  // m/s²
  for (int k = 0; k < std::min(n, kCornerBrakeLookWaypoints); ++k) {
    int index = p + k;
    if (index >= n) {
      if (!closed && nav.currentTrack == 0) break;
      index -= n;
    }
    const float distance = nav.GetWaypointDistance(index);
    if (distance > reach) break;
    float limit = maxSpeed[static_cast<size_t>(index)];
    if (limit <= 0.0f) continue;  // not filled yet
    limit = std::min(limit, CornerOnlyLimit(index));
    if (speedOverride > 0.0f) limit = std::min(limit, speedOverride);
    if (speed > limit) {
      deceleration = std::max(deceleration, (speed * speed - limit * limit) / (2.0f * std::max(distance, kCornerBrakeMinDistance)));
    }
  }
  const float cap = drivetrain ? c / std::max(tireBrakeForce, 0.1f) : 1.0f;
  return std::min({deceleration / tireBrakeForce, cap, 1.0f});
}

float VornCarControllerAI::BrakeAlongBranch(const VornSubTrackData& branch, float toEntry, float speed,
                                            float brakingDistance, float cap) {
  // The same look-ahead as on the current path, waypoint by waypoint from the branch's first
  // one: its corners (on the bank into their turn) and its crests.
  const float cc = std::max(c, 0.1f);
  const auto& radii = branch.radius1;
  const auto& distances = branch.SegmentDistanceFromStart1;
  const int m = std::min(static_cast<int>(radii.size()), static_cast<int>(distances.size()));
  for (int j = 0; j < m; ++j) {
    const float distance = toEntry + distances[static_cast<size_t>(j)];
    if (distance >= brakingDistance) {
      return 0.0f;
    }
    // The branch is not the car's path yet: its bank into the turn, the least of the waypoints
    // around (as the navigator does for its path), and the grip its crest takes.
    float bank = kLargestSpeed;
    for (int k = std::max(j - 2, 0); k <= std::min(j + 2, m - 1); ++k) {
      bank = std::min(bank, BankIntoTurn(branch.waypointsSerialized, branch.bankedAngle1, k, false));
    }
    const float crestRadius = j < static_cast<int>(branch.radiusHill1.size())
                                  ? branch.radiusHill1[static_cast<size_t>(j)]
                                  : std::numeric_limits<float>::infinity();
    float limit = CornerSpeed(radii[static_cast<size_t>(j)], PlannedBank(bank), crestRadius);
    const float crest = std::sqrt(gravity * crestRadius);
    if (std::isfinite(crest)) {
      limit = std::min(limit, crest);
    }
    limit = limit * CorneringSpeedFactorDAC;
    if (speedOverride > 0.0f && speedOverride < limit) {
      limit = speedOverride;
    }
    if (speed >= limit) {
      const float need = PlannedBrakingDistance(speed, currentSpeedSqr - limit * limit, cc);
      if (need >= distance) {
        const float brakeNow = Clamp01(std::fabs(speed - limit) * 0.5f * (1.0f - distance / std::max(need, 1e-3f)));
        throttle = ThrottleBesideBrake(brakeNow);
        return std::min(brakeNow, cap);
      }
    }
  }
  return 0.0f;
}

float VornCarControllerAI::GetBrakeOnPits() {
  VornNavigateTWaypoints& nav = *NavigateTWaypoints;
  const auto& pits = VornWPManager::Track(world()).waypointsPits;
  const int n = static_cast<int>(pits.size());
  const float speed = GetCarSpeed();
  if (n == 0) {
    return 0.0f;
  }
  float limit = GetPitLaneSpeedLimit();
  // The car's own box: plan a stop there unless it drives through or has already stopped.
  const bool stopHere = !driveThroughPits && !alreadyPit && !isPitting && MyPit >= 0 && MyPit < n;
  if (stopHere && nav.currentWaypointPit <= MyPit + VornWPManager::Track(world()).pitStopSector) {
    if (const engine::Transform* box = pits[static_cast<size_t>(MyPit)].Get()) {
      const engine::Vector3 local = transform().InverseTransformPoint(box->position());
      const float ahead = std::max(local.z - halfCarDepth, 0.0f);
      limit = std::min(limit, std::sqrt(2.0f * kPitStopDeceleration * ahead));
      if (ahead < 1.5f && speed < 1.5f) {
        OnPitsStop();  // computer-driven cars stop in their own box
      }
    }
  }
  if (speed <= limit) {
    return 0.0f;
  }
  const float cap = drivetrain ? c / std::max(tireBrakeForce, 0.1f) : 1.0f;
  const float brakeNow = std::min(Clamp01((speed - limit) * 0.5f), cap + 0.1f);
  throttle = Clamp01(throttle * (1.0f - brakeNow));
  return brakeNow;
}

// ---------------------------------------------------------------- gears

void VornCarControllerAI::ShiftGears() {
  if (HumanDriven() || !(RaceRunning() || rollingStart)) {
    return;
  }
  VornCarControllInput& input = *carInputs;
  const float speed = GetCarSpeed();
  if (VornDrivetrain* train = drivetrain.Get()) {
    // Gear table indices (reverse 0, neutral 1, first 2) to walk the top speeds.
    const int g = GearIndex(train->gear);
    const auto& top = train->gearSpeed;
    if (g < 0 || g >= static_cast<int>(top.size()) || train->shifting || train->gearWanted != train->gear) {
      return;
    }
    const float now = Now();
    const bool delayPassed = now - train->lastShiftTime > train->ShiftSpeed;
    const float topNow = std::fabs(top[static_cast<size_t>(g)]);
    if (train->gear != VornDrivetrain::kReverse && speed >= topNow * shiftUpFactor && train->gear < train->lastGear() &&
        delayPassed) {
      train->gearWanted = train->gear + 1;
      return;
    }
    if (train->gear >= VornDrivetrain::kNeutral &&
        ((input.actualInputTorque < train->maxThrottleToShiftDown && speed <= topNow * shifFactor) || speed <= topNow * 0.4f)) {
      int target = g;
      while (target >= 3 && speed <= std::fabs(top[static_cast<size_t>(target)]) * shifFactor) {
        --target;
      }
      if (target != g && delayPassed) {
        train->gearWanted = GearAtIndex(target);
      }
    }
    return;
  }
  // External physics: the same rules on the requested gear.
  int g = GearIndex(input.targetGearExtarnelPhysics);
  const auto& top = input.gearSpeedsExternalCarPhysics;
  const int last = std::min(input.gearRatiosLengthExternalPhysics + 1, static_cast<int>(top.size()) - 1);
  if (g < 0 || g >= static_cast<int>(top.size())) {
    return;
  }
  if (g != GearIndex(VornDrivetrain::kReverse) && speed >= top[static_cast<size_t>(g)] * shiftUpFactor && g < last) {
    input.targetGearExtarnelPhysics = GearAtIndex(g + 1);
    return;
  }
  if (g >= 3 && speed <= top[static_cast<size_t>(g)] * shifFactor) {
    while (g >= 3 && speed <= top[static_cast<size_t>(g)] * shifFactor) {
      --g;
    }
    input.targetGearExtarnelPhysics = GearAtIndex(g);
  }
}

// ---------------------------------------------------------------- steering

void VornCarControllerAI::ComputeSteering(float dt) {
  VornNavigateTWaypoints& nav = *NavigateTWaypoints;
  const float previousSteering = steering;
  float wanted = steering;
  if (nav.onPits) {
    OnTrack = true;
    const auto& pits = VornWPManager::Track(world()).waypointsPits;
    const int n = static_cast<int>(pits.size());
    const int target = std::clamp(nav.currentWaypointPit, 0, std::max(n - 1, 0));
    const int before = std::max(target - 1, 0);
    if (n > 0 && pits[static_cast<size_t>(target)] && pits[static_cast<size_t>(before)]) {
      const engine::Transform& targetWp = *pits[static_cast<size_t>(target)];
      engine::Vector3 tp = targetWp.position();
      engine::Vector3 pp = pits[static_cast<size_t>(before)]->position();
      const int sector = std::max(VornWPManager::Track(world()).pitStopSector, 1);
      const bool nearBox = !driveThroughPits && target >= MyPit - sector && target <= MyPit + 2 * sector;
      if (nearBox) {
        const auto shift = [&](int index) {
          const float phase = static_cast<float>(index - (MyPit - sector)) / static_cast<float>(sector) * 1.5707963f;
          return VornWPManager::Instance(world()) ? VornWPManager::Instance(world())->pitoffset1 * Clamp01(std::sin(phase))
                                                  : 0.0f;
        };
        tp += targetWp.right() * shift(target);
        pp += targetWp.right() * shift(before);
      }
      wanted = angleSteer = Steer(tp, pp, targetWp, nearBox);
    }
    const float fade = Clamp01(dt * 0.5f);
    overtakeOffsetX -= overtakeOffsetX * fade;
    oppSideCollisionOffsetX -= oppSideCollisionOffsetX * fade;
    trackSidesOffsetX -= trackSidesOffsetX * fade;
    offTrackOffsetX -= offTrackOffsetX * fade;
  } else {
    if (HumanDriven() && !autoSteering) {
      return;
    }
    float r = 0.0f;
    if (copMode && chaseTarget) {
      r = SteerAlongChaseTrail();
    } else {
      if (!copMode) {
        chaseTarget.Reset();
      }
      ClearChaseTrail();
      const int n = static_cast<int>(nav.waypoints.size());
      const int target = nav.currentWaypoint;
      const int before = nav.previousWaypointSteer;
      if (target >= 0 && target < n && before >= 0 && before < n && nav.waypoints[static_cast<size_t>(target)] &&
          nav.waypoints[static_cast<size_t>(before)]) {
        const engine::Transform& targetWp = *nav.waypoints[static_cast<size_t>(target)];
        r = Steer(targetWp.position(), nav.waypoints[static_cast<size_t>(before)]->position(), targetWp, false);
      }
    }
    const float driftShare = maxSteerLock > 0.0f ? std::clamp(DriftAngle / maxSteerLock, -1.0f, 1.0f) : 0.0f;
    wanted = angleSteer = std::clamp(kSteeringGain * r + steeringDriftFactor * driftShare, -1.0f, 1.0f);
  }
  wanted = LimitFrontSlip(wanted);
  // The wheel turns at a limited rate, so the car follows the look-ahead point without weaving.
  const float rate = kSteeringRate * dt;
  steering = engine::Mathf::MoveTowards(previousSteering, wanted, rate);
}

float VornCarControllerAI::OversteerShare() const {
  // Oversteer is the rear tyres sliding past the slip angle of their best grip while the front
  // ones grip better: the car turns more than its path and, left alone, spins. 0 at the best
  // angle, 1 kOversteerRange past it.
  const VornCarControllInput* input = carInputs.Get();
  if (!input || GetCarSpeed() < kSlipLimitMinSpeed || std::fabs(DriftAngle) < kOversteerDriftAngle) {
    return 0.0f;  // the body still runs along its path: a tight corner, not a slide
  }
  float front = 0.0f;
  float rear = 0.0f;
  for (const auto& handle : input->wheels) {
    const VornWheel* wheel = handle.Get();
    if (!wheel || !wheel->isGrounded()) {
      continue;
    }
    float& axle = wheel->steer ? front : rear;
    axle = std::max(axle, wheel->unitAngle);
  }
  const float past = rear - std::max(front, 1.0f) - kOversteerDeadBand;
  return past > 0.0f ? Clamp01(past / kOversteerRange) : 0.0f;
}

float VornCarControllerAI::LimitFrontSlip(float wanted) const {
  // A front tyre turned past the slip angle of its best grip slides on the lower tail of its
  // curve, and the car pushes wide exactly when it needs the grip. So the wheels turn at most
  // that far from the direction their contact patch travels: into the corner for the grip,
  // against it when the tail steps out.
  const VornCarControllInput* input = carInputs.Get();
  if (!input || GetCarSpeed() < kSlipLimitMinSpeed) {
    return wanted;
  }
  float low = -1.0f;
  float high = 1.0f;
  bool any = false;
  for (const auto& handle : input->wheels) {
    const VornWheel* wheel = handle.Get();
    const engine::WheelCollider* collider = wheel ? wheel->collider() : nullptr;
    if (!collider || !wheel->steer || !wheel->isGrounded() || wheel->maxSteerAngle <= 0.0f) {
      continue;
    }
    // Degrees, positive to the right of the car's heading.
    const float travel = collider->steerAngle + std::atan(wheel->sidewaysSlip) * kRadToDeg;
    const float peak = std::atan(collider->sidewaysFriction.extremumSlip) * kRadToDeg;
    // While the tail slides, the front tyres give up their slip angle into the turn in step with
    // the catch (all of it against the slide stays): at their best angle into the turn they kept
    // the yaw going, and a car sliding slowly wide at a bend's entry turned round although the
    // wheel was already against the slide. A slide to the right (positive drift) is a turn to the left.
    const float intoTurn = peak * (1.0f - kOversteerSteerEase * oversteerCatch_);
    const float lowSlip = DriftAngle > 0.0f ? intoTurn : peak;
    const float highSlip = DriftAngle < 0.0f ? intoTurn : peak;
    low = std::max(low, (travel - lowSlip) / wheel->maxSteerAngle);
    high = std::min(high, (travel + highSlip) / wheel->maxSteerAngle);
    any = true;
  }
  if (!any || low > high) {
    return wanted;
  }
  return std::clamp(wanted, low, high);
}

float VornCarControllerAI::Steer(engine::Vector3 target, engine::Vector3 previous, const engine::Transform& offsetFrame,
                                 bool nearBox) {
  VornNavigateTWaypoints& nav = *NavigateTWaypoints;
  float offset = 0.0f;
  if (avoidOpponents && !nav.onPits) {
    GetSteerCorrection();
    offset = std::clamp(AvoidanceOffset() + ExternalSteerOffset, globalClampL, globalClampR);
  } else {
    offTrackOffsetX = 0.0f;
  }
  if (!OnTrack && !nav.onPits && !copMode) {
    offset = RejoinOffset(offsetFrame, offset);
  } else {
    rejoinWaiting_ = false;
  }
  const engine::Vector3 right = offsetFrame.right();
  target += right * offset;
  previous += right * offset;

  float lookAhead = lookAheadDistance;
  if (nearBox) {
    lookAhead = std::clamp(lookAhead / 3.0f, halfCarDepth, std::max(3.0f * CarDepth, halfCarDepth));
  }
  float segment = 0.0f;
  if (nav.onPits) {
    const auto& pits = VornWPManager::Track(world()).waypointsPits;
    const int before = std::max(nav.currentWaypointPit - 1, 0);
    if (before < static_cast<int>(pits.size()) && pits[static_cast<size_t>(before)]) {
      segment = pits[static_cast<size_t>(before)]->InverseTransformPoint(offsetFrame.position()).z;
    }
  } else {
    const int cw = nav.currentWaypoint;
    const float* here = At(nav.SegmentDistanceFromStart, cw);
    const float* back = At(nav.SegmentDistanceFromStart, cw - 1);
    segment = here && back ? *here - *back : engine::Vector3::Distance(target, previous);
  }
  if (segment <= 1e-3f) {
    segment = std::max(engine::Vector3::Distance(target, previous), 1e-3f);
  }
  const float f = Clamp01(1.0f - std::fabs(lookAhead + nav.RelativeWaypointPosition.z) / segment);
  engine::Vector3 point = previous + (target - previous) * f;
  if (engine::Transform* marker = nav.CurrentWaypointTransform()) {
    marker->SetPosition(point);
  }

  const engine::Transform* wheels = wheelsCenter.Get();
  const engine::Transform& frame = wheels ? *wheels : transform();
  point.y = frame.position().y;
  const engine::Vector3 local = frame.InverseTransformPoint(point);
  const float length = std::sqrt(local.x * local.x + local.z * local.z);
  if (length <= 1e-4f) {
    return 0.0f;
  }
  const float m = 1500.0f / mass;
  const float g = m >= 0.7f ? std::min(m, 2.0f) - 1.0f : -0.3f;
  return local.x / (length * (1.0f + g * Clamp01(LOOKAHEAD_FACTOR * 0.25f)));
}

// ---------------------------------------------------------------- friction, difficulty, pits

void VornCarControllerAI::GetFriction() {
  const VornDrivetrain* train = drivetrain.Get();
  if (!train) {
    return;
  }
  if (kFriction.size() < 2) {
    kFriction.resize(2, 1.0f);
  }
  const size_t count = std::min<size_t>(2, train->kFriction.size());
  for (size_t i = 0; i < count; ++i) {
    // The driver corners on the grip it can hold, not on the tyre's peak.
    kFriction[i] = train->kFriction[i] * (i == 0 ? kUsableGripShare : 1.0f);
  }
  tireBrakeForce = train->tireBrakeForce;
}

void VornCarControllerAI::DoDac() {
  const VornCarControllerAI* player = nullptr;
  if (player1IndexDAC >= 0 && player1IndexDAC < static_cast<int>(OpponentsVar.size())) {
    player = OpponentsVar[static_cast<size_t>(player1IndexDAC)].Get();
  }
  if (!player || player == this) {
    CorneringSpeedFactorDAC = 1.0f;
    return;
  }
  const float gap = Position - player->Position;
  const float target = targetDistanceFromPlayer;
  const float threshold = std::max(std::fabs(targetDistanceFromPlayerThreshold), 1e-3f);
  float a = 0.0f;
  if (gap < target) {
    a = 0.5f - std::fabs((gap - target) / (2.0f * threshold));
  } else if ((racePosition >= player->racePosition && target >= 0.0f) ||
             (racePosition <= player->racePosition && target < 0.0f)) {
    a = (gap - target) / (2.0f * threshold) + 0.5f;
  } else {
    const VornNavigateTWaypoints* mine = NavigateTWaypoints.Get();
    const VornNavigateTWaypoints* theirs = player->NavigateTWaypoints.Get();
    a = mine && theirs && mine->Lap() < theirs->Lap() ? 1.0f : 0.0f;
  }
  a = Clamp01(a);
  AggressivenessOnBrake = maxAgressivenesOnBrakeDAC + (minAgressivenesOnBrakeDAC - maxAgressivenesOnBrakeDAC) * a;
  CorneringSpeedFactorDAC = minCorneringSpeedFactorDAC + (maxCorneringSpeedFactorDAC - minCorneringSpeedFactorDAC) * a;
}

void VornCarControllerAI::CheckPitDecision() {
  VornDrivetrain* train = drivetrain.Get();
  VornNavigateTWaypoints* nav = NavigateTWaypoints.Get();
  if (!train || !nav || nav->GoPits() || alreadyPit) {
    return;
  }
  if (HumanDriven() && !(autoSteering && pitsAutopilot)) {
    return;
  }
  const VornWPManager* track = VornWPManager::Instance(world());
  if (!track || !track->pitsActive) {
    return;
  }
  float freshGrip = 1.0f;
  if (!train->wheels.empty() && train->wheels.front()) {
    freshGrip = train->wheels.front()->originalB2;
  }
  const bool lowFuel = FuelMass() < train->fuelTankCapacity * fuelloadPorcentage;
  const bool wornTyres = train->tyreWear >= 0.0f && train->tyreWear < freshGrip * tyrechangePorcentage;
  if ((lowFuel || wornTyres) && nav->Lap() != RaceState::Of(world()).totalLaps) {
    nav->SetGoPits(true);
  }
}

float VornCarControllerAI::FuelMass() const {
  const VornDrivetrain* train = drivetrain.Get();
  if (!train) {
    return 0.0f;
  }
  if (const engine::Rigidbody* tank = train->fuelTank.Get()) {
    return tank->mass;
  }
  return std::max(train->fuel, 0.0f);
}

}  // namespace vorn
