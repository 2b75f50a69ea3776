// The input adapter: command clamps, shifting for both kinds of car physics, the player's settings,
// and the driving aids acting on a shipped car (anti-lock brakes, traction control, stability
// control, steering help) with their triggered flags.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/physics/WheelCollider.h"
#include "race/car/CarTestScene.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarDamage.h"
#include "race/car/VornCarVisuals.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornWheel.h"
#include "race/common/VornPlayerSettings.h"

namespace vorn {
namespace {

using testing::CarScene;

// Drives complete car scenes step by step and compares the commands given to the input adapter
// with what it makes of them. A test builds its own CarScene, sets gear and velocity, gives
// commands on car.input and advances the scene; the raw fields inputTorque and brake change at
// once, but the effective values (actualInputTorque, actualBrake, actualSteer) and the triggered
// flags are read after a step. BrakingDistance and SlipOnIce repeat one manoeuvre with an aid on
// or off in separate scenes, so the two results can be compared, and Slide puts a car into a skid.
constexpr const char* kCar = "Cars/Camaro";

TEST(VornCarControllInputCommands, SettersClampIntoZeroToOne) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  struct Case {
    float given;
    float stored;
  };
  for (const Case& c : {Case{-0.5f, 0.0f}, Case{0.0f, 0.0f}, Case{0.35f, 0.35f}, Case{1.0f, 1.0f}, Case{2.0f, 1.0f}}) {
    car.input->setThrottleInput(c.given);
    car.input->setBrakeInput(c.given);
    car.input->setHandBrakeInput(c.given);
    EXPECT_FLOAT_EQ(car.input->inputTorque, c.stored) << c.given;
    EXPECT_FLOAT_EQ(car.input->brake, c.stored) << c.given;
    EXPECT_FLOAT_EQ(car.input->handbrake, c.stored) << c.given;
  }
}

// The links to the car's parts are looked for again when the car's own tree changes, and not
// because something changed elsewhere in the world.
TEST(VornCarControllInputLinks, APartAddedToTheCarIsFoundOneAddedElsewhereIsNot) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  ASSERT_NE(car.input->CarDamage(), nullptr);
  car.scene.world.DestroyImmediate(*car.input->CarDamage());
  car.Steps(1);
  EXPECT_EQ(car.input->CarDamage(), nullptr);

  engine::GameObject& elsewhere = car.scene.world.CreateGameObject("Elsewhere");
  elsewhere.AddComponent<VornCarDamage>();
  car.Steps(2);
  EXPECT_EQ(car.input->CarDamage(), nullptr) << "a part outside the car";

  engine::GameObject& part = car.scene.world.CreateGameObject("Damage Model");
  part.transform().SetParent(&car.car->transform());
  car.Steps(1);
  EXPECT_EQ(car.input->CarDamage(), nullptr) << "the new child has no damage model yet";
  // The child is already part of the tree, so adding the component must by itself cause a new
  // search.
  auto* damage = part.AddComponent<VornCarDamage>();
  car.Steps(1);
  EXPECT_EQ(car.input->CarDamage(), damage) << "a part added to the car's own tree";
}

TEST(VornCarControllInputCommands, ExternalPhysicsShiftsTheRequestedGearWithinItsRange) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  car.input->isThirdPartyPhysics = true;
  // Three ratios make 4 the highest index, because the forward gears begin at 2, one above
  // neutral.
  car.input->gearRatiosLengthExternalPhysics = 3;
  car.input->targetGearExtarnelPhysics = VornDrivetrain::kNeutral;
  const DrivetrainGear gearBefore = car.drivetrain->gear;
  for (int expected : {2, 3, 4, 4}) {
    car.input->shiftUp();
    EXPECT_EQ(GearIndex(car.input->targetGearExtarnelPhysics), expected);
  }
  // Continues from 4: four requests reach 0 and the fifth stays there, so the index cannot turn
  // negative.
  for (int expected : {3, 2, 1, 0, 0}) {
    car.input->shiftDown();
    EXPECT_EQ(GearIndex(car.input->targetGearExtarnelPhysics), expected);
  }
  EXPECT_EQ(car.drivetrain->gear, gearBefore) << "the built-in drivetrain is left alone";
  EXPECT_EQ(car.input->Drivetrain(), nullptr);
}

