#pragma once
// One wheel of a car with the built-in drivetrain: wraps the engine's wheel collider on the same
// object and moves the visible wheel model. The drivetrain sets its torque, brake and steering every
// physics step; the wheel reads back its slip after the step, in units of the slip at which its tyre
// grips best (1 = at the peak, above 1 = sliding), for the driving aids and the driving meters.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class Transform;
class WheelCollider;
}  // namespace engine

namespace vorn {

class VornWheel : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  // ---- set-up (template fields) ----
  /// The visible wheel model; placed at the collider's pose every frame (may be empty).
  engine::Handle<engine::Transform> model;
  /// Engine torque reaches this wheel.
  bool power = false;
  /// The steering turns this wheel.
  bool steer = false;
  /// The handbrake locks this wheel.
  bool handbrake = false;
  /// Steering lock at full steering input (degrees).
  float maxSteerAngle = 32.0f;
  /// Share of the car's brake torque on this wheel, 0..1 (fronts usually carry more).
  float brakeShare = 0.25f;
  /// Peak grip coefficient of a fresh tyre (the forward friction curve's peak); the tyre change restores it.
  float originalB2 = 1.0f;

  // ---- state after the last physics step ----
  /// Forward slip in units of the slip at peak grip (>= 0; 1 = at the peak).
  float unitSlip = 0.0f;
  /// Sideways slip angle in units of the slip angle at peak grip (>= 0; 1 = at the peak).
  float unitAngle = 0.0f;
  /// Signed forward slip ratio: positive while spinning, negative while locking.
  float forwardSlip = 0.0f;
  /// Signed sideways slip: sideways speed over rolling speed, positive sliding right.
  float sidewaysSlip = 0.0f;
  /// Suspension load (N), 0 in the air.
  float load = 0.0f;
  /// Extra brake demand from the stability control, 0..1, added to the driver's brake on this wheel.
  float escBrake = 0.0f;

  void OnCreate() override;
  void OnFixedStep() override;
  void OnFrame() override;

  /// The wrapped collider (nullptr when the object has none).
  engine::WheelCollider* collider() const;
  bool isGrounded() const;
  /// Wheel radius (m); 0.35 without a collider.
  float radius() const;
  /// Spin (rad/s), positive rolling forward.
  float angularVelocity() const;
  /// Sets the peak grip of this tyre (worn or fresh) on both friction curves, keeping their shapes.
  void SetGrip(float peakGrip);
  /// Drives the collider for the next step: motor torque (N·m), brake torque (N·m), steering (degrees).
  void Apply(float motorTorque, float brakeTorque, float steerAngle);
  /// Reads the slip and load of the last physics step (runs every step; the aids call it first).
  void RefreshSlip();

 private:
  /// Copies the collider's pose onto the model.
  void UpdateModel();

  engine::Handle<engine::WheelCollider> collider_;
  /// The collider's friction curves as set up in the template, before any wear.
  float baseForwardPeak_ = 1.0f;
  float baseForwardAsymptote_ = 0.5f;
  float baseSidewaysPeak_ = 1.0f;
  float baseSidewaysAsymptote_ = 0.5f;
  bool warnedNoCollider_ = false;
};

}  // namespace vorn
