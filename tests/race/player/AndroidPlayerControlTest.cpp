// Touch pedals and tilt: the zones' edges, the pedal swap in reverse, reverse and first gear at a
// standstill, neutral on the grid, the 0.3 s paddle window, tilt clamping, fingers lifted, and one
// input path per car (the player's controls write nothing while the touch control drives).

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/UiService.h"
#include "platform/window/Screen.h"
#include "race/common/RaceState.h"
#include "race/player/AndroidPlayerControl.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornPlayerControls.h"
#include "race/control/VornStatistics.h"
#include "race/player/PlayerTestTypes.h"

namespace vorn {
namespace {

// Runs a one-car world in 0.02 s frames with simulated fingers, tilt and keys, and reads back what
// reaches the car's input adapter and gearbox. A test sets the device state, runs a frame so the
// touch control can turn it into pedals, steering or gear requests, then compares the fields.
// Finger positions are taken from the control's own zones, which exist only after the frame run in
// SetUp. Device state lasts across frames within a test, so a finger or key stays down until it is
// moved, lifted or released.
constexpr float kFrame = 0.02f;  // s
// The expected zones are worked out from this size: the accelerator's left edge is 1000 - 120 =
// 880 and its top 500 - 110 = 390. The height also flips y in TouchAt.
constexpr int kWidth = 1000, kHeight = 500;  // pixels

class AndroidPlayerControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_player::RegisterPlayerTestTypes();
    // The size must be set before the frame at the end of SetUp, because the zones are laid out
    // from it.
    engine::Screen::Of(world_).SetSize(kWidth, kHeight);
    engine::UiService::Of(world_);
    // The race is open by default here; the grid test overrides both fields.
    RaceState::Of(world_).canRace = true;
    RaceState::Of(world_).raceStartTime = 5.0f;
    engine::GameObject& car = world_.CreateGameObject("Car");
    input_ = car.AddComponent<VornCarControllInput>();
    input_->carPilot = true;
    train_ = car.AddComponent<VornDrivetrain>();
    controls_ = car.AddComponent<VornPlayerControls>();
    touch_ = car.AddComponent<AndroidPlayerControl>();
    world_.RunFrames(1, kFrame);  // first frame and the first UI pass: the zones exist
  }
  void TearDown() override {
    world_.Shutdown();
  }
  engine::Input& devices() { return engine::Input::Of(world_); }
  /// A finger at UI pixels (origin top left) for one frame.
  void TouchAt(float x, float y, int finger = 1) { devices().SetTouch(finger, {x, static_cast<float>(kHeight) - y}); }
  // Covers more fingers than the tests put down, so ending a touch that never began has to be
  // harmless.
  void LiftAll() {
    for (int finger = 1; finger <= 3; ++finger) devices().EndTouch(finger);
  }

  engine::World world_;
  // Borrowed from the car in world_; not to be used after TearDown.
  VornCarControllInput* input_ = nullptr;
  VornDrivetrain* train_ = nullptr;
  VornPlayerControls* controls_ = nullptr;
  AndroidPlayerControl* touch_ = nullptr;
};

TEST_F(AndroidPlayerControlTest, ZonesFollowTheScreenAndDrawTheirIcons) {
  EXPECT_FLOAT_EQ(touch_->r.x, kWidth - 120.0f);
  EXPECT_FLOAT_EQ(touch_->r.y, kHeight - 110.0f);
  EXPECT_FLOAT_EQ(touch_->rforward.x, kWidth - 250.0f);
  EXPECT_FLOAT_EQ(touch_->up.x, 25.0f);
  EXPECT_FLOAT_EQ(touch_->up.y, kHeight - 220.0f);
  EXPECT_FLOAT_EQ(touch_->down.y, kHeight - 100.0f);
  std::vector<std::string> drawn;
  // The UI records of the last frame also hold other kinds, so only textures are kept, in drawing
  // order.
  for (const auto& record : engine::UiService::Of(world_).LastFrame()) {
    if (record.kind == "Texture") drawn.push_back(record.text);
  }
  const std::vector<std::string> expected = {"Textures/AccelPedal", "Textures/BrakePedal", "Textures/ShiftPaddleUp",
                                             "Textures/ShiftPaddleDwn", "Textures/NitroButton"};
  EXPECT_EQ(drawn, expected) << "drawn in the order accelerator, brake, shift up, shift down, then the nitro";
  TouchAt(touch_->nitro.x + 50, touch_->nitro.y + 50);
  world_.RunFrames(1, kFrame);
  EXPECT_TRUE(input_->nitroInput) << "a finger on the nitro button presses the nitro";
  EXPECT_FLOAT_EQ(input_->inputTorque, 0.0f) << "and no pedal";
}

