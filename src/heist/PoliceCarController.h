#pragma once
// The simple pursuer: straight ahead at half throttle until the player's car (tag "Player")
// touches it, then full throttle with the steering hard over toward the player's side; it gives
// up when the player is more than kGiveUpDistance away. Each car is set off by its own contact.

#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class Rigidbody;
class Transform;
class WheelCollider;
}  // namespace engine

namespace vorn {

/// One wheel of a PoliceCarController and which inputs it takes.
struct Wheel {
  engine::Handle<engine::Transform> wheelModel;        ///< the visible wheel
  engine::Handle<engine::WheelCollider> wheelCollider;
  bool isTraction = false;
  bool isSteering = false;
  bool isBraking = false;
};

class PoliceCarController : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<engine::Transform> COM;  ///< marks the centre of mass
  std::vector<Wheel> wheels;
  float throttleInput = 0.0f;  ///< 0..1
  float brakeInput = 0.0f;     ///< 0..1
  float steerInput = 0.0f;     ///< -1..1
  float currentSpeed = 0.0f;   ///< km/h
  /// Scale of the drive torque (N·m at full throttle); the speed itself is not limited.
  float maxSpeed = 160.0f;
  engine::Handle<engine::Transform> targetToChase;

  /// The chase is dropped beyond this distance from the target, m.
  static constexpr float kGiveUpDistance = 100.0f;
  /// Steering lock of the steering wheels, degrees.
  static constexpr float kSteerLock = 30.0f;
  /// Brake torque at full brake input, N·m.
  static constexpr float kBrakeTorque = 3000.0f;

  /// The body on this object (looked up on first use).
  engine::Rigidbody* Rigid();

  void ChaseTarget();
  void StopChase();
  void FollowPath();
  void ClampInputs();
  void AlignWheels();
  void ApplyThrottle();
  void ApplySteering();
  void ApplyBrakes();

  void OnCreate() override;
  void OnFrame() override;
  void OnFixedStep() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Handle<engine::Rigidbody> rigid_;
};

}  // namespace vorn
