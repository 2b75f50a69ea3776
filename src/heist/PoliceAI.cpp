/*
 * Drives a four-wheeled police car in one of two modes, chosen afresh each frame: along the
 * waypoint chain or after the player. Both modes end in Steer, ApplyThrottle and the brake
 * methods, which write straight to the wheel colliders; the visible wheels are then copied from
 * those. The physics step measures the speed that ApplyThrottle checks, cuts the drive above the
 * limit and adds the downforce. The cars of a world share one list, through which a single contact
 * with the player sets them all chasing.
 */
#include "heist/PoliceAI.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficRegistry.h"
#include "platform/traffic/TrafficWaypoint.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace vorn {

void PoliceAI::Register(engine::ComponentRegistry& registry) {
  using P = PoliceAI;
  registry.RegisterComponent<PoliceAI>("PoliceAI")
      .Field("wheelFR", &P::wheelFR)
      .Field("wheelFL", &P::wheelFL)
      .Field("wheelBR", &P::wheelBR)
      .Field("wheelBL", &P::wheelBL)
      .Field("wheelFRg", &P::wheelFRg)
      .Field("wheelFLg", &P::wheelFLg)
      .Field("wheelBRg", &P::wheelBRg)
      .Field("wheelBLg", &P::wheelBLg)
      .Field("maxTorque", &P::maxTorque)
      .Field("maxSteerAngle", &P::maxSteerAngle)
      .Field("maxBrakeTorque", &P::maxBrakeTorque)
      .Field("downforce", &P::downforce)
      .Field("rb", &P::rb)
      .Field("centerOfMassOffset", &P::centerOfMassOffset)
      .Field("maxSpeed", &P::maxSpeed)
      .Field("detectionDistance", &P::detectionDistance)
      .Field("stuckThreshold", &P::stuckThreshold)
      .Field("isBraking", &P::isBraking)
      .Field("isFollowingPlayer", &P::isFollowingPlayer)
      .Field("player", &P::player)
      .Field("currentWaypoint", &P::currentWaypoint)
      .Field("nextWaypoint", &P::nextWaypoint)
      .Field("waitingAtWaypoint", &P::waitingAtWaypoint)
      .Field("desiredSpeed", &P::desiredSpeed)
      .Field("lookAhead", &P::lookAhead);
}

void PoliceAI::Steer(float steerInput) {
  const float angle = maxSteerAngle * steerInput;
  if (engine::WheelCollider* fr = wheelFR.Get()) fr->steerAngle = angle;
  if (engine::WheelCollider* fl = wheelFL.Get()) fl->steerAngle = angle;
}

void PoliceAI::SetRearTorque(float torque) {
  if (engine::WheelCollider* br = wheelBR.Get()) br->motorTorque = torque;
  if (engine::WheelCollider* bl = wheelBL.Get()) bl->motorTorque = torque;
}

// At or above maxSpeed, or while isReversing is set, zero is written instead of skipping the call,
// because the wheels would otherwise go on with the last torque they were given.
void PoliceAI::ApplyThrottle(float intensity) {
  SetRearTorque(currentSpeed < maxSpeed && !isReversing ? maxTorque * intensity : 0.0f);
}

void PoliceAI::ApplyBrakes() {
  if (engine::WheelCollider* br = wheelBR.Get()) br->brakeTorque = maxBrakeTorque;
  if (engine::WheelCollider* bl = wheelBL.Get()) bl->brakeTorque = maxBrakeTorque;
}

void PoliceAI::ReleaseBrakes() {
  if (engine::WheelCollider* br = wheelBR.Get()) br->brakeTorque = 0.0f;
  if (engine::WheelCollider* bl = wheelBL.Get()) bl->brakeTorque = 0.0f;
}

void PoliceAI::OnStart() {
  if (engine::Rigidbody* body = rb.Get()) {
    body->SetCenterOfMass(centerOfMassOffset);
  }
  AllPoliceCars(world()).emplace_back(this);
  FindClosestWaypoint();
}

