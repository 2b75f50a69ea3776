// Camera and aid keys: every key's action, B both returning the camera and flipping the anti-lock
// brakes, nothing while paused; the indicator's image choice; the layout-cycling key; the
// auto-throttle's grid revving, single shift and reverse handling.

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/UiService.h"
#include "race/common/RaceState.h"
#include "race/player/AutoThrottle.h"
#include "race/player/CameraControll.h"
#include "race/player/ChangeMobileInput.h"
#include "race/player/PlayerTestTypes.h"
#include "race/control/VornCarCamera.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornPlayerControls.h"
#include "race/control/VornStatistics.h"
#include "race/car/VornUIMobileControls.h"

namespace vorn {
namespace {

using engine::KeyCode;
// Taps keys in a small world and checks what they change on the camera, the driving aids and the
// on-screen layouts, then checks the automatic throttle on its own car. In the camera tests a tap
// runs one frame with the key down and one with it up, and the result is read from the components
// afterwards. The key component sits on the camera object and reaches the car through the world's
// current car, so the fixture sets that before the first frame. The throttle tests run frames for
// the start of the race and call the late-frame step by hand where exact input values matter.
constexpr float kFrame = 0.02f;  // s

class CameraKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_player::RegisterPlayerTestTypes();
    engine::UiService::Of(world_);
    engine::GameObject& car = world_.CreateGameObject("Car");
    input_ = car.AddComponent<VornCarControllInput>();
    input_->carPilot = true;
    ai_ = car.AddComponent<VornCarControllerAI>();
    // Wired by hand, because the aid keys are checked on this same input adapter.
    ai_->carInputs = input_;
    controls_ = car.AddComponent<VornPlayerControls>();
    VornStatistics::CurrentCar(world_) = ai_;
    engine::GameObject& cameraObject = world_.CreateGameObject("RaceCamera");
    camera_ = cameraObject.AddComponent<engine::Camera>();
    carCamera_ = cameraObject.AddComponent<VornCarCamera>();
    keys_ = cameraObject.AddComponent<CameraControll>();
    world_.RunFrames(1, kFrame);
  }
  void TearDown() override { world_.Shutdown(); }
  // The release frame matters: without it a second tap of the same key, as with X and B below,
  // would be one long hold and not a new press.
  void Tap(KeyCode key) {
    engine::Input::Of(world_).SetKey(key, true);
    world_.RunFrames(1, kFrame);
    engine::Input::Of(world_).SetKey(key, false);
    world_.RunFrames(1, kFrame);
  }

  engine::World world_;
  VornCarControllInput* input_ = nullptr;
  VornCarControllerAI* ai_ = nullptr;
  VornPlayerControls* controls_ = nullptr;
  engine::Camera* camera_ = nullptr;
  VornCarCamera* carCamera_ = nullptr;
  CameraControll* keys_ = nullptr;
};

TEST_F(CameraKeysTest, EveryKeyActsAndNothingWhilePaused) {
  const int view = static_cast<int>(carCamera_->view);
  Tap(KeyCode::V);
  EXPECT_NE(static_cast<int>(carCamera_->view), view) << "V: next view";

  // Moved away from 50 first, so that reading 50 afterwards proves the key wrote it. The same is
  // done before C and B.
  camera_->fieldOfView = 70.0f;
  Tap(KeyCode::X);
  EXPECT_TRUE(keys_->roadcamera);
  EXPECT_TRUE(carCamera_->roadCameraActive());
  EXPECT_FLOAT_EQ(camera_->fieldOfView, 50.0f);
  Tap(KeyCode::X);
  EXPECT_FALSE(keys_->roadcamera);
  EXPECT_FALSE(carCamera_->roadCameraActive());

  camera_->fieldOfView = 70.0f;
  Tap(KeyCode::C);
  EXPECT_FLOAT_EQ(camera_->fieldOfView, 50.0f) << "C: next car, field of view 50";

  struct Aid {
    KeyCode key;
    // A pointer to member lets one loop check each aid's flag on the same adapter.
    bool VornCarControllInput::*flag;
  };
  const std::vector<Aid> aids = {{KeyCode::T, &VornCarControllInput::tclEnable},
                                 {KeyCode::E, &VornCarControllInput::escEnable},
                                 {KeyCode::H, &VornCarControllInput::steerHelpEnable},
                                 {KeyCode::B, &VornCarControllInput::absEnable}};
  for (const Aid& aid : aids) {
    // Read just before each tap, so the check is for a flip and does not depend on the aid's
    // default.
    const bool before = input_->*aid.flag;
    Tap(aid.key);
    EXPECT_EQ(input_->*aid.flag, !before) << engine::KeyCodeName(aid.key);
  }
  camera_->fieldOfView = 70.0f;
  Tap(KeyCode::B);
  EXPECT_FLOAT_EQ(camera_->fieldOfView, 50.0f) << "B also brings the camera back to the player's car";

  // A time scale of 0 is the pause; frames still run, so the taps are seen as input and must be
  // ignored.
  world_.time().SetTimeScale(0.0f);
  const bool tcl = input_->tclEnable;
  const int viewPaused = static_cast<int>(carCamera_->view);
  for (KeyCode key : {KeyCode::V, KeyCode::X, KeyCode::T, KeyCode::B}) {
    Tap(key);
  }
  EXPECT_EQ(input_->tclEnable, tcl);
  EXPECT_EQ(static_cast<int>(carCamera_->view), viewPaused);
  // The second X above left the road camera off, so a key acting during the pause would show up
  // here as true.
  EXPECT_FALSE(keys_->roadcamera) << "paused: no key acts";
}

