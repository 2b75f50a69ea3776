// The bridge between the racing runtime and a car on the vehicle platform's controller: the
// figures it hands the AI driver and the input adapter, what it feeds the platform for AI and
// human drivers, and when the platform reads the player's devices itself.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/vehicle/VehicleScene.h"
#include "platform/scene/Transform.h"
#include "race/common/RaceState.h"
#include "race/car/VornCarControlBridge.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornStatistics.h"

namespace vorn {
namespace {

using engine::testing::VehicleScene;

/// The platform test car with the racing runtime's driver, input adapter and the bridge. The test
/// is the driver: the AI driver component is switched off so only the test writes the inputs.
class BridgeScene {
 public:
  explicit BridgeScene(bool human = false, const std::function<void(VornCarControllInput&)>& configure = {})
      : car([&](engine::GameObject& object) {
          ai = object.AddComponent<VornCarControllerAI>();
          input = object.AddComponent<VornCarControllInput>();
          input->carPilot = human;
          if (configure) configure(*input);
          bridge = object.AddComponent<VornCarControlBridge>();
          bridge->kfriction = {0.9f, 1.1f};
          for (const char* name : {"WheelFL", "WheelFR"}) {
            bridge->frontWheels.emplace_back(object.transform().Find(name));
          }
        }) {
    ai->SetEnabled(false);
  }
  ~BridgeScene() {
    engine::VehicleController::SetMobileControlsEnabled(false);
  }

  engine::VehicleController& platform() { return *car.controller; }
  engine::Input& keys() { return engine::Input::Of(car.scene.world); }