// Takes this car off the shared list and clears out handles that no longer lead to a car, so that
// the alarm in OnCollisionEnter does not go through stale entries.
void PoliceAI::OnDestroy() {
  std::vector<engine::Handle<PoliceAI>>& allPoliceCars = AllPoliceCars(world());
  allPoliceCars.erase(std::remove_if(allPoliceCars.begin(), allPoliceCars.end(),
                                     [this](const engine::Handle<PoliceAI>& car) { return !car || car.Get() == this; }),
                      allPoliceCars.end());
}

// A waypoint found here replaces the ones set in the scene; without a registry or a nearest
// waypoint the scene's values stay.
void PoliceAI::FindClosestWaypoint() {
  const engine::TrafficRegistry* registry = world().FindObjectOfType<engine::TrafficRegistry>();
  if (!registry) {
    return;
  }
  if (engine::TrafficWaypoint* nearest = registry->Nearest(transform().position())) {
    currentWaypoint = nearest;
    nextWaypoint = nearest->nextWaypoint;
  }
}

void PoliceAI::OnFrame() {
  // The flag alone is not enough: if the player handle is empty, the car falls back to its
  // waypoints.
  if (isFollowingPlayer && player) {
    FollowPlayer();
  } else {
    NavigateWaypoints();
  }
  UpdateWheelPositions();
}

void PoliceAI::NavigateWaypoints() {
  engine::TrafficWaypoint* target = currentWaypoint.Get();
  if (!target) {
    return;
  }
  // The frame that brings the wait down to zero or below still brakes; the car drives on from the
  // frame after it.
  if (waitingAtWaypoint > 0.0f) {
    waitingAtWaypoint -= world().time().deltaTime();
    stopNow = true;
    ApplyThrottle(0.0f);
    ApplyBrakes();
    return;
  }
  stopNow = false;
  if (!isBraking) {
    ReleaseBrakes();
  }
  const engine::Vector3 position = transform().position();
  const engine::Vector3 toTarget = target->position() - position;
  const float angle = engine::Vector3::SignedAngle(transform().forward(), toTarget, engine::Vector3::Up());
  // Steer multiplies by maxSteerAngle again, so the wheels point at the target up to full lock.
  // With a 30 degree lock, a target 15 degrees to the side gives 0.5 and 15 degrees of wheel, and
  // one at 90 degrees is clamped to 1 and gives 30.
  Steer(std::clamp(angle / maxSteerAngle, -1.0f, 1.0f));
  if (toTarget.Magnitude() < target->radius) {
    PassWaypoint();
    return;
  }
  AdjustSpeedForWaypoint();
  ApplyThrottle(1.0f);
}

// Shifts the chain by one waypoint. At its end currentWaypoint becomes empty, and since
// NavigateWaypoints then returns before it releases the brakes, the car stays braked until a chase
// begins.
void PoliceAI::PassWaypoint() {
  pastWaypoint = currentWaypoint;
  currentWaypoint = nextWaypoint;
  engine::TrafficWaypoint* now = currentWaypoint.Get();
  if (!now) {
    ApplyThrottle(0.0f);
    ApplyBrakes();
    return;
  }
  nextWaypoint = now->nextWaypoint;
}

void PoliceAI::AdjustSpeedForWaypoint() {
  const engine::TrafficWaypoint* after = nextWaypoint.Get();
  if (!currentWaypoint || !after) {
    return;
  }
  const engine::Vector3 forward = transform().forward();
  const engine::Vector3 toNext = after->position() - transform().position();
  // If either vector has almost no length, for instance when the car stands on the waypoint, there
  // is no angle to measure.
  if (forward.Magnitude() * toNext.Magnitude() < 1e-15f) {
    ApplyThrottle(1.0f);
    return;
  }
  ApplyThrottle(engine::Vector3::Angle(forward, toNext) > 45.0f ? 0.5f : 1.0f);
}

