// The player's controls: keys and axes reach the car's input adapter through the engine's input,
// with the rise and release times; the assist switches, the hold before the start and a car no
// human drives; shifting; the on-screen layouts with touches and tilt; and the copy of a player's
// control assignment onto the car.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/UiService.h"
#include "platform/window/Screen.h"
#include "race/common/RaceState.h"
#include "race/car/RaceCarTypes.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornPlayerControls.h"
#include "race/car/VornUIMobileControls.h"
#include "race/control/VornStatistics.h"
#include "race/setup/RaceSetupTypes.h"
#include "race/setup/VornPlaceCars.h"
#include "race/track/RaceTrackTypes.h"
#include "support/RaceTypes.h"

namespace vorn {
namespace {

using engine::KeyCode;

// Feeds simulated keys, sticks, touches and tilt into the engine's input and checks what arrives
// in the car's input adapter. The path is the same throughout: a test sets the device state, runs
// one or more frames, and reads the throttle, brake, steering or gear fields that the controls
// wrote. Tests that change bindings or the control type call InitializeInputs before running
// frames. The fixture gives each test its own world with one car, a human at the wheel and the
// race already open.
constexpr float kFrame = 0.02f;  // s

// Fixture with the input adapter and the player's controls on one car object. Tests set fields on
// both directly, and read the adapter after running frames.
class PlayerControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterRaceTypes();
    // Round numbers keep the layout sums simple: a fraction of 0.8 across is 800 pixels, and 0.6
    // down is 300.
    engine::Screen::Of(world_).SetSize(1000, 500);
    engine::UiService::Of(world_);  // records what the on-screen controls draw
    // Without this the controls would hold the brake at 1, and the brake checks would fail.
    RaceState::Of(world_).canRace = true;
    engine::GameObject& car = world_.CreateGameObject("Car");
    input_ = car.AddComponent<VornCarControllInput>();
    input_->isThirdPartyPhysics = true;  // shifts show in targetGearExtarnelPhysics
    input_->carPilot = true;
    controls_ = car.AddComponent<VornPlayerControls>();
  }
  void TearDown() override {
    world_.Shutdown();
  }

  engine::Input& input() { return engine::Input::Of(world_); }
  /// Instant response, so a frame shows the device's value.
  void NoSmoothing() {
    controls_->throttleTime = controls_->throttleReleaseTime = 0.0f;
    controls_->steerTime = controls_->steerReleaseTime = controls_->veloSteerTime = 0.0f;
    controls_->handbrakeTime = controls_->handbrakeReleaseTime = 0.0f;
  }

  engine::World world_;
  // Both components belong to the car in world_, so these pointers must not be used once TearDown
  // has shut the world down.
  VornCarControllInput* input_ = nullptr;
  VornPlayerControls* controls_ = nullptr;
};