// A zone is half open: with the left edge at 880 and a width of 100, x = 880 counts and x = 980
// does not. The finger stays down between cases, so the first miss, which follows a hit, also
// shows that a finger outside the pedals sets the torque back to 0.
TEST_F(AndroidPlayerControlTest, ZoneEdgesLeftAndTopCountRightAndBottomDoNot) {
  train_->automatic = false;  // plain pedal mapping
  const float x0 = touch_->r.x, y0 = touch_->r.y;
  struct Case {
    float x, y;
    bool accel;
  };
  const std::vector<Case> cases = {
      {x0, y0 + 50, true},           // left edge
      {x0 + 50, y0, true},           // top edge
      {x0 + 99.9f, y0 + 50, true},   // just inside the right edge
      {x0 + 100, y0 + 50, false},    // right edge
      {x0 + 50, y0 + 100, false},    // bottom edge
      {x0 - 0.1f, y0 + 50, false},   // left of it
  };
  for (const Case& c : cases) {
    TouchAt(c.x, c.y);
    world_.RunFrames(1, kFrame);
    EXPECT_FLOAT_EQ(input_->inputTorque, c.accel ? 1.0f : 0.0f) << "touch at " << c.x << ", " << c.y;
  }
}

TEST_F(AndroidPlayerControlTest, AutomaticPedalsChooseReverseAtAStandstillAndSwapInReverse) {
  train_->automatic = true;
  // Gear and wanted gear are set together so that no shift is pending when the frame runs.
  train_->gear = train_->gearWanted = VornDrivetrain::kFirst;
  input_->carSpeed = 0.0f;
  // Gives brake x = 750 + 50 = 800, accelerator x = 880 + 50 = 930 and y = 390 + 50 = 440, one
  // height for both pedals.
  const float brakeX = touch_->rforward.x + 50, accelX = touch_->r.x + 50, y = touch_->r.y + 50;
  TouchAt(brakeX, y);
  world_.RunFrames(1, kFrame);
  EXPECT_EQ(train_->gearWanted, VornDrivetrain::kReverse) << "the brake held at a standstill selects reverse";
  EXPECT_FLOAT_EQ(input_->brake, 1.0f);

  train_->gear = train_->gearWanted = VornDrivetrain::kReverse;
  input_->carSpeed = 5.0f;  // rolling: no gear choice, only the swapped pedals
  TouchAt(brakeX, y);
  world_.RunFrames(1, kFrame);
  EXPECT_FLOAT_EQ(input_->inputTorque, 1.0f) << "in reverse the brake pedal drives backwards";
  EXPECT_FLOAT_EQ(input_->brake, 0.0f);
  TouchAt(accelX, y);
  world_.RunFrames(1, kFrame);
  EXPECT_FLOAT_EQ(input_->brake, 1.0f) << "and the accelerator brakes";
  EXPECT_FLOAT_EQ(input_->inputTorque, 0.0f);

  input_->carSpeed = 0.0f;
  train_->gear = train_->gearWanted = VornDrivetrain::kReverse;
  TouchAt(accelX, y);
  world_.RunFrames(1, kFrame);
  EXPECT_EQ(train_->gearWanted, VornDrivetrain::kFirst) << "the accelerator at a standstill in reverse selects first";

  // A manual gearbox keeps the plain mapping in reverse.
  train_->automatic = false;
  // The speed is still 0 from the step above, so this also shows that a manual gearbox makes no
  // gear choice at a standstill.
  train_->gear = train_->gearWanted = VornDrivetrain::kReverse;
  TouchAt(accelX, y);
  world_.RunFrames(1, kFrame);
  EXPECT_FLOAT_EQ(input_->inputTorque, 1.0f);
  EXPECT_EQ(train_->gearWanted, VornDrivetrain::kReverse);
}

TEST_F(AndroidPlayerControlTest, GridGatingHoldsNeutralBeforeTheRace) {
  RaceState::Of(world_).canRace = false;
  RaceState::Of(world_).raceStartTime = 0.0f;
  train_->automatic = true;
  train_->gear = train_->gearWanted = VornDrivetrain::kNeutral;
  // Both pedals are tried, since in an automatic each of them can ask for a gear at a standstill.
  for (float x : {touch_->r.x + 50, touch_->rforward.x + 50}) {
    TouchAt(x, touch_->r.y + 50);
    world_.RunFrames(1, kFrame);
    EXPECT_EQ(train_->gear, VornDrivetrain::kNeutral);
    EXPECT_EQ(train_->gearWanted, VornDrivetrain::kNeutral);
  }
  // A race started at game time 0.5 s forces first gear.
  RaceState::Of(world_).canRace = true;
  RaceState::Of(world_).raceStartTime = 0.5f;
  TouchAt(touch_->r.x + 50, touch_->r.y + 50);
  world_.RunFrames(1, kFrame);
  // Reads the engaged gear, not just the wanted one: first must be in by the end of this single
  // frame.
  EXPECT_EQ(train_->gear, VornDrivetrain::kFirst);
}

