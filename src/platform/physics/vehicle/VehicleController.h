#pragma once
// A complete car on four wheel colliders: engine with a torque curve, gearbox with an automatic,
// speed-sensitive steering, brakes with optional anti-lock, a handbrake, and optional traction and
// stability control. It sits on the car's Rigidbody object (or below it) and drives the wheels every
// physics step from four inputs:
//
//   throttleInput   -1..1; positive drives forwards, negative backwards (the automatic brakes the
//                   car to a stop first, then engages reverse)
//   brakeInput      0..1
//   steerInput      -1 (left) .. 1 (right), times the speed-sensitive lock
//   handbrakeInput  0..1, on the rear wheels
//
// With externalControl off the car fills those inputs itself from the player's devices (keys,
// game controller, and on phones the on-screen controls and tilt, see VehicleDeviceInput);
// with it on, whoever controls the car writes them. canControl off ignores every input and holds
// the car with its brakes.
//
// Gear numbers: -1 reverse, 0 neutral, 1 .. gearCount() forward gears.

#include "platform/physics/vehicle/VehicleDeviceInput.h"
#include "platform/physics/vehicle/VehicleEngine.h"
#include "platform/physics/vehicle/VehicleGearbox.h"
#include "platform/physics/vehicle/VehicleSteering.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {

class ComponentRegistry;
class Rigidbody;
class Transform;
class WheelCollider;

/// Which wheels the engine drives (values as stored in scene files).
enum class VehicleDriveType { FrontWheels = 0, RearWheels = 1, AllWheels = 2 };