TEST_F(PlayerControlsTest, KeyboardKeysReachTheInputAdapter) {
  NoSmoothing();
  EXPECT_EQ(input_->PlayerControls().Get(), controls_) << "the controls announce themselves to the car";
  struct Case {
    std::vector<KeyCode> keys;
    float throttle, brake, steer, handbrake;
  };
  // Throttle has two keys by default, and opposite steering keys cancel out to 0. The empty case
  // shows that nothing lingers after the keys are up.
  const std::vector<Case> cases = {
      {{KeyCode::UpArrow}, 1, 0, 0, 0},
      {{KeyCode::W}, 1, 0, 0, 0},
      {{KeyCode::DownArrow}, 0, 1, 0, 0},
      {{KeyCode::LeftArrow}, 0, 0, -1, 0},
      {{KeyCode::RightArrow}, 0, 0, 1, 0},
      {{KeyCode::LeftArrow, KeyCode::RightArrow}, 0, 0, 0, 0},
      {{KeyCode::Space}, 0, 0, 0, 1},
      {{KeyCode::UpArrow, KeyCode::RightArrow}, 1, 0, 1, 0},
      {{}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    for (const KeyCode key : c.keys) input().SetKey(key, true);
    world_.RunFrames(1, kFrame);
    EXPECT_FLOAT_EQ(input_->inputTorque, c.throttle);
    EXPECT_FLOAT_EQ(input_->brake, c.brake);
    EXPECT_FLOAT_EQ(input_->inputSteer, c.steer);
    EXPECT_FLOAT_EQ(input_->handbrake, c.handbrake);
    for (const KeyCode key : c.keys) input().SetKey(key, false);
    // A frame with the keys up lets every value return to rest, so that no case inherits the one
    // before it.
    world_.RunFrames(1, kFrame);
  }
}

TEST_F(PlayerControlsTest, RiseAndReleaseTimesShapeTheKeys) {
  controls_->throttleTime = 0.5f;
  controls_->throttleReleaseTime = 0.25f;
  controls_->steerTime = 0.4f;
  // Zeroed so that steerTime alone sets the steering rise.
  controls_->veloSteerTime = 0.0f;
  controls_->steerCorrectionFactor = 4.0f;
  input().SetKey(KeyCode::UpArrow, true);
  input().SetKey(KeyCode::RightArrow, true);
  world_.RunFrames(10, kFrame);  // 0.2 s
  // The values rise linearly: 0.2 s of a 0.5 s rise gives 0.4 throttle, and 0.2 s of a 0.4 s rise
  // gives 0.5 steering.
  EXPECT_NEAR(input_->inputTorque, 0.4f, 1e-4f);
  EXPECT_NEAR(input_->inputSteer, 0.5f, 1e-4f);
  input().SetKey(KeyCode::UpArrow, false);
  input().SetKey(KeyCode::RightArrow, false);
  input().SetKey(KeyCode::LeftArrow, true);
  world_.RunFrames(1, kFrame);
  // One frame of release takes 0.02 / 0.25 = 0.08 off, leaving 0.32. The steering drops by 4 *
  // 0.02 / 0.4 = 0.2 in the same frame, to 0.3.
  EXPECT_NEAR(input_->inputTorque, 0.4f - kFrame / 0.25f, 1e-4f);
  // Turning the other way comes in four times as fast.
  EXPECT_NEAR(input_->inputSteer, 0.5f - 4.0f * kFrame / 0.4f, 1e-4f);

  // Digital input on the car takes the keys as they are.
  input_->controllerInputDigital = true;
  // With the 0.5 s rise, one frame would add only 0.04 to the throttle; digital input jumps
  // straight to 1.
  input().SetKey(KeyCode::UpArrow, true);
  world_.RunFrames(1, kFrame);
  EXPECT_FLOAT_EQ(input_->inputTorque, 1.0f);
}

TEST_F(PlayerControlsTest, AnalogueAxesAndNamedButtons) {
  controls_->controlType = ControlType::Analogue;
  controls_->steeringAxis = "Horizontal";
  controls_->throttleAxis = "Vertical";
  // With no brake axis named, the negative half of the throttle axis works the brake: a stick at
  // -0.6 gives 0.6 brake and no throttle.
  controls_->brakeAxis = "";
  controls_->handbrakeButton = "JoystickButton1";
  // Called once the binding fields are set, so that the controls work from the new assignment.
  controls_->InitializeInputs();
  struct Case {
    float stickX, stickY;
    float throttle, brake, steer;
  };
  const std::vector<Case> cases = {
      {0.5f, 0.8f, 0.8f, 0.0f, 0.5f},
      {-1.0f, -0.6f, 0.0f, 0.6f, -1.0f},
      {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // Axis 0 of the controller arrives as "Horizontal" and axis 1 as "Vertical". The default rise
    // times are left alone here, and the stick still has to come through within one frame.
    input().SetControllerAxis(0, 0, c.stickX);
    input().SetControllerAxis(0, 1, c.stickY);
    world_.RunFrames(1, kFrame);
    EXPECT_NEAR(input_->inputTorque, c.throttle, 1e-5f);
    EXPECT_NEAR(input_->brake, c.brake, 1e-5f);
    EXPECT_NEAR(input_->inputSteer, c.steer, 1e-5f);
  }
  input().SetKey(KeyCode::JoystickButton1, true);
  world_.RunFrames(1, kFrame);
  EXPECT_FLOAT_EQ(input_->handbrake, 1.0f);
}

TEST_F(PlayerControlsTest, AssistsHoldBeforeTheStartAndCarsNoHumanDrives) {
  NoSmoothing();
  // Both keys stay down for the whole test, so each phase shows whether the controls write to the
  // car or leave it alone.
  input().SetKey(KeyCode::UpArrow, true);
  input().SetKey(KeyCode::RightArrow, true);

  // Throttle and steering handed to the racing runtime: the controls leave them.
  input_->auto2 = true;
  input_->auto3 = true;
  // Values the held keys cannot produce: they would give 1 for both, so a write by the controls
  // would show.
  input_->inputTorque = 0.3f;
  input_->inputSteer = -0.2f;
  world_.RunFrames(1, kFrame);
  EXPECT_FLOAT_EQ(input_->inputTorque, 0.3f);
  EXPECT_FLOAT_EQ(input_->inputSteer, -0.2f);
  input_->auto2 = input_->auto3 = false;

  // Before the start the brake is held and the throttle revs the engine.
  RaceState::Of(world_).canRace = false;
  world_.RunFrames(1, kFrame);
  EXPECT_FLOAT_EQ(input_->brake, 1.0f);
  EXPECT_FLOAT_EQ(input_->inputTorque, 1.0f);
  RaceState::Of(world_).canRace = true;

  // An AI-driven car is not touched.
  input_->carPilot = false;
  // Cleared by hand, because the phase before left the throttle at 1. Staying at 0 with the keys
  // down shows that the controls skip this car.
  input_->inputTorque = 0.0f;
  input_->inputSteer = 0.0f;
  world_.RunFrames(1, kFrame);
  EXPECT_FLOAT_EQ(input_->inputTorque, 0.0f);
  EXPECT_FLOAT_EQ(input_->inputSteer, 0.0f);
}

TEST_F(PlayerControlsTest, ShiftKeysShiftOncePerPress) {
  // Gears are compared with the starting one, so the test does not depend on the default.
  const int start = GearIndex(input_->targetGearExtarnelPhysics);
  input().SetKey(KeyCode::LeftShift, true);
  world_.RunFrames(5, kFrame);  // held: one shift
  EXPECT_EQ(GearIndex(input_->targetGearExtarnelPhysics), start + 1);
  input().SetKey(KeyCode::LeftShift, false);
  input().SetKey(KeyCode::LeftControl, true);
  world_.RunFrames(1, kFrame);
  input().SetKey(KeyCode::LeftControl, false);
  // The frame with the key up is what makes the next press count as a new one.
  world_.RunFrames(1, kFrame);
  input().SetKey(KeyCode::LeftControl, true);
  world_.RunFrames(1, kFrame);
  // One shift up and two down: start + 1 - 2.
  EXPECT_EQ(GearIndex(input_->targetGearExtarnelPhysics), start - 1);
}

TEST_F(PlayerControlsTest, MobileLayoutTouchesAndTilt) {
  NoSmoothing();
  engine::GameObject& ui = world_.CreateGameObject("MobileControls");
  auto* mobile = ui.AddComponent<VornUIMobileControls>();
  VornUIMobileControlsLayout tilt;
  tilt.name = "Tilt";
  tilt.throttleButton = {0.8f, 0.6f, 0.2f, 0.4f};  // pixels x 800..1000, y 300..500 from the top
  tilt.brakeButton = {0.6f, 0.6f, 0.2f, 0.4f};
  // The copy keeps the pedals in place, so the same finger position works in both layouts. Tilt
  // steering is on by default, so only this layout has to turn it off.
  VornUIMobileControlsLayout buttons = tilt;
  buttons.name = "Buttons";
  buttons.tiltSteering = false;
  buttons.leftButton = {0.0f, 0.6f, 0.2f, 0.4f};
  mobile->mobileControlsLayouts = {tilt, buttons};
  ASSERT_EQ(VornUIMobileControls::Instance(world_), mobile);

  controls_->controlType = ControlType::Mobile;
  controls_->mobileControlSelected = 0;
  controls_->InitializeInputs();
  EXPECT_TRUE(mobile->showControls);

  // A finger at (900, 100) from the bottom left is at y 400 from the top: on the throttle.
  input().SetTouch(1, {900.0f, 100.0f});
  // A tilt of 1.7 is beyond full lock, and the steering is limited to 1.
  input().SetAcceleration({1.7f, 0.0f, -0.5f});
  world_.RunFrames(1, kFrame);
  EXPECT_FLOAT_EQ(input_->inputTorque, 1.0f);
  EXPECT_FLOAT_EQ(input_->brake, 0.0f);
  EXPECT_FLOAT_EQ(input_->inputSteer, 1.0f);
  const engine::UiRecord* gas = engine::UiService::Of(world_).FindRecord("Box", "GAS");
  ASSERT_NE(gas, nullptr) << "the shown layout draws its buttons";
  EXPECT_FLOAT_EQ(gas->rect.x, 800.0f);
  EXPECT_FLOAT_EQ(gas->rect.y, 300.0f);
  EXPECT_EQ(engine::UiService::Of(world_).FindRecord("Box", "<"), nullptr) << "a layout without a left button";
  // The button's right edge is outside.
  input().SetTouch(1, {1000.0f, 100.0f});
  world_.RunFrames(1, kFrame);
  EXPECT_FLOAT_EQ(input_->inputTorque, 0.0f);
  // Puts the finger back on the throttle, so that it is still down when the layout changes.
  input().SetTouch(1, {900.0f, 100.0f});

  // Switching layout clears the held finger until it is lifted.
  controls_->ClearCurrentMobileInput();
  controls_->mobileControlSelected = 1;
  controls_->InitializeInputs();
  EXPECT_EQ(mobile->selectedLayout, 1);
  world_.RunFrames(1, kFrame);
  EXPECT_FLOAT_EQ(input_->inputTorque, 0.0f);
  EXPECT_FLOAT_EQ(input_->inputSteer, 0.0f) << "this layout steers by buttons";
  input().EndTouch(1);
  // The controls need to see a frame without the old finger before new touches on the same spot
  // count.
  world_.RunFrames(1, kFrame);
  input().SetTouch(2, {900.0f, 100.0f});
  // From the top this is y 400, inside the left button's x 0 to 200 and y 300 to 500. Two fingers
  // now press throttle and steering at once.
  input().SetTouch(3, {50.0f, 100.0f});
  world_.RunFrames(1, kFrame);
  EXPECT_FLOAT_EQ(input_->inputTorque, 1.0f);
  EXPECT_FLOAT_EQ(input_->inputSteer, -1.0f);

  // Leaving the mobile type hides the layout.
  controls_->controlType = ControlType::Keyboard;
  controls_->InitializeInputs();
  EXPECT_FALSE(mobile->showControls);
}

TEST_F(PlayerControlsTest, AssignmentCopyLeavesClutchButtonAndOwnControlsChoice) {
  // This field and the next differ from the assignment's values, so a copy that overwrote them
  // would fail the checks.
  controls_->clutchButton = "JoystickButton7";
  controls_->useCarInputControls = false;
  VornControlAsigment assignment;
  assignment.controlType = ControlType::Analogue;
  assignment.throttleKey = static_cast<KeyCodeValue>(KeyCode::T);
  assignment.steerTime = 0.75f;
  assignment.steeringButtonLeft = "A";
  assignment.steerRawInput.axisName = "Horizontal";
  assignment.steerRawInput.deadZone = 0.1f;
  assignment.mobileControlSelected = 2;
  assignment.gearShifterButtons = {"JoystickButton0", "JoystickButton1"};
  assignment.combinedAxisPedals = true;
  assignment.clutchButton = "JoystickButton9";
  assignment.useCarInputControls = true;

  // The target comes first and the source second. The source is filled with distinctive values
  // above, so that a field left out of the copy stands out.
  VornPlaceCars::PlayerControlsAsigment(*controls_, assignment);
  EXPECT_EQ(controls_->controlType, ControlType::Analogue);
  EXPECT_EQ(controls_->throttleKey, static_cast<KeyCodeValue>(KeyCode::T));
  EXPECT_FLOAT_EQ(controls_->steerTime, 0.75f);
  EXPECT_EQ(controls_->steeringButtonLeft, "A");
  EXPECT_EQ(controls_->steerRawInput.axisName, "Horizontal");
  EXPECT_FLOAT_EQ(controls_->steerRawInput.deadZone, 0.1f);
  EXPECT_EQ(controls_->mobileControlSelected, 2);
  EXPECT_EQ(controls_->gearShifterButtons, assignment.gearShifterButtons);
  EXPECT_TRUE(controls_->combinedAxisPedals);
  EXPECT_EQ(controls_->clutchButton, "JoystickButton7");
  EXPECT_FALSE(controls_->useCarInputControls);

  // The copy is in use at once: the new left button steers.
  NoSmoothing();
  controls_->controlType = ControlType::Analogue;
  // With both axis names cleared, only the copied button "A" is left to steer.
  controls_->steerRawInput.axisName.clear();
  controls_->steeringAxis.clear();
  controls_->InitializeInputs();
  input().SetKey(KeyCode::A, true);
  // A single frame reaches full lock because NoSmoothing has replaced the copied 0.75 s steer
  // time.
  world_.RunFrames(1, kFrame);
  EXPECT_FLOAT_EQ(input_->inputSteer, -1.0f);
}

}  // namespace
}  // namespace vorn