void PoliceAI::FollowPlayer() {
  engine::Transform* chased = player.Get();
  // While isReversing is set, steering and throttle stay as StartReversing left them; the obstacle
  // check below still runs, as it is what ends that state.
  if (!isReversing && chased) {
    if (!isBraking) {
      ReleaseBrakes();
    }
    const engine::Vector3 local = transform().InverseTransformPoint(chased->position());
    const float length = local.Magnitude();
    // The sideways share of the direction in the car's own frame, which is within -1..1 without a
    // clamp. A player 3 m to the right and 4 m ahead gives 3 / 5 = 0.6, so 18 degrees of a 30
    // degree lock.
    Steer(length > 0.0f ? local.x / length : 0.0f);
    const float distance = engine::Vector3::Distance(transform().position(), chased->position());
    ApplyThrottle(distance > 10.0f ? 1.0f : 0.5f);
  }
  CheckForObstacles();
}

// Times how long the ray ahead has been blocked. One clear ray sets the time back to zero, so
// short blockages do not add up to stuckThreshold.
void PoliceAI::CheckForObstacles() {
  const engine::Vector3 origin = transform().position() + engine::Vector3::Up() * 0.5f;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(world(), origin, transform().forward(), hit, detectionDistance)) {
    stuckTime = 0.0f;
    if (isReversing) {
      StopReversing();
    }
    return;
  }
  // A hit on this layer neither adds to stuckTime nor clears it, and it does not end a running
  // StartReversing state either.
  if (hit.collider && hit.collider->gameObject().layer() == engine::LayerMask::NameToLayer("Ignore Raycast")) {
    return;
  }
  stuckTime += world().time().deltaTime();
  if (stuckTime > stuckThreshold) {
    StartReversing();
  }
}

void PoliceAI::StartReversing() {
  isReversing = true;
  Steer(-1.0f);
  ApplyThrottle(-1.0f);
}

// Straightens the wheels and clears the flag, so FollowPlayer takes over steering and throttle
// again on the next frame.
void PoliceAI::StopReversing() {
  isReversing = false;
  Steer(0.0f);
}

void PoliceAI::StartFollowingPlayer(engine::Transform& playerTransform) {
  player = playerTransform;
  isFollowingPlayer = true;
}

void PoliceAI::UpdateWheelPositions() {
  UpdateSingleWheel(wheelFR.Get(), wheelFRg.Get());
  UpdateSingleWheel(wheelFL.Get(), wheelFLg.Get());
  UpdateSingleWheel(wheelBR.Get(), wheelBRg.Get());
  UpdateSingleWheel(wheelBL.Get(), wheelBLg.Get());
}

// Copies the collider's world pose, with its steering, spin and suspension travel, to the model. A
// wheel lacking either part is skipped, so a car may be wired only in part.
void PoliceAI::UpdateSingleWheel(engine::WheelCollider* wheel, engine::GameObject* model) {
  if (!wheel || !model) {
    return;
  }
  engine::Vector3 position;
  engine::Quaternion rotation;
  wheel->GetWorldPose(position, rotation);
  model->transform().SetPositionAndRotation(position, rotation);
}

void PoliceAI::OnFixedStep() {
  engine::Rigidbody* body = rb.Get();
  if (!body) {
    return;
  }
  const float metresPerSecond = body->velocity().Magnitude();
  // From m/s to km/h, the unit of maxSpeed: 10 m/s is 36 km/h.
  currentSpeed = metresPerSecond * 3.6f;
  // Torque is otherwise set once a frame, and several physics steps may run in between, so the
  // limit is checked here as well.
  if (currentSpeed > maxSpeed) {
    ApplyThrottle(0.0f);
  }
  // Pushes along the car's own down axis and grows with the speed in m/s, not km/h: 100 at 20 m/s
  // gives 2000 N.
  body->AddForce(-transform().up() * downforce * metresPerSecond);
  if (isBraking) {
    ApplyBrakes();
  }
}

void PoliceAI::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.transform || !collision.CompareTag("Player")) {
    return;
  }
  engine::Transform& chased = *collision.transform;
  // This car is on the list too since its OnStart, so it needs no call of its own. Cars that start
  // later join the chase at the next contact.
  for (const engine::Handle<PoliceAI>& car : AllPoliceCars(world())) {
    if (PoliceAI* police = car.Get()) {
      police->StartFollowingPlayer(chased);
    }
  }
}

}  // namespace vorn
