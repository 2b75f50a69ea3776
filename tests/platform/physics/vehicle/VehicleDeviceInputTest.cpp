// With external control off the platform car reads the player's devices itself, through the engine
// input service: keys, the game controller, and on phones the on-screen controls and the tilt by the
// shared mobile steering mode. With external control on the devices are ignored.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/vehicle/VehicleScene.h"

namespace engine {
namespace {

using testing::VehicleScene;

// Feeds made-up device input to a settled car and checks what the controller turns it into. A test
// writes keys, axes or tilt to the input service of the car's own world, or sets the controller's
// mobile fields, runs fixed steps, then reads back pedals and steering. The mobile switch and
// steering mode are static, shared by all cars, so the fixture resets them on teardown.
class VehicleKeys : public ::testing::Test {
 protected:
  // The scene builds and settles the car under external control; device reading starts only here.
  VehicleKeys() { car.controller->externalControl = false; }
  ~VehicleKeys() override {
    VehicleController::SetMobileControlsEnabled(false);
    VehicleController::SetMobileSteeringMode(0);
  }
  Input& input() { return Input::Of(car.scene.world); }

  VehicleScene car;
};

TEST_F(VehicleKeys, UpArrowDrivesForwardAndDownArrowBrakesThenReverses) {
  input().SetKey(KeyCode::UpArrow, true);
  car.Simulate(3.0f);
  EXPECT_FLOAT_EQ(car.controller->throttleInput, 1.0f);
  EXPECT_GT(car.controller->forwardSpeed(), 8.0f);

  input().SetKey(KeyCode::UpArrow, false);
  input().SetKey(KeyCode::DownArrow, true);
  // The car is still rolling forward after 3 s, so the down key means brake, and one step changes
  // both pedals over.
  car.Steps(1);
  EXPECT_FLOAT_EQ(car.controller->brakeInput, 1.0f) << "the brake lights read this";
  EXPECT_FLOAT_EQ(car.controller->throttleInput, 0.0f);

  // Six seconds cover the stop and the reversing after it, when the held key becomes negative
  // throttle instead of brake.
  car.Simulate(6.0f);
  EXPECT_FLOAT_EQ(car.controller->throttleInput, -1.0f) << "held at a standstill, the brake pedal reverses";
  EXPECT_FLOAT_EQ(car.controller->brakeInput, 0.0f);
  EXPECT_EQ(car.controller->gear(), VehicleGearbox::kReverse);
  EXPECT_LT(car.controller->forwardSpeed(), -1.0f);

  input().SetKey(KeyCode::DownArrow, false);
  input().SetKey(KeyCode::W, true);
  car.Steps(1);
  EXPECT_FLOAT_EQ(car.controller->brakeInput, 1.0f) << "the accelerator brakes a reversing car";
}

TEST_F(VehicleKeys, ArrowsSteerSpaceHoldsTheHandbrake) {
  input().SetKey(KeyCode::RightArrow, true);
  input().SetKey(KeyCode::Space, true);
  car.Simulate(1.0f);
  EXPECT_FLOAT_EQ(car.controller->steerInput, 1.0f);
  EXPECT_GT(car.controller->steerAngle(), 30.0f);
  EXPECT_FLOAT_EQ(car.controller->handbrakeInput, 1.0f);
  EXPECT_GT(car.wheels[2]->brakeTorque, 0.0f);
  EXPECT_FLOAT_EQ(car.wheels[0]->brakeTorque, 0.0f) << "the handbrake holds the rear wheels only";
}

TEST_F(VehicleKeys, TheControllerTriggersArePedals) {
  input().SetControllerAxis(0, 5, 0.6f);  // right trigger
  car.Simulate(0.5f);
  EXPECT_FLOAT_EQ(car.controller->throttleInput, 0.6f);
  input().SetControllerAxis(0, 5, 0.0f);
  input().SetControllerAxis(0, 4, 0.8f);  // left trigger
  car.Steps(1);
  EXPECT_FLOAT_EQ(car.controller->brakeInput, 0.8f);
}

TEST_F(VehicleKeys, ExternalControlOnIgnoresTheDevices) {
  car.controller->externalControl = true;
  // A held up key would push this towards 1, so an unchanged 0.25 shows that the keys were not
  // read.
  car.controller->throttleInput = 0.25f;
  input().SetKey(KeyCode::UpArrow, true);
  input().SetKey(KeyCode::LeftArrow, true);
  car.Simulate(0.5f);
  EXPECT_FLOAT_EQ(car.controller->throttleInput, 0.25f);
  EXPECT_FLOAT_EQ(car.controller->steerInput, 0.0f);
}

TEST_F(VehicleKeys, MobileSteeringModesSteerByButtonsTiltOrWheel) {
  struct Case {
    int mode;
    float expectedSteer;
    const char* what;
  };
  const Case cases[] = {
      {0, 0.6f, "buttons: the right button held 0.2 s at 3 units/s"},
      {1, 0.5f, "tilt: 0.5 g to the right"},
      {2, -0.7f, "steering wheel turned left"},
  };
  for (const Case& c : cases) {
    // A new car for each mode keeps built-up steering out of the next case. Its constructor
    // switches mobile controls off and sets mode 0, so both must be set after it.
    VehicleScene phone;
    phone.controller->externalControl = false;
    VehicleController::SetMobileControlsEnabled(true);
    VehicleController::SetMobileSteeringMode(c.mode);
    Input& in = Input::Of(phone.scene.world);
    in.SetAcceleration({0.5f, 0.0f, -0.85f});
    phone.controller->mobileInput.steerRight = true;
    phone.controller->mobileInput.steeringWheel = -0.7f;
    phone.controller->mobileInput.throttle = 1.0f;
    // Ten steps of 0.02 s make 0.2 s, and 0.2 * 3 = 0.6 is short of full steering, so the button's
    // rate is tested and not its limit.
    phone.Steps(10);
    EXPECT_NEAR(phone.controller->steerInput, c.expectedSteer, 1e-4f) << c.what;
    EXPECT_FLOAT_EQ(phone.controller->throttleInput, 1.0f) << c.what;
  }
}

TEST_F(VehicleKeys, OnScreenControlsAreIgnoredWhileMobileControlsAreOff) {
  car.controller->mobileInput.throttle = 1.0f;
  car.controller->mobileInput.steeringWheel = 1.0f;
  // In wheel mode the 1.0 above would reach steerInput if the switch were not honoured.
  VehicleController::SetMobileSteeringMode(2);
  car.Simulate(0.5f);
  EXPECT_FLOAT_EQ(car.controller->throttleInput, 0.0f);
  EXPECT_FLOAT_EQ(car.controller->steerInput, 0.0f);
}

TEST(VehicleMobileSteeringMode, OnlyZeroToTwoAreModes) {
  LogCapture log(true);
  // Starting from 1 tells keeping the mode apart from falling back to 0.
  VehicleController::SetMobileSteeringMode(1);
  VehicleController::SetMobileSteeringMode(3);
  EXPECT_EQ(VehicleController::mobileSteeringMode(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Mobile steering mode 3 is not 0, 1 or 2; keeping mode 1."));
  VehicleController::SetMobileSteeringMode(-1);
  EXPECT_EQ(VehicleController::mobileSteeringMode(), 1);
  // Also leaves the shared mode at 0, since this test has no fixture to reset it.
  VehicleController::SetMobileSteeringMode(0);
  EXPECT_EQ(VehicleController::mobileSteeringMode(), 0);
}

}  // namespace
}  // namespace engine