TEST_F(CameraKeysTest, TheControllersViewButtonComesFromTheAssignment) {
  // Assigned by name after the first frame, so the name has to be looked up when the key is
  // checked and not just once at the start.
  controls_->cameraViewButton = "JoystickButton3";
  const int view = static_cast<int>(carCamera_->view);
  Tap(KeyCode::JoystickButton3);
  EXPECT_NE(static_cast<int>(carCamera_->view), view);
}

TEST(CameraControllImages, ATriggeredAidShowsTriggeredEvenWhenSwitchedOff) {
  const engine::TextureRef normal{"n"}, off{"o"}, trig{"t"};
  struct Case {
    bool enabled, triggered;
    const char* shown;
  };
  // All four combinations of the two flags. Triggered wins over both enabled states; only without
  // it does enabled choose between normal and off.
  for (const Case& c : {Case{true, false, "n"}, Case{false, false, "o"}, Case{true, true, "t"}, Case{false, true, "t"}}) {
    EXPECT_EQ(CameraControll::AidImage(c.enabled, c.triggered, normal, off, trig).path, c.shown)
        << c.enabled << " " << c.triggered;
  }
}

TEST_F(CameraKeysTest, TheIndicatorDrawsFourAidIconsInARowWithoutOverlap) {
  keys_->disableGUI = false;
  // The brakes are switched off and the traction control triggered, while the other two aids keep
  // their defaults; the row then has to show one off image, two normal ones and one triggered.
  input_->absEnable = false;
  world_.time().SetTimeScale(0.0f);  // no physics step: the aid's flag stays as set
  input_->tclTriggered = true;
  world_.RunFrames(1, kFrame);
  std::vector<engine::UiRecord> icons;
  for (const auto& record : engine::UiService::Of(world_).LastFrame()) {
    if (record.kind == "Texture") icons.push_back(record);
  }
  // A fatal check, because the lines below index four icons.
  ASSERT_EQ(icons.size(), 4u);
  EXPECT_EQ(icons[0].text, "Textures/ABSOff");
  EXPECT_EQ(icons[1].text, "Textures/ESP");
  EXPECT_EQ(icons[2].text, "Textures/SteerHelp");
  EXPECT_EQ(icons[3].text, "Textures/TCLTrig");
  // Comparing neighbours is enough for icons laid out in a row.
  for (size_t i = 1; i < icons.size(); ++i) {
    EXPECT_FALSE(icons[i].rect.Overlaps(icons[i - 1].rect));
  }
  EXPECT_NE(engine::UiService::Of(world_).FindRecord("Toggle", "Digital input"), nullptr);
}

