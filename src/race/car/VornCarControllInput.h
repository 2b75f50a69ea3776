#pragma once
// The input adapter of one car. Drivers (the AI driver, the player's controls, the touch pedals) write
// throttle, brake, steering and handbrake here; every physics step the adapter runs the driving aids
// (anti-lock brakes, traction control, stability control, steering help), the speed limiter and hands
// the result to the car's built-in drivetrain. It also publishes the car's speed and body velocity.
// Cars on an external vehicle physics set isThirdPartyPhysics and read the figures below instead.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "race/car/DrivetrainGear.h"

namespace engine {
class ComponentRegistry;
class Rigidbody;
}  // namespace engine

namespace vorn {

class VornCarDamage;
class VornCarVisuals;
class VornDrivetrain;
class VornPlayerControls;
class VornWheel;
struct VornPlayerSettings;

class VornCarControllInput : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  // ---- who drives ----
  /// A human drives this car (the player's controls write the inputs).
  bool carPilot = false;
  /// Digital (keyboard-like) input: full or nothing.
  bool controllerInputDigital = false;
  /// The engine runs from the start.
  bool startEngine = true;

  // ---- driving aids ----
  bool tclEnable = true;       ///< traction control
  bool escEnable = true;       ///< stability control
  bool absEnable = true;       ///< anti-lock brakes
  bool steerHelpEnable = true; ///< counter-steer help
  /// Anti-lock brakes act once a braked wheel slips this share past its grip peak (0.4: 1.4 times the peak slip).
  float ABSSlip = 0.4f;
  /// Traction control acts once a driven wheel spins this share past its grip peak (0.45: 1.45 times the peak slip).
  float TCLSlip = 0.45f;
  /// Traction control acts from this car speed on (m/s).
  float TCLminSPD = 1.0f;
  /// Stability control strength, 0 (off) .. 1 (full).
  float escFactor = 1.0f;
  /// Counter-steer per degree of drift (steering units per degree).
  float steerHelp = 0.01f;
  /// Drift angle (degrees) from which the stability control acts.
  float escDriftAngle = 8.0f;
  bool tclTriggered = false;       ///< traction control acted in the last step
  bool escTriggered = false;       ///< stability control acted in the last step
  bool absTriggered = false;       ///< anti-lock brakes acted in the last step
  bool steerHelpTriggered = false; ///< steering help acted in the last step

  // ---- commands (drivers write these) ----
  float inputTorque = 0.0f;  ///< throttle 0..1
  float brake = 0.0f;        ///< 0..1
  float handbrake = 0.0f;    ///< 0..1
  float inputSteer = 0.0f;   ///< -1 (left) .. 1 (right)
  bool nitroInput = false;   ///< fire the nitro boost
  /// The racing runtime brakes for the human (set with the auto-brake aid).
  bool overrideBrake = false;
  /// Assist switches of a human-driven car: brake (auto1), steering (auto2), throttle (auto3) come from
  /// the AI driver instead of the player's controls.
  bool auto1 = false;
  bool auto2 = false;
  bool auto3 = false;
  /// Speed limiter (km/h): the throttle fades out over the last 1.5 % below it.
  float topSpeed = 250.0f;

  // ---- after the aids (read only) ----
  float actualInputTorque = 0.0f;  ///< throttle handed to the drivetrain, 0..1
  float actualBrake = 0.0f;        ///< brake handed to the drivetrain, 0..1
  float actualSteer = 0.0f;        ///< steering handed to the drivetrain, -1..1
  /// Car speed (km/h, >= 0).
  float carSpeed = 0.0f;
  /// Body velocity in the car's frame (m/s; z forward, x right).
  engine::Vector3 bodyVelocity;
  /// The car's wheels (found below the body when empty).
  std::vector<engine::Handle<VornWheel>> wheels;

  // ---- external vehicle physics ----
  /// The car is driven by an external vehicle physics, not the built-in drivetrain.
  bool isThirdPartyPhysics = false;
  /// Gear index requested from the external physics (0 reverse, 1 neutral, 2 first).
  DrivetrainGear targetGearExtarnelPhysics = DrivetrainGear::First;
  /// Rev limit of the external physics (rpm).
  float maxRpmExternalPhysics = 7000.0f;
  /// Number of forward gears of the external physics.
  int gearRatiosLengthExternalPhysics = 6;
  /// Top speed per gear index of the external physics (m/s).
  std::vector<float> gearSpeedsExternalCarPhysics;

  // ---- links ----
  /// The player's controls on this car, set by them when they attach (empty on AI cars).
  engine::Handle<VornPlayerControls> playerControls;

  void OnCreate() override;
  void OnFixedStep() override;

  /// Throttle, clamped to 0..1, into inputTorque.
  void setThrottleInput(float value);
  /// Brake, clamped to 0..1, into brake.
  void setBrakeInput(float value);
  /// Handbrake, clamped to 0..1, into handbrake.
  void setHandBrakeInput(float value);
  /// One gear up: targetGearExtarnelPhysics + 1 with external physics, else the drivetrain shifts.
  void shiftUp();
  /// One gear down: targetGearExtarnelPhysics - 1 with external physics, else the drivetrain shifts.
  void shiftDown();
  /// Digital input, engine start and the driving aids from a player's choices.
  void SetPlayerSettings(const VornPlayerSettings& settings);

  /// The car's built-in drivetrain (nullptr with external physics or when missing).
  VornDrivetrain* Drivetrain() const;
  VornCarVisuals* CarVisuals() const;
  VornCarDamage* CarDamage() const;
  /// The player's controls (an empty handle on AI cars).
  engine::Handle<VornPlayerControls> PlayerControls() const { return playerControls; }
  /// The car's body (found above this object).
  engine::Rigidbody* Body() const;
  /// Game time (s) of the last shift asked through shiftUp/shiftDown.
  float lastShiftTime() const { return lastShiftTime_; }

 private:
  void FindLinks();
  void MeasureMotion();
  /// Runs the aids on the commands and fills the actual values.
  void RunAids(float dt);

  engine::Handle<VornDrivetrain> drivetrain_;
  engine::Handle<VornCarVisuals> visuals_;
  engine::Handle<VornCarDamage> damage_;
  engine::Handle<engine::Rigidbody> body_;
  uint64_t linksSearchedAt_ = ~uint64_t{0};  ///< hierarchy version of the last search for the links
  size_t wheelsLinked_ = 0;                  ///< size of the wheel list that search left
  float lastShiftTime_ = -1e6f;
  float absRelease_ = 1.0f;  ///< brake share the anti-lock brakes leave, 0..1
  float tclRelease_ = 1.0f;  ///< throttle share the traction control leaves, 0..1
};

}  // namespace vorn
