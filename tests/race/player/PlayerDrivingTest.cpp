// The player's car driven as a player would: holding Up from the first frame on a shipped track
// waits on the grid and drives off when the countdown ends; a script of touches on the pedal zones
// and tilt drives a car on flat ground, which accelerates, turns the way the tilt says, shifts up
// and brakes to rest; an automatic gearbox pulls away from neutral; a game controller's trigger,
// stick and buttons reach the car through the controller bindings.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/host/GameHost.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/VirtualController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/UiService.h"
#include "platform/window/Screen.h"
#include "race/common/RaceState.h"
#include "race/player/AndroidPlayerControl.h"
#include "race/player/PlayerTestTypes.h"
#include "race/player/RaceCountdownSounds.h"
#include "race/car/CarTestScene.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarSounds.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornPlayerControls.h"
#include "race/control/VornStatistics.h"
#include "race/setup/RaceSetupTypes.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace vorn {
namespace {

constexpr float kFrame = 0.02f;  // s

void RegisterAll(engine::ComponentRegistry& registry) { test_player::RegisterPlayerTestTypes(registry); }

VornCarControllerAI* PlayerCar(const engine::World& world) {
  VornCarControllerAI* car = VornStatistics::CurrentCar(world).Get();
  return car && car->carInputs && car->carInputs->carPilot ? car : nullptr;
}

/// A shipped track loaded as the game loads it, on a profile of its own that is closed at the end.
class ShippedTrack : public ::testing::Test {
 protected:
  static engine::GameHostSettings Settings() {
    engine::GameHostSettings settings;
    settings.dataDirectory = VORN_DATA_DIR;
    settings.registerTypes = RegisterAll;
    return settings;
  }

  void SetUp() override { ASSERT_TRUE(host.LoadScene("Green Lands Track")); }
  void TearDown() override { engine::ProfileStore::CloseDefault(); }

