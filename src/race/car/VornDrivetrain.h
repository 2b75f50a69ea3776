#pragma once
// The built-in drivetrain of a car: an engine with a torque curve, a clutch, a gearbox with automatic
// or manual shifting, brakes, steering, nitro, a fuel tank and tyre wear. It drives the car through
// its VornWheel components (engine wheel colliders) every physics step, from the commands the car's
// input adapter (VornCarControllInput) leaves in throttle, brake, handbrake, steer and nitro.
//
// Gear indices: 0 reverse, 1 neutral, 2 first gear, higher numbers higher gears. gearRatios and
// gearSpeed use the same indices.

#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "race/car/DrivetrainGear.h"

namespace engine {
class ComponentRegistry;
class Rigidbody;
class Transform;
}  // namespace engine

namespace vorn {

class VornCarControllInput;
class VornWheel;

class VornDrivetrain : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  // Gears of this drivetrain: reverse 0, neutral 1, first 2 (DrivetrainGear). The platform car counts
  // its gears otherwise (engine::VehicleGear: -1, 0, 1 ..), as a type of its own, so the two cannot be mixed.
  static constexpr DrivetrainGear kReverse = DrivetrainGear::Reverse;
  static constexpr DrivetrainGear kNeutral = DrivetrainGear::Neutral;
  static constexpr DrivetrainGear kFirst = DrivetrainGear::First;

  // ---- engine ----
  /// Peak engine torque (N·m) at maxTorqueRPM.
  float maxTorque = 400.0f;
  /// Engine speed of the torque peak (rpm).
  float maxTorqueRPM = 4500.0f;
  /// Rev limit (rpm): no torque above it.
  float maxRPM = 7000.0f;
  /// Idle speed (rpm).
  float minRPM = 900.0f;
  /// Share of the peak torque left at the rev limit, 0..1 (shapes the fall of the curve).
  float torqueAtMaxRPM = 0.75f;
  /// Engine braking at the rev limit with the throttle closed (N·m, grows with rpm from 0 at idle).
  float engineBraking = 60.0f;
  /// Rotating inertia of engine and flywheel (kg·m²).
  float engineInertia = 0.25f;

  // ---- gearbox ----
  /// Ratio per gear index: 0 reverse (negative), 1 neutral (0), 2 first, ...
  std::vector<float> gearRatios{-3.2f, 0.0f, 3.2f, 2.1f, 1.5f, 1.15f, 0.92f, 0.77f};
  /// Final drive ratio.
  float finalDriveRatio = 3.7f;
  /// Share of engine torque that reaches the wheels, 0..1.
  float efficiency = 0.9f;
  /// Top speed in each gear at the rev limit (m/s, by gear index; neutral 0, reverse negative);
  /// computed from the ratios and the driven wheels' radius when the car is created.
  std::vector<float> gearSpeed;
  /// Shifts gears by itself.
  bool automatic = true;
  /// Works the clutch by itself (pull-away and shifts).
  bool automaticClucth = true;
  /// The gear engaged (gear index).
  DrivetrainGear gear = kNeutral;
  /// The gear asked for; the drivetrain changes to it (taking ShiftSpeed seconds) when it differs.
  DrivetrainGear gearWanted = kNeutral;
  /// Time one shift takes, clutch out (s); also the least time between two automatic shifts.
  float ShiftSpeed = 0.25f;
  /// Automatic: shift up at this engine speed (rpm).
  float shiftUpRPM = 6500.0f;
  /// Automatic: shift down below this engine speed (rpm)...
  float shiftDownRPM = 3000.0f;
  /// ...but only while the throttle is below this, 0..1 (a floored pedal holds the gear for the pull).
  float maxThrottleToShiftDown = 0.6f;
  /// Blip: the driver lifts the throttle for an up-shift (input adapter's shiftUp).
  bool autoHeel_ToeBrakeTech = true;
  /// Engine speed (rpm) at which the automatic clutch is fully engaged when pulling away.
  float clutchEngageRPM = 2500.0f;
  /// Automatic, human-driven car: holding the brake at a standstill for reverseSelectTime seconds
  /// selects reverse from first gear, and first gear from reverse, once per hold of the brake
  /// (AI drivers pick their own gears).
  bool autoReverse = true;
  /// Seconds the brake is held at a standstill before autoReverse changes direction.
  float reverseSelectTime = 0.4f;

  // ---- brakes and steering ----
  /// Brake torque of all wheels together at full brake (N·m), shared by each wheel's brakeShare.
  float maxBrakeTorque = 6000.0f;
  /// Brake torque on each handbrake wheel at full handbrake (N·m).
  float handbrakeTorque = 3000.0f;

  // ---- nitro ----
  /// Seconds of boost left; 0 disables nitro.
  float nitroFuel = 5.0f;
  /// Forward push while the boost fires (N).
  float nitroForce = 6000.0f;

