#pragma once
// One wheel of a car, on a child object of the car's Rigidbody. Every physics
// step it casts a ray down its suspension, pushes the body up with a spring and
// damper, and applies slip-based tyre forces (plus rolling resistance) at the
// contact. The wheel hangs below its object: fully compressed the wheel centre
// is at `center`, fully extended `suspensionDistance` lower along the object's -y.
// It has no shape of its own: ray casts and contacts never see it.

#include <string_view>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelFrictionCurve.h"


namespace engine {

class ComponentRegistry;
class PhysicsWorld;
class Rigidbody;

/// Where a grounded wheel touches the ground.
struct WheelHit {
  Vector3 point;                  ///< contact point (world)
  Vector3 normal;                 ///< ground normal (world, unit)
  Vector3 forwardDir;             ///< rolling direction on the ground (world, unit)
  Vector3 sidewaysDir;            ///< sideways direction on the ground (world, unit)
  float force = 0.0f;             ///< suspension load (N)
  float forwardSlip = 0.0f;       ///< positive when the tyre spins faster than the ground moves
  float sidewaysSlip = 0.0f;      ///< sideways speed over rolling speed; positive sliding to the right
  Collider* collider = nullptr;   ///< the ground's collider
};

class WheelCollider final : public Collider {
 public:
  static void Register(ComponentRegistry& registry);

  // ---- serialised settings ----
  float mass = 20.0f;                 ///< kg of the wheel (its spin inertia is 0.5·mass·radius²)
  float radius = 0.5f;                ///< m
  float suspensionDistance = 0.3f;    ///< m of suspension travel
  float forceAppPointDistance = 0.0f; ///< m above the contact point where tyre forces act (less roll)
  float wheelDampingRate = 0.25f;     ///< N·m·s/rad of spin damping
  float rollingResistance = 0.015f;   ///< rolling resistance coefficient (force = coefficient · load)
  Vector3 center;                     ///< local position of the wheel centre at full compression (m)
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

  // ---- driving inputs ----
  float motorTorque = 0.0f;   ///< N·m, positive drives forward
  float brakeTorque = 0.0f;   ///< N·m, >= 0
  float steerAngle = 0.0f;    ///< degrees about the wheel object's up axis, positive to the right

  // ---- state (after the last step) ----
  bool isGrounded() const { return grounded_; }
  /// Spin (revolutions per minute), positive rolling forward.
  float rpm() const;
  /// Fills hit and returns true when grounded.
  bool GetGroundHit(WheelHit& hit) const;
  /// Pose for the visible wheel: centre on the suspension, rotated by steering and spin.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  /// Puts a visible wheel model at GetWorldPose. A model that hangs from the wheel's own object
  /// (unscaled) takes the pose as local values, without a round trip through world space.
  void PoseModel(Transform& model) const;
  /// Compression of the suspension (m, 0 fully extended).
  float compression() const { return compression_; }

  ColliderShape Shape() const override { return {}; }

 private:
  friend class PhysicsWorld;

  /// One physics step: suspension and tyre forces onto body, which carries wheelCount wheels and
  /// whose centre of mass is at bodyCenter (world, m).
  void Simulate(PhysicsWorld& physics, Rigidbody& body, Vector3 bodyCenter, int wheelCount, float gravity, float dt);
  void SimulateAirborne(float dt);

  bool grounded_ = false;
  float compression_ = 0.0f;        ///< m
  float angularVelocity_ = 0.0f;    ///< rad/s
  float spinAngle_ = 0.0f;          ///< degrees, wrapped to [0, 360)
  WheelHit hit_;
  bool warnedNoBody_ = false;
};

}  // namespace engine