  test::TempDirectory profile;
  test::ScopedEnvironmentVariable profileDir{"VORN_PROFILE_DIR", profile.Path().string()};
  engine::GameHost host{Settings()};
};

using PlayerDriveOff = ShippedTrack;
using PlayerQuit = ShippedTrack;

TEST_F(PlayerDriveOff, HoldingUpFromTheFirstFrameDrivesOffWhenTheCountdownEnds) {
  engine::Input::Of(host.world()).SetKey(engine::KeyCode::UpArrow, true);
  host.RunFrames(1, kFrame);
  VornCarControllerAI* car = PlayerCar(host.world());
  ASSERT_NE(car, nullptr);
  VornDrivetrain* train = car->carInputs->Drivetrain();
  ASSERT_NE(train, nullptr);
  EXPECT_TRUE(train->automatic) << "the player's car starts with the automatic gearbox";
  const engine::Vector3 grid = car->transform().position();

  int frames = 0;
  while (!RaceState::Of(host.world()).canRace && frames < 20 * 50) {
    host.RunFrames(1, kFrame);
    ++frames;
  }
  ASSERT_TRUE(RaceState::Of(host.world()).canRace) << "the countdown ends";
  const float heldOnGrid = (car->transform().position() - grid).Magnitude();
  EXPECT_LT(heldOnGrid, 0.5f) << "Up held during the countdown does not move the car";

  const auto* sounds = car->gameObject().GetComponent<VornCarSounds>();
  ASSERT_NE(sounds, nullptr);
  for (int frame = 0; frame < 3 * 50; ++frame) {
    host.RunFrames(1, kFrame);
    if (frame % 25 == 0) {
      std::printf("  %.1f s after the start: %5.1f km/h, gear %d, %4.0f rpm, engine pitch %.2f\n", frame * kFrame,
                  car->carInputs->carSpeed, ForwardGearNumber(train->gear), train->rpm, sounds->enginePitch());
    }
  }
  const float moved = (car->transform().position() - grid).Magnitude();
  std::printf("Up held: %.2f m on the grid during the countdown (%d frames), %.1f m in the 3 s after it, gear %d, %.0f km/h\n",
              heldOnGrid, frames, moved, ForwardGearNumber(train->gear), car->carInputs->carSpeed);
  EXPECT_GT(moved, 15.0f) << "three seconds of full throttle from the start";
  EXPECT_GE(train->gear, VornDrivetrain::kFirst);

  // Heard on the way: a beep per count and the start sound (silently, with the dummy driver).
  const auto* countdown = host.world().FindObjectOfType<RaceCountdownSounds>();
  ASSERT_NE(countdown, nullptr);
  EXPECT_GE(countdown->beeps, 3);
  EXPECT_EQ(countdown->starts, 1);
}

TEST_F(PlayerQuit, TheWindowsCloseRequestEndsTheRunMidRace) {
  ASSERT_EQ(host.RunFrames(200, kFrame), 200);  // the race is on
  ASSERT_TRUE(RaceState::Of(host.world()).canRace);
  engine::Input::Of(host.world()).RequestQuit();  // what the close button sends
  EXPECT_LE(host.RunFrames(100, kFrame), 1) << "the run ends in the frame of the request";
}

TEST(PlayerTouchDrive, TouchesAndTiltAccelerateTurnShiftAndBrakeToRest) {
  test_player::RegisterPlayerTestTypes();
  test_player::UseShippedResources();
  testing::CarScene scene("Cars/Camaro");
  ASSERT_TRUE(scene.valid());
  engine::World& world = scene.scene.world;
  engine::Screen::Of(world).SetSize(1280, 720);
  RaceState::Of(world).canRace = true;
  RaceState::Of(world).raceStartTime = 5.0f;
  engine::UiService::Of(world);
  scene.input->carPilot = true;
  scene.drivetrain->automatic = true;
  scene.car->AddComponent<AndroidPlayerControl>();
  scene.Steps(1);

  // Accelerator at (W - 70, H - 60), brake at (W - 200, H - 60): UI pixels, origin top left.
  // Frame numbers in a script count from the world's first frame: this one starts now.
  const auto at = [&](int frame) { return "@" + std::to_string(world.time().frameCount() + frame) + " "; };
  const auto script = engine::InputScript::Parse(
      at(1) + "accel 0 0 -1\n" +
      at(2) + "touch 1210 660 400\n" +      // 8 s on the accelerator, straight
      at(300) + "accel 0.35 0 -1\n" +       // tilted right from 6 s
      at(402) + "accel 0 0 -1\n" +
      at(402) + "touch 1080 660 120\n",     // then 2.4 s on the brake; lifted, the brake stays on
      "touch-drive");
  world.AddService<engine::InputScriptPlayer>(world, script);

  float topSpeed = 0.0f;
  int topGear = 0;
  float headingAtTilt = 0.0f;
  for (int frame = 1; frame <= 400; ++frame) {
    scene.Steps(1);
    topSpeed = std::max(topSpeed, scene.input->carSpeed);
    topGear = std::max(topGear, GearIndex(scene.drivetrain->gear));
    if (frame == 300) headingAtTilt = scene.car->transform().eulerAngles().y;
  }
  const float headingAfter = scene.car->transform().eulerAngles().y;
  float turned = headingAfter - headingAtTilt;
  if (turned > 180.0f) turned -= 360.0f;
  if (turned < -180.0f) turned += 360.0f;
  std::printf("touch drive: %.0f km/h after 8 s, top gear %d, steer %.2f, turned %.1f degrees right under tilt\n",
              scene.input->carSpeed, topGear - 1, scene.input->inputSteer, turned);
  EXPECT_GT(topSpeed, 80.0f) << "the accelerator zone drives the car";
  EXPECT_GE(topGear, GearIndex(VornDrivetrain::kFirst) + 2) << "the automatic gearbox shifts up";
  EXPECT_GT(turned, 5.0f) << "tilting right turns right";

  for (int frame = 0; frame < 400; ++frame) scene.Steps(1);
  std::printf("touch drive: %.2f km/h after braking\n", scene.input->carSpeed);
  EXPECT_LT(scene.input->carSpeed, 1.0f) << "the brake zone brings the car to rest";
  EXPECT_FLOAT_EQ(scene.input->inputSteer, 0.0f);
}

TEST(PlayerAutomaticGearbox, PullsAwayFromNeutralUnderThrottleOnlyForAHuman) {
  test_player::RegisterPlayerTestTypes();
  for (bool human : {true, false}) {
    testing::CarScene scene("Cars/Camaro");
    ASSERT_TRUE(scene.valid());
    scene.input->carPilot = human;
    scene.drivetrain->automatic = true;
    scene.drivetrain->gear = scene.drivetrain->gearWanted = VornDrivetrain::kNeutral;
    for (int step = 0; step < 100; ++step) {
      scene.input->setThrottleInput(1.0f);
      scene.input->setBrakeInput(0.0f);
      scene.Steps(1);
    }
    if (human) {
      EXPECT_GE(scene.drivetrain->gear, VornDrivetrain::kFirst);
      EXPECT_GT(scene.ForwardKmh(), 10.0f);
    } else {
      EXPECT_EQ(scene.drivetrain->gear, VornDrivetrain::kNeutral) << "AI drivers choose their own gears";
    }
  }
}

TEST(PlayerController, TriggersSticksAndButtonsDriveThroughTheBindings) {
  test_player::RegisterPlayerTestTypes();
  engine::World world;
  RaceState::Of(world).canRace = true;
  engine::GameObject& car = world.CreateGameObject("Car");
  auto* input = car.AddComponent<VornCarControllInput>();
  input->carPilot = true;
  input->isThirdPartyPhysics = true;
  auto* controls = car.AddComponent<VornPlayerControls>();
  world.RunFrames(1, kFrame);
  engine::Input& devices = engine::Input::Of(world);
  world.RunFrames(5, kFrame);
  EXPECT_FLOAT_EQ(input->inputTorque, 0.0f) << "no controller: nothing";

  // A controller plugged in mid-race: its right trigger and left stick drive at once.
  devices.SetControllerAxis(0, 5, 0.8f);   // right trigger
  devices.SetControllerAxis(0, 0, -0.6f);  // left stick x
  world.RunFrames(2, kFrame);
  EXPECT_NEAR(input->inputTorque, 0.8f, 1e-4f);
  EXPECT_NEAR(input->inputSteer, -0.6f, 1e-4f);
  devices.SetControllerAxis(0, 5, 0.0f);
  devices.SetControllerAxis(0, 4, 1.0f);  // left trigger
  world.RunFrames(2, kFrame);
  EXPECT_NEAR(input->brake, 1.0f, 1e-4f);
  EXPECT_NEAR(input->inputTorque, 0.0f, 1e-4f);

  const int gear = GearIndex(input->targetGearExtarnelPhysics);
  devices.SetKey(engine::KeyCode::JoystickButton10, true);  // right shoulder
  world.RunFrames(1, kFrame);
  devices.SetKey(engine::KeyCode::JoystickButton10, false);
  EXPECT_EQ(GearIndex(input->targetGearExtarnelPhysics), gear + 1);
  devices.SetKey(engine::KeyCode::JoystickButton0, true);
  world.RunFrames(1, kFrame);
  EXPECT_TRUE(controls->nitroInput);

  // Another binding in the assignment data: the stick's y axis as throttle.
  controls->controllerThrottleAxis = "LeftStickY";
  devices.SetControllerAxis(0, 4, 0.0f);
  devices.SetControllerAxis(0, 1, 0.7f);
  world.RunFrames(2, kFrame);
  EXPECT_NEAR(input->inputTorque, 0.7f, 1e-4f);
  world.Shutdown();
  RaceState::Of(world).canRace = false;
}

TEST(PlayerController, AControllerPluggedInMidRaceDrivesAndUnpluggedLetsGo) {
  test_player::RegisterPlayerTestTypes();
  engine::World world;
  RaceState::Of(world).canRace = true;
  engine::GameObject& car = world.CreateGameObject("Car");
  auto* input = car.AddComponent<VornCarControllInput>();
  input->carPilot = true;
  input->isThirdPartyPhysics = true;
  car.AddComponent<VornPlayerControls>();
  engine::Input& devices = engine::Input::Of(world);
  world.RunFrames(10, kFrame);  // racing on the keys, nothing pressed
  {
    engine::VirtualController pad;
    if (!pad.attached()) {
      GTEST_SKIP() << "SDL could not make a virtual controller here";
    }
    engine::VirtualController::PumpEvents(devices);
    EXPECT_EQ(devices.controllerCount(), 1) << "the controller arrives like a real one";
    pad.SetAxis(engine::VirtualController::kRightTrigger, 1.0f);
    pad.SetAxis(engine::VirtualController::kLeftX, 0.5f);
    for (int frame = 0; frame < 3; ++frame) {
      engine::VirtualController::PumpEvents(devices);
      world.RunFrames(1, kFrame);
    }
    EXPECT_NEAR(input->inputTorque, 1.0f, 1e-3f);
    EXPECT_NEAR(input->inputSteer, 0.5f, 1e-3f);
    pad.SetButton(10, true);  // right shoulder: shift up
    const int gear = GearIndex(input->targetGearExtarnelPhysics);
    engine::VirtualController::PumpEvents(devices);
    world.RunFrames(1, kFrame);
    EXPECT_EQ(GearIndex(input->targetGearExtarnelPhysics), gear + 1);
    pad.SetButton(10, false);
    pad.SetButton(2, true);  // X: the handbrake, still held when the controller is pulled out
    engine::VirtualController::PumpEvents(devices);
    world.RunFrames(1, kFrame);
    EXPECT_TRUE(devices.GetKey(engine::KeyCode::JoystickButton2));
    pad.Detach();
    engine::VirtualController::PumpEvents(devices);
  }
  world.RunFrames(10, kFrame);
  EXPECT_EQ(devices.controllerCount(), 0) << "unplugged";
  EXPECT_LT(input->inputTorque, 0.01f) << "the throttle lets go with the controller gone";
  EXPECT_FALSE(devices.GetKey(engine::KeyCode::JoystickButton2)) << "and no button stays held";
  EXPECT_LT(input->handbrake, 0.01f);
  world.Shutdown();
  RaceState::Of(world).canRace = false;
}

}  // namespace
}  // namespace vorn
