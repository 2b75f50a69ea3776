#pragma once
// Joins a car on the vehicle platform's car controller to the racing runtime. Every physics step it
// copies the racing inputs into the platform controller: the AI driver's (through the car's input
// adapter) on computer-driven cars, and on the human-driven car, while an assist drives, the
// assisted inputs mixed with the player's keys. Without an assist the platform reads the player's
// devices itself, and the bridge only lets it drive while the race runs.
//
// It also sets the figures the AI driver and the input adapter need for a car they cannot look
// inside: tyre friction, the aero values, the top speed, the steering lock and the external-physics
// gear table. The driver's steering means a share of the full lock, as on the built-in cars, so the
// bridge undoes the platform's speed-sensitive lock for it (not for the player's keys).

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class Transform;
class VehicleController;
}  // namespace engine

namespace vorn {

class VornCarControllInput;
class VornCarControllerAI;

class VornCarControlBridge : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// The platform's car controller (found on this object when empty).
  engine::Handle<engine::VehicleController> drivetrain;
  /// The car's input adapter and AI driver (found on this object when empty).
  engine::Handle<VornCarControllInput> carInputs;
  engine::Handle<VornCarControllerAI> carAI;
  /// Air drag figure kept with the car; not read (the car body's Rigidbody carries the air drag).
  float airDrag = 0.0f;
  /// The front wheels; the AI driver's wheel-centre object goes between them.
  std::vector<engine::Handle<engine::Transform>> frontWheels;
  /// Tyre friction handed to the AI driver: element 0 cornering, element 1 braking.
  std::vector<float> kfriction{1.0f, 1.0f};

  /// Throttle step per physics step while the player holds the accelerator key (0..1 per step).
  static constexpr float kKeyPedalStep = 0.05f;

  void OnCreate() override;
  void OnStart() override;
  void OnFixedStep() override;

 private:
  void FindLinks();
  static bool AnyAssist(const VornCarControllInput& input);
  /// Platform steer input (-1..1) that turns the wheels by `steer` (-1..1) times the platform's
  /// standstill lock, as far as its lock at the car's speed allows.
  static float DriverSteerInput(const engine::VehicleController& car, float steer);
  void FeedAiInputs(engine::VehicleController& car, const VornCarControllInput& input, const VornCarControllerAI& ai);
  void FeedPlayerInputs(engine::VehicleController& car, const VornCarControllInput& input);

  float keyThrottle_ = 0.0f;  ///< 0..1, grows while the accelerator key is held, kept when released
  float keyBrake_ = 0.0f;     ///< 0..1, likewise for the brake key
  bool warnedMissing_ = false;
};

}  // namespace vorn