  VornCarControllerAI* ai = nullptr;
  VornCarControllInput* input = nullptr;
  VornCarControlBridge* bridge = nullptr;
  VehicleScene car;
};

TEST(VornCarControlBridge, HandsTheRuntimeThePlatformCarsFigures) {
  BridgeScene scene;
  EXPECT_EQ(scene.bridge->drivetrain.Get(), &scene.platform());
  EXPECT_TRUE(scene.input->isThirdPartyPhysics);
  EXPECT_TRUE(scene.ai->isExternalCarPhysics());
  EXPECT_EQ(scene.input->Drivetrain(), nullptr);
  EXPECT_EQ(scene.ai->kFriction, (std::vector<float>{0.9f, 1.1f}));
  EXPECT_FLOAT_EQ(scene.input->topSpeed, 150.0f);
  EXPECT_FLOAT_EQ(scene.ai->h, 0.2f);
  EXPECT_FLOAT_EQ(scene.ai->cl, 0.3f);
  EXPECT_FLOAT_EQ(scene.ai->wingca, 1.0f);
  // First-frame figures.
  EXPECT_FLOAT_EQ(scene.ai->maxSteerLock, 28.0f);
  EXPECT_FLOAT_EQ(scene.input->maxRpmExternalPhysics, 1000.0f);
  EXPECT_EQ(scene.input->gearRatiosLengthExternalPhysics, 3);
  EXPECT_EQ(scene.input->gearSpeedsExternalCarPhysics, (std::vector<float>{0.0f, 0.0f, 0.0f}));
  ASSERT_TRUE(scene.ai->wheelsCenter);
  const engine::Vector3 between =
      (scene.car.wheels[0]->transform().position() + scene.car.wheels[1]->transform().position()) * 0.5f;
  EXPECT_LT(engine::Vector3::Distance(scene.ai->wheelsCenter->position(), between), 0.05f)
      << "the wheel centre sits between the front wheels";
}

TEST(VornCarControlBridge, ExternalControlOnTheFirstFrameFollowsWhoDrives) {
  engine::LogCapture log(true);  // these cars name no front wheels for the wheel centre
  struct Case {
    bool human;
    bool auto1, auto2, auto3;
    bool external;
  };
  for (const Case& c : {Case{false, false, false, false, true}, Case{true, false, false, false, false},
                        Case{true, true, false, false, true}, Case{true, false, true, false, true},
                        Case{true, false, false, true, true}}) {
    VehicleScene car([&](engine::GameObject& object) {
      object.AddComponent<VornCarControllerAI>()->SetEnabled(false);
      VornCarControllInput* input = object.AddComponent<VornCarControllInput>();
      input->carPilot = c.human;
      input->auto1 = c.auto1;
      input->auto2 = c.auto2;
      input->auto3 = c.auto3;
      object.AddComponent<VornCarControlBridge>();
    });
    EXPECT_EQ(car.controller->externalControl, c.external)
        << "human " << c.human << " assists " << c.auto1 << c.auto2 << c.auto3;
  }
}

TEST(VornCarControlBridge, AiCarBeforeTheStartIsHeldWithFullBrake) {
  BridgeScene scene;
  scene.input->setThrottleInput(1.0f);
  scene.input->inputSteer = 0.4f;
  scene.car.Simulate(2.0f);
  EXPECT_FLOAT_EQ(scene.platform().throttleInput, 0.0f);
  EXPECT_FLOAT_EQ(scene.platform().brakeInput, 1.0f);
  EXPECT_FLOAT_EQ(scene.platform().steerInput, 0.4f) << "steering passes before the start too";
  EXPECT_LT(std::fabs(scene.platform().forwardSpeed()), 0.05f);

  scene.ai->rollingStart = true;  // a rolling start drives before the race starts
  scene.car.Steps(2);
  EXPECT_FLOAT_EQ(scene.platform().throttleInput, 1.0f);
  EXPECT_FLOAT_EQ(scene.platform().brakeInput, 0.0f);
}

TEST(VornCarControlBridge, AiInputsPassWithTheThrottleNegatedOutOfTheForwardGears) {
  struct Case {
    int targetGear;
    float throttle;
  };
  for (const Case& c : {Case{0, -0.8f}, Case{1, -0.8f}, Case{2, 0.8f}, Case{4, 0.8f}}) {
    BridgeScene scene;
    RaceState::Of(scene.car.scene.world).canRace = true;
    scene.input->targetGearExtarnelPhysics = GearAtIndex(c.targetGear);
    scene.input->setThrottleInput(0.8f);
    scene.input->setBrakeInput(0.3f);
    scene.input->setHandBrakeInput(0.5f);
    scene.input->inputSteer = -0.6f;
    scene.car.Steps(2);
    EXPECT_FLOAT_EQ(scene.platform().throttleInput, c.throttle) << "target gear " << c.targetGear;
    EXPECT_FLOAT_EQ(scene.platform().brakeInput, 0.3f);
    EXPECT_FLOAT_EQ(scene.platform().handbrakeInput, 0.5f);
    EXPECT_FLOAT_EQ(scene.platform().steerInput, -0.6f);
    EXPECT_TRUE(scene.platform().externalControl);
  }
}

TEST(VornCarControlBridge, DriverSteeringTurnsTheWheelsByItsShareOfTheFullLockAtSpeed) {
  // The platform shrinks its lock with speed (35 degrees at a standstill, 8 from 50 m/s); the
  // driver's steering share means the share of the full lock, as on the built-in cars, up to the
  // lock the platform allows at that speed.
  BridgeScene scene;
  RaceState::Of(scene.car.scene.world).canRace = true;
  scene.input->setThrottleInput(1.0f);
  for (int step = 0; step < 30 * 50 && scene.platform().forwardSpeed() < 25.0f; ++step) scene.car.Steps(1);
  ASSERT_GE(scene.platform().forwardSpeed(), 25.0f);
  scene.input->setThrottleInput(0.0f);
  const float fullLock = scene.platform().steering.maxSteerAngle;
  struct Case {
    float steer;
    bool capped;  ///< beyond the lock at this speed
  };
  for (const Case& c : {Case{0.2f, false}, Case{-0.5f, false}, Case{1.0f, true}, Case{-1.0f, true}}) {
    scene.input->inputSteer = c.steer;
    scene.car.Steps(2);  // the platform steps before the bridge here: it reads the new input a step later
    const float lockHere = scene.platform().steering.LockAt(scene.platform().forwardSpeed());
    ASSERT_LT(lockHere, 0.75f * fullLock) << "the test needs a speed where the lock has shrunk";
    const float expected = c.capped ? std::copysign(lockHere, c.steer) : c.steer * fullLock;
    EXPECT_NEAR(scene.platform().steerAngle(), expected, 0.3f) << "steering " << c.steer << " at "
                                                               << scene.platform().forwardSpeed() << " m/s";
  }
}

TEST(VornCarControlBridge, AiCarDrivesForwardAndBackwardsByTheTargetGear) {
  BridgeScene scene;
  RaceState::Of(scene.car.scene.world).canRace = true;
  scene.input->setThrottleInput(1.0f);
  scene.car.Simulate(8.0f);
  EXPECT_GT(scene.input->carSpeed, 60.0f) << "km/h; the adapter measures the platform car";
  EXPECT_GE(scene.platform().gear(), engine::VehicleGear{2}) << "the platform's automatic shifts by itself";

  scene.input->setThrottleInput(0.0f);
  scene.input->setBrakeInput(1.0f);
  scene.car.Simulate(6.0f);
  scene.input->setBrakeInput(0.0f);
  scene.input->targetGearExtarnelPhysics = DrivetrainGear::Reverse;  // as the AI's unstuck manoeuvre asks
  scene.input->setThrottleInput(1.0f);
  scene.car.Simulate(3.0f);
  EXPECT_EQ(scene.platform().gear(), engine::VehicleGearbox::kReverse);
  EXPECT_LT(scene.platform().forwardSpeed(), -2.0f);
}

TEST(VornCarControlBridge, HumanWithoutAssistsDrivesThroughThePlatformOnceTheRaceRuns) {
  BridgeScene scene(true);
  scene.platform().externalControl = true;  // as if an assist had been on
  scene.keys().SetKey(engine::KeyCode::UpArrow, true);
  scene.car.Simulate(1.0f);
  EXPECT_FALSE(scene.platform().externalControl) << "the platform reads the player's devices itself";
  EXPECT_FALSE(scene.platform().canControl) << "no driving before the race runs";
  EXPECT_LT(std::fabs(scene.platform().forwardSpeed()), 0.05f);

  RaceState::Of(scene.car.scene.world).canRace = true;
  scene.car.Simulate(3.0f);
  EXPECT_TRUE(scene.platform().canControl);
  EXPECT_FLOAT_EQ(scene.platform().throttleInput, 1.0f);
  EXPECT_GT(scene.platform().forwardSpeed(), 8.0f);
}

TEST(VornCarControlBridge, HumanWithAssistsGetsTheRuntimesValuesOrRampedKeys) {
  // Brake from the runtime; throttle and steering from the keys. Assists are chosen before the
  // first frame, where the bridge hands the platform to external control.
  BridgeScene scene(true, [](VornCarControllInput& input) { input.auto1 = true; });
  ASSERT_TRUE(scene.platform().externalControl);
  EXPECT_FALSE(scene.platform().canControl) << "held until the race runs";
  RaceState::Of(scene.car.scene.world).canRace = true;
  scene.input->setBrakeInput(0.4f);
  scene.input->setThrottleInput(0.9f);
  scene.input->inputSteer = 0.7f;
  scene.keys().SetKey(engine::KeyCode::UpArrow, true);
  scene.car.Steps(5);
  EXPECT_NEAR(scene.platform().throttleInput, 5 * VornCarControlBridge::kKeyPedalStep, 1e-5f)
      << "the accelerator key adds a step per physics step";
  EXPECT_FLOAT_EQ(scene.platform().brakeInput, 0.4f);
  EXPECT_FLOAT_EQ(scene.platform().steerInput, 0.0f) << "the Horizontal axis, with no steering key";

  scene.keys().SetKey(engine::KeyCode::UpArrow, false);
  scene.car.Steps(5);
  EXPECT_NEAR(scene.platform().throttleInput, 5 * VornCarControlBridge::kKeyPedalStep, 1e-5f)
      << "releasing the key does not take the throttle back";

  scene.input->auto2 = true;
  scene.input->auto3 = true;
  scene.car.Steps(2);
  EXPECT_FLOAT_EQ(scene.platform().throttleInput, 0.9f);
  EXPECT_FLOAT_EQ(scene.platform().steerInput, 0.7f);
}

TEST(VornCarControlBridge, MissingPartsAreLoggedOnce) {
  engine::LogCapture log(true);
  engine::testing::PhysicsScene scene;
  engine::GameObject& lonely = scene.world.CreateGameObject("Lonely");
  lonely.AddComponent<VornCarControlBridge>();
  scene.Simulate(0.2f);
  const std::string text =
      "VornCarControlBridge on \"Lonely\" needs a VehicleController, a VornCarControllInput and a VornCarControllerAI "
      "on its object; the car gets no racing inputs.";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, text));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
}  // namespace vorn