TEST(VornCarControllInputCommands, BuiltInShiftsNoteTheTimeAndLiftTheThrottleOnUpShifts) {
  for (const bool heelToe : {true, false}) {
    CarScene car(kCar);
    ASSERT_TRUE(car.valid());
    // With automatic shifting off, the gears reached after each second of simulation come from the
    // requests alone.
    car.drivetrain->automatic = false;
    car.drivetrain->autoHeel_ToeBrakeTech = heelToe;
    car.drivetrain->changeGearToTarget(GearAtIndex(3), 0.0f);
    car.input->setThrottleInput(0.8f);
    car.input->shiftUp();
    // A shift is a request first: gearWanted changes at once, while gear is read only after the
    // simulation has given the change time to finish.
    EXPECT_EQ(GearIndex(car.drivetrain->gearWanted), 4);
    EXPECT_FLOAT_EQ(car.input->inputTorque, heelToe ? 0.0f : 0.8f);
    EXPECT_FLOAT_EQ(car.input->lastShiftTime(), car.scene.world.time().time());
    car.Simulate(1.0f);
    EXPECT_EQ(GearIndex(car.drivetrain->gear), 4);
    // Given again because the up-shift has zeroed it when heelToe is true; the last check of the
    // loop needs 0.8 in both rounds.
    car.input->setThrottleInput(0.8f);
    // Both requests come without a step between them and must add up: from 4 by way of 3 to 2.
    car.input->shiftDown();
    car.input->shiftDown();
    car.Simulate(1.0f);
    EXPECT_EQ(GearIndex(car.drivetrain->gear), 2);
    EXPECT_FLOAT_EQ(car.input->inputTorque, 0.8f) << "down-shifts keep the throttle";
  }
}

TEST(VornCarControllInputCommands, PlayerSettingsSetTheDigitalInputEngineStartAndAids) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  VornPlayerSettings settings;
  settings.controlDigital = true;
  settings.startEngineOnStart = false;
  settings.enableABS = false;
  settings.abs = 0.3f;
  settings.enableTCL = false;
  settings.tcl = 0.2f;
  settings.tclMinSpd = 4.0f;
  settings.enableESC = false;
  settings.esc = 0.5f;
  settings.enableSteerHelp = false;
  settings.steerHelp = 0.02f;
  car.input->SetPlayerSettings(settings);
  EXPECT_TRUE(car.input->controllerInputDigital);
  EXPECT_FALSE(car.input->startEngine);
  EXPECT_FALSE(car.input->absEnable);
  EXPECT_FLOAT_EQ(car.input->ABSSlip, 0.3f);
  EXPECT_FALSE(car.input->tclEnable);
  EXPECT_FLOAT_EQ(car.input->TCLSlip, 0.2f);
  EXPECT_FLOAT_EQ(car.input->TCLminSPD, 4.0f);
  EXPECT_FALSE(car.input->escEnable);
  EXPECT_FLOAT_EQ(car.input->escFactor, 0.5f);
  EXPECT_FALSE(car.input->steerHelpEnable);
  EXPECT_FLOAT_EQ(car.input->steerHelp, 0.02f);

  // An engine that was not started gives no throttle.
  car.drivetrain->changeGearToTarget(VornDrivetrain::kFirst, 0.0f);
  car.input->setThrottleInput(1.0f);
  car.Simulate(1.0f);
  // The command was 1.0 with a gear engaged, so the zero comes from the stopped engine and not
  // from neutral.
  EXPECT_FLOAT_EQ(car.input->actualInputTorque, 0.0f);
  EXPECT_LT(car.input->carSpeed, 1.0f);
}

TEST(VornCarControllInputCommands, SpeedAndBodyVelocityAreMeasuredInTheCarFrame) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  car.body->transform().SetRotation(engine::Quaternion::AngleAxis(90.0f, engine::Vector3::Up()));
  car.body->SetVelocity({10.0f, 0.0f, 0.0f});  // world +x is the car's forward after the turn
  car.Steps(1);
  EXPECT_NEAR(car.input->bodyVelocity.z, 10.0f, 0.5f);
  EXPECT_NEAR(car.input->bodyVelocity.x, 0.0f, 0.5f);
  // The speed is in km/h: 10 m/s x 3.6 = 36. The tolerance covers what the car loses in one step.
  EXPECT_NEAR(car.input->carSpeed, 36.0f, 2.0f);
  EXPECT_EQ(car.input->wheels.size(), 4u);
}