TEST_F(AndroidPlayerControlTest, HeldPaddleShiftsOncePerWindow) {
  train_->automatic = false;
  // Ten forward ratios leave room above first, so the top gear cannot be what limits the count to
  // three.
  train_->gearRatios = {-3.0f, 0.0f, 3.0f, 2.5f, 2.0f, 1.7f, 1.4f, 1.2f, 1.0f, 0.9f, 0.8f, 0.7f};
  train_->gear = train_->gearWanted = VornDrivetrain::kFirst;
  const int before = GearIndex(train_->gearWanted);
  // One second of holding shift-up: windows elapse at 0.32 s, 0.64 s and 0.96 s of 0.02 s frames.
  for (int frame = 0; frame < 50; ++frame) {
    TouchAt(touch_->up.x + 50, touch_->up.y + 50);
    world_.RunFrames(1, kFrame);
  }
  // Fifteen frames make 0.30 s and the sixteenth passes the window, so shifts come every 0.32 s;
  // the third falls at 0.96 s and a fourth would need 1.28 s.
  EXPECT_EQ(GearIndex(train_->gearWanted) - before, 3) << "about three shifts a second";
}

TEST_F(AndroidPlayerControlTest, TiltSteersClampedAndLiftedFingersKeepThePedals) {
  train_->automatic = false;
  struct Case {
    float tilt, steer;
  };
  // Tilt passes straight through between -1 and 1 and is cut off outside: 1.7 gives 1 and -3 gives
  // -1, while -0.4 stays as it is.
  for (const Case& c : std::vector<Case>{{1.7f, 1.0f}, {-0.4f, -0.4f}, {-3.0f, -1.0f}, {0.0f, 0.0f}}) {
    devices().SetAcceleration({c.tilt, 0.0f, -1.0f});
    world_.RunFrames(1, kFrame);
    EXPECT_FLOAT_EQ(input_->inputSteer, c.steer) << "tilt " << c.tilt;
    EXPECT_FLOAT_EQ(input_->handbrake, 0.0f);
  }
  TouchAt(touch_->r.x + 50, touch_->r.y + 50);
  // A second finger id is needed; reusing finger 1 would move it off the accelerator.
  TouchAt(touch_->rforward.x + 50, touch_->r.y + 50, 2);
  world_.RunFrames(1, kFrame);
  EXPECT_FLOAT_EQ(input_->inputTorque, 1.0f) << "two fingers, two pedals";
  EXPECT_FLOAT_EQ(input_->brake, 1.0f);
  LiftAll();
  // With no finger down the pedals are not written at all, unlike a finger outside the zones,
  // which writes 0.
  world_.RunFrames(3, kFrame);
  EXPECT_FLOAT_EQ(input_->inputTorque, 1.0f) << "no finger: the last values stay";
  EXPECT_FLOAT_EQ(input_->brake, 1.0f);
}

TEST_F(AndroidPlayerControlTest, OneInputPathThePlayerControlsStandAsideWhileAttached) {
  EXPECT_EQ(controls_->controlType, ControlType::External);
  train_->automatic = false;
  // The keys are never released, so they are still down when the touch control is switched off
  // below.
  devices().SetKey(engine::KeyCode::UpArrow, true);
  devices().SetKey(engine::KeyCode::LeftArrow, true);
  devices().SetAcceleration({0.5f, 0.0f, -1.0f});
  world_.RunFrames(10, kFrame);
  EXPECT_FLOAT_EQ(input_->inputTorque, 0.0f) << "the keys write nothing while the touch control drives";
  EXPECT_FLOAT_EQ(input_->inputSteer, 0.5f) << "the tilt steers, alone";

  touch_->SetEnabled(false);
  // Checked without running a frame: switching the component off must hand control back at once.
  EXPECT_EQ(controls_->controlType, ControlType::Keyboard) << "the keys take over again";
  world_.RunFrames(30, kFrame);
  EXPECT_GT(input_->inputTorque, 0.5f);
  // The tilt is still 0.5 to the right, so a negative value can only come from the left arrow key.
  EXPECT_LT(input_->inputSteer, 0.0f);
}

}  // namespace
}  // namespace vorn