  // ---- fuel ----
  /// Fuel the tank holds when full (kg).
  float fuelTankCapacity = 60.0f;
  /// Fuel in the tank (kg); starts full unless the template says otherwise (negative = full).
  float fuel = -1.0f;
  /// Multiplies the fuel burnt (race setting; 0 = no consumption).
  float fuelConsumptionMultiplier = 1.0f;
  /// Fuel burnt per energy delivered by the engine (kg/kWh).
  float specificFuelConsumption = 0.3f;
  /// Body standing for the fuel: its mass is the fuel left (kg). Created as a child "FuelTank" when empty.
  engine::Handle<engine::Rigidbody> fuelTank;

  // ---- tyres ----
  /// Peak grip coefficient of the tyres now; starts at the first wheel's originalB2 and falls with wear.
  float tyreWear = -1.0f;
  /// Grip lost per metre a tyre slides at its peak slip (grip units per m; rolling wears a fifth of it).
  float tyreWearRate = 0.0f;

  // ---- values the AI driver reads ----
  /// Tyre friction: element 0 cornering, element 1 braking (grip coefficients, refreshed by GetFriction).
  std::vector<float> kFriction{1.0f, 1.0f};
  /// Deceleration the brakes can give at full brake (m/s²).
  float tireBrakeForce = 10.0f;

  // ---- links ----
  /// The car's body (found above this object when empty).
  engine::Handle<engine::Rigidbody> body;
  /// Marks the body's centre of mass (the "Center" object); the body's own centre when empty.
  engine::Handle<engine::Transform> centerOfMass;
  /// The car's wheels (found below the body when empty).
  std::vector<engine::Handle<VornWheel>> wheels;

  // ---- commands, written by the input adapter every physics step ----
  float throttle = 0.0f;   ///< 0..1
  float brake = 0.0f;      ///< 0..1
  float handbrake = 0.0f;  ///< 0..1
  float steer = 0.0f;      ///< -1 (left) .. 1 (right)
  bool nitro = false;      ///< fire the boost while fuel lasts

  // ---- state ----
  float rpm = 900.0f;            ///< engine speed
  float clutch = 1.0f;           ///< 0 open .. 1 engaged
  float engineTorque = 0.0f;     ///< N·m the engine gave in the last step (negative while engine braking)
  bool shifting = false;         ///< a shift is under way (clutch out)
  float lastShiftTime = -1e6f;   ///< game time (s) when the last shift began
  bool nitroActive = false;      ///< the boost pushed in the last step

  void OnCreate() override;
  void OnStart() override;
  void OnFixedStep() override;

  /// Changes to gear `target` after `shiftTime` seconds (0: at once, both `gear` and `gearWanted`).
  void changeGearToTarget(DrivetrainGear target, float shiftTime);
  /// One gear up (ShiftSpeed seconds); nothing past the top gear.
  void shiftUp();
  /// One gear down (ShiftSpeed seconds); nothing below reverse.
  void shiftDown();
  /// Highest gear.
  DrivetrainGear lastGear() const;
  /// Full-throttle engine torque (N·m) at an engine speed (rpm); 0 above maxRPM.
  float EngineTorqueAt(float engineRpm) const;
  /// Recomputes gearSpeed from the ratios and the driven wheels' radius.
  void RecomputeGearSpeeds();
  /// Refreshes kFriction and tireBrakeForce from the tyres' grip and the car's mass.
  void GetFriction();
  /// Car speed along its heading (m/s, negative backwards).
  float forwardSpeed() const;
  /// Body mass plus fuel (kg).
  float totalMass() const;
  /// Fills the tank with `kilograms` more fuel, up to its capacity.
  void Refuel(float kilograms);
  /// Fresh tyres: tyreWear back to the first wheel's originalB2.
  void ChangeTyres();

 private:
  void FindLinks();
  /// The input adapter on this object (nullptr when there is none).
  const VornCarControllInput* InputAdapter();
  void EnsureFuelTank();
  /// Signed overall ratio (gearbox times final drive) of a gear index; 0 for neutral or unknown gears.
  float OverallRatio(DrivetrainGear gear) const;
  float DrivenWheelRadius() const;
  void UpdateShifting(float now);
  void UpdateAutomatic(float now, float speed, float dt);
  /// Engine, clutch and wheel torques; returns the engine's power (W, >= 0).
  float DriveWheels(float dt);
  void PushNitro(float dt);
  void CarryFuel(float dt);
  void BurnFuel(float power, float dt);
  void WearTyres(float dt);

  DrivetrainGear pendingGear_ = kNeutral;      ///< gear engaged when the running shift ends
  float shiftEndTime_ = 0.0f;       ///< game time (s) when the running shift ends
  float standstillBrakeTime_ = 0.0f;  ///< s the brake has been held at a standstill
  bool directionChanged_ = false;   ///< autoReverse changed direction during this brake hold
  float appliedGrip_ = -1.0f;       ///< tyreWear last handed to the wheels
  engine::Vector3 lastVelocity_;    ///< body velocity of the last step (m/s), for the fuel's inertia
  bool hasLastVelocity_ = false;
  bool warnedNoBody_ = false;
  engine::Handle<VornCarControllInput> input_;
  uint64_t inputSearchedAt_ = ~uint64_t{0};  ///< hierarchy version of the last look for input_
};

}  // namespace vorn