/// Brakes flat out from `kmh`; returns the distance (m) to a standstill and whether ABS ever acted.
float BrakingDistance(bool abs, float kmh, bool* triggered) {
  CarScene car(kCar);
  car.input->absEnable = abs;
  // In neutral the engine neither pushes nor holds the car back, which leaves the stop to the
  // brakes.
  car.drivetrain->changeGearToTarget(VornDrivetrain::kNeutral, 0.0f);
  car.body->SetVelocity(car.body->transform().forward() * (kmh / 3.6f));
  car.Steps(2);
  // Distance is read along world z alone, which works because the scene's car faces +z.
  const float start = car.body->transform().position().z;
  car.input->setBrakeInput(1.0f);
  *triggered = false;
  // Counts 0.05 m/s as standing, and the step limit keeps a car that does not stop from hanging
  // the test.
  for (int step = 0; step < 1000 && car.drivetrain->forwardSpeed() > 0.05f; ++step) {
    car.Steps(1);
    *triggered = *triggered || car.input->absTriggered;
    EXPECT_LE(car.input->actualBrake, car.input->brake);
  }
  return car.body->transform().position().z - start;
}

TEST(VornCarControllInputAids, AntiLockBrakesActUnderHardBraking) {
  bool withTriggered = false;
  bool withoutTriggered = false;
  const float with = BrakingDistance(true, 100.0f, &withTriggered);
  const float without = BrakingDistance(false, 100.0f, &withoutTriggered);
  EXPECT_TRUE(withTriggered);
  EXPECT_FALSE(withoutTriggered);
  EXPECT_LT(with, without * 1.01f) << "releasing a locking wheel costs no distance";
  // From 27.8 m/s at 2 g the distance is 27.8^2 / (2 x 19.62), about 19.7 m; a shorter stop would
  // mean unreal grip.
  EXPECT_GT(with, 20.0f);  // no better than about 2 g from 100 km/h
}

TEST(VornCarControllInputAids, AntiLockBrakesLeaveGentleBrakingAlone) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  car.body->SetVelocity(car.body->transform().forward() * 25.0f);
  car.Steps(5);  // the wheels spin up to the road speed
  car.input->setBrakeInput(0.15f);
  for (int step = 0; step < 50; ++step) {
    car.Steps(1);
    EXPECT_FALSE(car.input->absTriggered);
    EXPECT_FLOAT_EQ(car.input->actualBrake, 0.15f);
  }
}

/// Full throttle for 2 s from a standstill on slippery tyres; returns the largest driven-wheel slip
/// seen after the first half second.
float SlipOnIce(bool tcl, bool* triggered) {
  CarScene car(kCar);
  for (const auto& handle : car.drivetrain->wheels) {
    handle->collider()->forwardFriction.stiffness = 0.25f;
    handle->collider()->sidewaysFriction.stiffness = 0.25f;
  }
  car.input->tclEnable = tcl;
  // The run starts at rest, so a threshold above zero could keep traction control out of the first
  // steps.
  car.input->TCLminSPD = 0.0f;
  car.drivetrain->changeGearToTarget(VornDrivetrain::kFirst, 0.0f);
  car.input->setThrottleInput(1.0f);
  *triggered = false;
  float slip = 0.0f;
  for (int step = 0; step < 100; ++step) {
    car.Steps(1);
    *triggered = *triggered || car.input->tclTriggered;
    EXPECT_LE(car.input->actualInputTorque, car.input->inputTorque);
    // 100 steps make up the 2 s, so the 25 steps left out are the first half second; slip from the
    // launch itself is not counted.
    if (step >= 25) {
      for (const auto& handle : car.drivetrain->wheels) {
        // Starting from 0, the maximum ignores negative slip and yields 0 if no driven wheel spins
        // forwards.
        if (handle->power) slip = std::max(slip, handle->forwardSlip);
      }
    }
  }
  return slip;
}

TEST(VornCarControllInputAids, TractionControlCutsTheThrottleWhileTheDrivenWheelsSpin) {
  bool withTriggered = false;
  bool withoutTriggered = false;
  const float with = SlipOnIce(true, &withTriggered);
  const float without = SlipOnIce(false, &withoutTriggered);
  EXPECT_TRUE(withTriggered);
  EXPECT_FALSE(withoutTriggered);
  EXPECT_GT(without, 0.5f) << "the test needs real wheel spin";
  EXPECT_LT(with, 0.5f * without);
}