class VehicleController final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  static constexpr int kFrontLeft = 0;
  static constexpr int kFrontRight = 1;
  static constexpr int kRearLeft = 2;
  static constexpr int kRearRight = 3;

  // ---- settings ----
  VehicleEngine engine;
  VehicleGearbox gearbox;
  VehicleSteering steering;
  VehicleDriveType driveType = VehicleDriveType::RearWheels;
  /// Brake torque of all four wheels together at full brake (N·m).
  float brakeTorque = 9000.0f;
  /// Share of the brake torque on the front axle, 0..1.
  float frontBrakeShare = 0.6f;
  /// Brake torque on each rear wheel at full handbrake (N·m).
  float handbrakeTorque = 2500.0f;
  /// Anti-lock brakes: while a braked wheel slips more than absSlipLimit times its tyre's peak slip,
  /// its brake is eased off, and given back once it grips again.
  bool antiLockBrakes = true;
  float absSlipLimit = 1.5f;
  /// Traction control: the throttle is cut back while a driven wheel spins more than
  /// tractionSlipLimit times its tyre's peak slip.
  bool tractionControl = true;
  float tractionSlipLimit = 1.5f;
  /// Stability control: while the body slides more than stabilityDriftAngle degrees off its heading,
  /// the throttle is eased and the outer front wheel braked, which turns the nose back onto the path.
  /// Without it a rear-driven car on the throttle near its grip spins instead of holding the corner.
  bool stabilityControl = true;
  float stabilityDriftAngle = 8.0f;  ///< degrees of body slide before it acts
  float stabilityStrength = 1.0f;    ///< 0..1, scales how hard it acts
  /// Steering per g of sideways device tilt (mobile steering mode 1).
  float tiltSensitivity = 1.0f;

  // ---- links (found below the body when empty) ----
  Handle<WheelCollider> frontLeftWheel;
  Handle<WheelCollider> frontRightWheel;
  Handle<WheelCollider> rearLeftWheel;
  Handle<WheelCollider> rearRightWheel;
  /// Visible wheels, placed at their wheel's pose every frame (may be empty).
  Handle<Transform> frontLeftModel;
  Handle<Transform> frontRightModel;
  Handle<Transform> rearLeftModel;
  Handle<Transform> rearRightModel;
  /// Marks the body's centre of mass; the colliders' centre when empty.
  Handle<Transform> centerOfMass;

  // ---- switches ----
  /// Someone else (a driver component, a bridge) writes the inputs; off: the player's devices do.
  bool externalControl = false;
  /// Off: inputs are ignored and the brakes hold the car.
  bool canControl = true;

  // ---- inputs ----
  float throttleInput = 0.0f;   ///< -1..1
  float brakeInput = 0.0f;      ///< 0..1 (brake lights read it)
  float steerInput = 0.0f;      ///< -1..1
  float handbrakeInput = 0.0f;  ///< 0..1
  /// On-screen controls, read with externalControl off when mobile controls are on.
  VehicleMobileInput mobileInput;

  // ---- phone controls, shared by every platform car ----
  /// The on-screen controls and the tilt take part in the player's input.
  static bool mobileControlsEnabled() { return mobileControls_; }
  static void SetMobileControlsEnabled(bool enabled) { mobileControls_ = enabled; }
  /// 0 steering buttons, 1 tilt, 2 steering wheel.
  static int mobileSteeringMode() { return static_cast<int>(mobileSteeringMode_); }
  /// Values outside 0..2 log a warning and keep the current mode.
  static void SetMobileSteeringMode(int mode);

  // ---- gears ----
  /// One gear up (manual shifting; the automatic may shift back); nothing past the top gear.
  void ShiftUp();
  /// One gear down; nothing below reverse.
  void ShiftDown();
  /// Engages `gear` (clamped to reverse .. top gear) after the shift time, or at once when immediate.
  void SetGear(VehicleGear gear, bool immediate = false);

  // ---- state ----
  VehicleGear gear() const { return gear_; }
  int gearCount() const { return gearbox.gearCount(); }
  bool isShifting() const { return shifting_; }
  float rpm() const { return rpm_; }
  /// Engine torque of the last step (N·m; negative while engine braking).
  float engineTorque() const { return engineTorque_; }
  /// Speed along the car's heading (m/s, negative backwards).
  float forwardSpeed() const;
  /// Speed of the body (km/h, >= 0).
  float speedKmh() const;
  /// Throttle the engine got in the last step (0..1, after traction control).
  float appliedThrottle() const { return appliedThrottle_; }
  /// Brake the wheels got in the last step (0..1), including braking asked by a reversed throttle.
  float appliedBrake() const { return appliedBrake_; }
  /// Front wheels' steering angle of the last step (degrees, positive right).
  float steerAngle() const { return steerAngle_; }
  bool absActive() const { return absActive_; }
  bool tractionControlActive() const { return tractionActive_; }
  bool stabilityControlActive() const { return stabilityShare_ > 0.0f; }
  /// Angle between the body's heading and its motion (degrees, positive while it slides to its right;
  /// 0 below walking pace).
  float driftAngle() const;
  /// Speed in a gear at the rev limit without wheel slip (m/s, negative in reverse, 0 in neutral).
  float GearTopSpeed(VehicleGear gear) const;
  /// The car's body (nullptr until found).
  Rigidbody* body() const;
  /// Wheel by index (kFrontLeft .. kRearRight); nullptr when missing.
  WheelCollider* wheel(int index) const;
  /// All four wheels were found.
  bool hasWheels() const;

  void OnCreate() override;
  void OnFixedStep() override;
  void OnFrame() override;

 private:
  void FindLinks();
  void ReadDevices(float dt);
  /// Turns the signed throttle into a drive share, a brake share and, for the automatic, a direction.
  void ResolveDirection(float throttle, float brake, float& drive, float& brakeShare);
  void UpdateShifting(float now);
  void UpdateAutomatic(float now);
  float DriveWheels(float drive, float dt);
  /// Share 0..1 with which stability control acts this step (0 when off or gripping).
  float StabilityShare() const;
  void BrakeWheels(float brakeShare, float handbrake, float dt);
  void SteerWheels(float steer);
  float DrivenWheelRadius() const;
  bool Driven(int wheel) const;

  static inline bool mobileControls_ = false;
  static inline MobileSteeringMode mobileSteeringMode_ = MobileSteeringMode::Buttons;

  Handle<Rigidbody> body_;
  VehicleDeviceInput devices_;
  VehicleGear gear_ = VehicleGearbox::kNeutral;
  VehicleGear targetGear_ = VehicleGearbox::kNeutral;
  bool shifting_ = false;
  float shiftEndTime_ = 0.0f;    ///< game time (s) when the running shift ends
  float lastShiftTime_ = -1e6f;  ///< game time (s) when the last shift began
  float rpm_ = 0.0f;
  float engineTorque_ = 0.0f;
  float appliedThrottle_ = 0.0f;
  float appliedBrake_ = 0.0f;
  float steerAngle_ = 0.0f;
  float tractionShare_ = 1.0f;   ///< throttle share traction control leaves, 0.1..1
  float absShare_[4] = {1.0f, 1.0f, 1.0f, 1.0f};  ///< brake share anti-lock leaves per wheel, 0.1..1
  bool absActive_ = false;
  bool tractionActive_ = false;
  float stabilityShare_ = 0.0f;  ///< 0..1, how hard stability control acted in the last step
  bool reversing_ = false;       ///< device input: the brake pedal drives backwards
  bool reportedMissing_ = false;
};

}  // namespace engine