TEST_F(CameraKeysTest, NCyclesTheOnScreenLayoutsAndWraps) {
  engine::GameObject& ui = world_.CreateGameObject("MobileControls");
  auto* mobile = ui.AddComponent<VornUIMobileControls>();
  // Two layouts make the third press wrap: 0, 1, 0.
  mobile->mobileControlsLayouts.resize(2);
  auto* cycle = ui.AddComponent<ChangeMobileInput>();
  world_.RunFrames(1, kFrame);
  for (int expected : {0, 1, 0}) {
    Tap(KeyCode::N);
    EXPECT_EQ(controls_->controlType, ControlType::Mobile);
    EXPECT_EQ(controls_->mobileControlSelected, expected);
  }
  // The index is the layout the next press will choose: after 0 it is 1, after 1 it wraps to 0,
  // and the third press leaves it at 1.
  EXPECT_EQ(cycle->index, 1);
}

// Unlike the camera fixture, SetUp runs no frame, so each test decides the race state before the
// component's first one.
class AutoThrottleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_player::RegisterPlayerTestTypes();
    engine::GameObject& car = world_.CreateGameObject("Car");
    input_ = car.AddComponent<VornCarControllInput>();
    input_->carPilot = true;
    train_ = car.AddComponent<VornDrivetrain>();
    auto_ = car.AddComponent<AutoThrottle>();
  }
  void TearDown() override { world_.Shutdown(); }
  engine::World world_;
  VornCarControllInput* input_ = nullptr;
  VornDrivetrain* train_ = nullptr;
  AutoThrottle* auto_ = nullptr;
};

TEST_F(AutoThrottleTest, RevsOnTheGridThenShiftsUpOnceAndFollowsTheBrake) {
  // The race has not been opened yet, so these two frames are the wait on the grid, and the single
  // shift must stay unused.
  world_.RunFrames(2, kFrame);
  EXPECT_FLOAT_EQ(input_->inputTorque, 1.0f) << "the engine revs on the grid";
  EXPECT_FALSE(auto_->once);
  RaceState::Of(world_).canRace = true;
  // Starts from neutral so that the shift at the start of the race has somewhere to go.
  train_->gear = train_->gearWanted = VornDrivetrain::kNeutral;
  world_.RunFrames(1, kFrame);
  EXPECT_TRUE(auto_->once);
  const int afterFirst = GearIndex(train_->gearWanted);
  world_.RunFrames(20, kFrame);
  // An upper bound only: 20 frames are 0.4 s, in which a throttle that shifted every frame would
  // climb far beyond one gear.
  EXPECT_LE(GearIndex(train_->gearWanted), afterFirst + 1) << "one extra shift only, the gearbox shifts by itself after";
  input_->actualBrake = 0.4f;
  // Called directly because a whole frame could recompute the brake value just set; 1 - 0.4 gives
  // 0.6.
  auto_->OnLateFrame();
  EXPECT_FLOAT_EQ(input_->inputTorque, 0.6f) << "throttle = 1 - the brake applied";
}

TEST_F(AutoThrottleTest, StandingInReverseWithNoPedalSelectsFirstRollingBackItHoldsTheHandbrake) {
  RaceState::Of(world_).canRace = true;
  world_.RunFrames(1, kFrame);
  struct Case {
    float speed;
    DrivetrainGear gearWanted;
    float handbrake;
  };
  for (const Case& c : {Case{0.5f, VornDrivetrain::kFirst, 0.0f}, Case{5.0f, VornDrivetrain::kReverse, 1.0f}}) {
    // Gear, pedals and handbrake are reset for each case, since the first case leaves first gear
    // selected. At 0.5 the car counts as standing and gets first gear; at 5 it counts as rolling,
    // keeps reverse and is held by the handbrake.
    train_->gear = train_->gearWanted = VornDrivetrain::kReverse;
    input_->actualInputTorque = input_->actualBrake = 0.0f;
    input_->handbrake = 0.0f;
    input_->carSpeed = c.speed;
    auto_->OnLateFrame();
    EXPECT_EQ(train_->gearWanted, c.gearWanted) << c.speed;
    EXPECT_FLOAT_EQ(input_->handbrake, c.handbrake) << c.speed;
  }
}

TEST_F(AutoThrottleTest, ACarNoHumanDrivesSwitchesItOff) {
  input_->carPilot = false;
  // One frame is enough: the component looks at carPilot itself and switches itself off.
  world_.RunFrames(1, kFrame);
  EXPECT_FALSE(auto_->enabled());
}

}  // namespace
}  // namespace vorn