/// A car at 25 m/s whose velocity points 20 degrees right of its heading (a slide), one step later.
void Slide(CarScene& car) {
  const engine::Vector3 forward = car.body->transform().forward();
  const engine::Vector3 right = car.body->transform().right();
  const float angle = 20.0f * 3.14159265f / 180.0f;
  // cos 20 = 0.94 and sin 20 = 0.34 give about 23.5 m/s forward and 8.6 m/s to the right; the
  // speed stays 25 m/s.
  car.body->SetVelocity((forward * std::cos(angle) + right * std::sin(angle)) * 25.0f);
  car.drivetrain->changeGearToTarget(GearAtIndex(4), 0.0f);
  car.input->setThrottleInput(1.0f);
  car.Steps(1);
}

TEST(VornCarControllInputAids, StabilityControlBrakesTheOuterFrontWheelInASlide) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  Slide(car);
  EXPECT_TRUE(car.input->escTriggered);
  // Slide asked for 1.0, so a smaller value means the throttle was cut.
  EXPECT_LT(car.input->actualInputTorque, 1.0f);
  // Sliding to the right of the heading: the right front wheel brakes.
  for (const auto& handle : car.drivetrain->wheels) {
    const bool rightFront = handle->steer && handle->transform().localPosition().x > 0.0f;
    // Comparing two truth values also demands that the other three wheels get no stability
    // braking.
    EXPECT_EQ(handle->escBrake > 0.0f, rightFront) << handle->name();
  }
}

TEST(VornCarControllInputAids, SteeringHelpCounterSteersIntoTheSlideForHumanDriversOnly) {
  for (const bool human : {true, false}) {
    CarScene car(kCar);
    ASSERT_TRUE(car.valid());
    car.input->carPilot = human;
    car.input->escEnable = false;
    Slide(car);
    EXPECT_FALSE(car.input->escTriggered);
    EXPECT_EQ(car.input->steerHelpTriggered, human);
    if (human) {
      // No steering was commanded, so the value comes from the aid; positive is to the right, the
      // way the car slides.
      EXPECT_GT(car.input->actualSteer, 0.1f);
    } else {
      EXPECT_FLOAT_EQ(car.input->actualSteer, 0.0f);
    }
  }
}

TEST(VornCarControllInputAids, DisabledAidsNeverTrigger) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  car.input->absEnable = car.input->tclEnable = car.input->escEnable = car.input->steerHelpEnable = false;
  car.input->carPilot = true;
  Slide(car);
  // Swaps full throttle for full braking while the car is still sliding, so more than one aid
  // would have cause to act.
  car.input->setThrottleInput(0.0f);
  car.input->setBrakeInput(1.0f);
  for (int step = 0; step < 100; ++step) {
    car.Steps(1);
    EXPECT_FALSE(car.input->absTriggered || car.input->tclTriggered || car.input->escTriggered ||
                 car.input->steerHelpTriggered);
  }
}

TEST(VornCarControllInputLamps, BrakeLightsFollowTheBrakeAndReverseLightsTheReverseGear) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  VornCarVisuals* visuals = car.input->CarVisuals();
  ASSERT_NE(visuals, nullptr);
  ASSERT_EQ(visuals->brakeLights.size(), 2u);
  // True for an empty list as well, so the size check above is needed; an empty handle counts as
  // unlit.
  const auto lit = [&](const std::vector<engine::Handle<engine::GameObject>>& lamps) {
    bool all = true;
    for (const auto& lamp : lamps) all = all && lamp && lamp->activeSelf();
    return all;
  };
  EXPECT_FALSE(visuals->brakeLightsOn);
  EXPECT_FALSE(visuals->brakeLights[0]->activeSelf());
  // 0.09 lies under the level at which the lamps come on and 0.5 above it, so a light touch leaves
  // them dark.
  car.input->setBrakeInput(0.09f);
  car.Steps(1);
  EXPECT_FALSE(visuals->brakeLightsOn);
  car.input->setBrakeInput(0.5f);
  car.Steps(1);
  EXPECT_TRUE(visuals->brakeLightsOn);
  EXPECT_TRUE(lit(visuals->brakeLights));
  car.input->setBrakeInput(0.0f);
  // Brake and gear change before the same step: the brake lamps must go out while the reverse
  // lamps light.
  car.drivetrain->changeGearToTarget(VornDrivetrain::kReverse, 0.0f);
  car.Steps(1);
  EXPECT_FALSE(visuals->brakeLights[1]->activeSelf());
  EXPECT_TRUE(lit(visuals->reverseLights));
}

}  // namespace
}  // namespace vorn
