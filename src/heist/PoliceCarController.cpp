/*
 * Drives a police car through three inputs that separate the decisions from the wheels. OnFrame
 * sets throttle and steering, either for cruising or through ChaseTarget, clamps them and lines up
 * the wheel models. OnFixedStep then passes the inputs to the colliders, where each wheel's flags
 * decide whether it takes drive, steering or braking. A contact with the player sets
 * targetToChase, and an empty target means cruising.
 */
#include "heist/PoliceCarController.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/GameObject.h"

namespace vorn {

void PoliceCarController::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<Wheel>("Wheel")
      .Field("wheelModel", &Wheel::wheelModel)
      .Field("wheelCollider", &Wheel::wheelCollider)
      .Field("isTraction", &Wheel::isTraction)
      .Field("isSteering", &Wheel::isSteering)
      .Field("isBraking", &Wheel::isBraking);
  using C = PoliceCarController;
  registry.RegisterComponent<PoliceCarController>("PoliceCarController")
      .Field("COM", &C::COM)
      .Field("wheels", &C::wheels)
      .Field("throttleInput", &C::throttleInput)
      .Field("brakeInput", &C::brakeInput)
      .Field("steerInput", &C::steerInput)
      .Field("maxSpeed", &C::maxSpeed)
      .Field("targetToChase", &C::targetToChase);
}

// An empty handle is looked up again on each call, so a body added later is still found; the
// result is null as long as the object has none.
engine::Rigidbody* PoliceCarController::Rigid() {
  if (!rigid_) {
    rigid_ = gameObject().GetComponent<engine::Rigidbody>();
  }
  return rigid_.Get();
}

void PoliceCarController::OnCreate() {
  engine::Rigidbody* body = Rigid();
  const engine::Transform* centre = COM.Get();
  if (body && centre) {
    // The marker's position is in world space, while the body takes its centre of mass in its own
    // frame.
    body->SetCenterOfMass(transform().InverseTransformPoint(centre->position()));
  }
}

void PoliceCarController::OnFrame() {
  // Cruising values, used unless there is a target. They overwrite what a past chase left in the
  // inputs.
  float steer = 0.0f;
  float throttle = 0.5f;
  if (targetToChase) {
    // ChaseTarget may drop the target during this call. The zero throttle and steering it then
    // sets hold for this frame, and cruising at half throttle starts with the next.
    ChaseTarget();
    steer = steerInput;
    throttle = throttleInput;
  }
  throttleInput = std::clamp(throttle, 0.0f, 1.0f);
  brakeInput = std::clamp(brakeInput, 0.0f, 1.0f);
  steerInput = std::clamp(steer, -1.0f, 1.0f);
  AlignWheels();
}

void PoliceCarController::ChaseTarget() {
  const engine::Transform* target = targetToChase.Get();
  if (!target) {
    return;
  }
  const engine::Vector3 offset = target->position() - transform().position();
  const float distance = offset.Magnitude();
  const engine::Vector3 direction = distance > 1e-5f ? offset / distance : engine::Vector3::Zero();
  // Steering has two positions only: any target to the right gives full right, and one to the left
  // or exactly in line gives full left.
  steerInput = engine::Vector3::Dot(direction, transform().right()) > 0.0f ? 1.0f : -1.0f;
  throttleInput = 1.0f;
  // Checked last, so that giving up overrides the full throttle and steering set just above.
  if (distance > kGiveUpDistance) {
    targetToChase = nullptr;
    throttleInput = 0.0f;
    steerInput = 0.0f;
  }
}

void PoliceCarController::StopChase() {
  targetToChase = nullptr;
  throttleInput = 0.0f;
  steerInput = 0.0f;
}

void PoliceCarController::FollowPath() {
  throttleInput = 0.5f;
  steerInput = 0.0f;
}

void PoliceCarController::ClampInputs() {
  throttleInput = std::clamp(throttleInput, 0.0f, 1.0f);
  brakeInput = std::clamp(brakeInput, 0.0f, 1.0f);
  steerInput = std::clamp(steerInput, -1.0f, 1.0f);
}

// Visual only: the models follow the colliders, and a wheel missing either part is passed over.
void PoliceCarController::AlignWheels() {
  for (const Wheel& wheel : wheels) {
    engine::WheelCollider* collider = wheel.wheelCollider.Get();
    engine::Transform* model = wheel.wheelModel.Get();
    if (!collider || !model) {
      continue;
    }
    engine::Vector3 position;
    engine::Quaternion rotation;
    collider->GetWorldPose(position, rotation);
    model->SetPositionAndRotation(position, rotation);
  }
}

void PoliceCarController::ApplyThrottle() {
  for (const Wheel& wheel : wheels) {
    if (engine::WheelCollider* collider = wheel.wheelCollider.Get(); collider && wheel.isTraction) {
      // With maxSpeed at 160, full throttle puts 160 N·m on each traction wheel and cruising at
      // 0.5 puts 80.
      collider->motorTorque = maxSpeed * throttleInput;
    }
  }
}

void PoliceCarController::ApplySteering() {
  for (const Wheel& wheel : wheels) {
    if (engine::WheelCollider* collider = wheel.wheelCollider.Get(); collider && wheel.isSteering) {
      collider->steerAngle = steerInput * kSteerLock;
    }
  }
}

void PoliceCarController::ApplyBrakes() {
  for (const Wheel& wheel : wheels) {
    if (engine::WheelCollider* collider = wheel.wheelCollider.Get(); collider && wheel.isBraking) {
      collider->brakeTorque = brakeInput * kBrakeTorque;
    }
  }
}

// Uses the inputs of the latest frame, so several steps in a row may apply the same values.
// Without a body currentSpeed keeps its old value, but the wheels are still driven.
void PoliceCarController::OnFixedStep() {
  if (engine::Rigidbody* body = Rigid()) {
    currentSpeed = body->velocity().Magnitude() * 3.6f;
  }
  ApplyThrottle();
  ApplySteering();
  ApplyBrakes();
}

// Sets the target only; the next OnFrame acts on it. After the car has given up, a new contact
// starts the chase again.
void PoliceCarController::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.transform && collision.CompareTag("Player")) {
    targetToChase = collision.transform;
  }
}

}  // namespace vorn
