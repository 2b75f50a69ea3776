#include "race/car/VornCarControlBridge.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/vehicle/VehicleController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornRaceStandings.h"
#include "race/common/RaceState.h"

namespace vorn {

namespace {
// Figures the racing runtime uses for a platform car (the platform keeps its own engine inside).
constexpr float kTopSpeed = 150.0f;             // km/h, the AI's look-ahead scale
constexpr float kH = 0.2f;
constexpr float kCl = 0.3f;
constexpr float kWingCa = 1.0f;
constexpr float kMaxSteerLock = 28.0f;          // degrees
constexpr float kMaxRpm = 1000.0f;
constexpr int kGearCount = 3;
}  // namespace

void VornCarControlBridge::Register(engine::ComponentRegistry& registry) {
  using B = VornCarControlBridge;
  registry.RegisterComponent<B>("VornCarControlBridge")
      .Field("drivetrain", &B::drivetrain)
      .Field("carInputs", &B::carInputs)
      .Field("carAI", &B::carAI)
      .Field("airDrag", &B::airDrag)
      .Field("frontWheels", &B::frontWheels)
      .Field("kfriction", &B::kfriction);
}

void VornCarControlBridge::FindLinks() {
  if (!drivetrain) {
    drivetrain = gameObject().GetComponent<engine::VehicleController>();
  }
  if (!carInputs) {
    carInputs = gameObject().GetComponent<VornCarControllInput>();
  }
  if (!carAI) {
    carAI = gameObject().GetComponent<VornCarControllerAI>();
  }
}

void VornCarControlBridge::OnCreate() {
  FindLinks();
  if (VornCarControllInput* input = carInputs.Get()) {
    input->isThirdPartyPhysics = true;  // the platform drives this car, not the built-in drivetrain
    input->topSpeed = kTopSpeed;
  }
  if (VornCarControllerAI* ai = carAI.Get()) {
    ai->kFriction = kfriction;
    ai->h = kH;
    ai->cl = kCl;
    ai->wingca = kWingCa;
  }
}

bool VornCarControlBridge::AnyAssist(const VornCarControllInput& input) { return input.auto1 || input.auto2 || input.auto3; }

void VornCarControlBridge::OnStart() {
  FindLinks();
  engine::VehicleController* car = drivetrain.Get();
  VornCarControllInput* input = carInputs.Get();
  VornCarControllerAI* ai = carAI.Get();
  if (car && input) {
    car->externalControl = !input->carPilot || AnyAssist(*input);
  }
  if (ai) {
    std::vector<engine::Transform*> wheels;
    for (const auto& wheel : frontWheels) {
      if (engine::Transform* t = wheel.Get()) {
        wheels.push_back(t);
      }
    }
    ai->SetVornWheelsCenter(wheels);
    ai->maxSteerLock = kMaxSteerLock;
  }
  if (input) {
    input->maxRpmExternalPhysics = kMaxRpm;
    input->gearRatiosLengthExternalPhysics = kGearCount;
    input->gearSpeedsExternalCarPhysics.assign(kGearCount, 0.0f);
  }
}

void VornCarControlBridge::OnFixedStep() {
  engine::VehicleController* car = drivetrain.Get();
  const VornCarControllInput* input = carInputs.Get();
  const VornCarControllerAI* ai = carAI.Get();
  if (!car || !input || !ai) {
    if (!warnedMissing_) {
      warnedMissing_ = true;
      engine::Log::Error("VornCarControlBridge on \"" + name() +
                         "\" needs a VehicleController, a VornCarControllInput and a VornCarControllerAI on its "
                         "object; the car gets no racing inputs.");
    }
    return;
  }
  if (input->carPilot) {
    // Aids switched on or off after the start (the race runner hands the player's car to them once
    // the grid is placed) change who drives: the platform reads the player's devices itself, or
    // takes the aids' pedals from here.
    const bool assisted = AnyAssist(*input);
    car->externalControl = assisted;
    if (assisted) {
      FeedPlayerInputs(*car, *input);
    }
    car->canControl = RaceState::Of(world()).canRace;
    return;
  }
  FeedAiInputs(*car, *input, *ai);
  if (!car->externalControl) {
    car->externalControl = true;
  }
}

float VornCarControlBridge::DriverSteerInput(const engine::VehicleController& car, float steer) {
  // The runtime's driver asks for a share of the full lock, which a built-in car's wheels turn at
  // any speed. The platform shrinks its lock with speed (an aid for players' devices); without this
  // the AI's corrections would shrink with it and the car would run wide. Beyond the platform's lock
  // at this speed the wheels turn no further.
  const float lock = car.steering.LockAt(car.forwardSpeed());
  if (lock <= 0.0f) {
    return std::clamp(steer, -1.0f, 1.0f);
  }
  return std::clamp(steer * car.steering.maxSteerAngle / lock, -1.0f, 1.0f);
}

void VornCarControlBridge::FeedAiInputs(engine::VehicleController& car, const VornCarControllInput& input,
                                        const VornCarControllerAI& ai) {
  car.steerInput = DriverSteerInput(car, input.inputSteer);
  car.handbrakeInput = input.handbrake;
  if (RaceState::Of(world()).canRace || ai.rollingStart) {
    // Reverse and neutral drive backwards: the platform reverses on a negative throttle.
    const bool forward = ToVehicleGear(input.targetGearExtarnelPhysics) >= engine::VehicleGearbox::kFirst;
    car.throttleInput = forward ? input.actualInputTorque : -input.actualInputTorque;
    car.brakeInput = input.actualBrake;
  } else {
    car.throttleInput = 0.0f;
    car.brakeInput = 1.0f;
  }
}

void VornCarControlBridge::FeedPlayerInputs(engine::VehicleController& car, const VornCarControllInput& input) {
  const engine::Input& keys = engine::Input::Of(world());
  if (input.auto3) {
    car.throttleInput = input.actualInputTorque;
  } else {
    if (keys.GetKey(engine::KeyCode::UpArrow)) {
      keyThrottle_ += kKeyPedalStep;
    }
    keyThrottle_ = std::clamp(keyThrottle_, 0.0f, 1.0f);
    car.throttleInput = keyThrottle_;
  }
  if (input.auto1) {
    car.brakeInput = input.actualBrake;
  } else {
    if (keys.GetKey(engine::KeyCode::DownArrow)) {
      keyBrake_ += kKeyPedalStep;
    }
    keyBrake_ = std::clamp(keyBrake_, 0.0f, 1.0f);
    car.brakeInput = keyBrake_;
  }
  car.steerInput = input.auto2 ? DriverSteerInput(car, input.inputSteer) : std::clamp(keys.GetAxis("Horizontal"), -1.0f, 1.0f);
  car.handbrakeInput = input.handbrake;
}

}  // namespace vorn
