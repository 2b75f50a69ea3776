// The built-in drivetrain on a shipped car: gears and shifting, the automatic's reverse at a
// standstill, nitro, the fuel tank and tyre wear.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "race/car/CarTestScene.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornWheel.h"

namespace vorn {
namespace {

using testing::CarScene;

// Runs a shipped car through the built-in drivetrain and reads back gear, rpm, speed, fuel and
// tyre state. Each test builds its own CarScene, so settings never leak from one to another. The
// driving tests set the gear and pedals first, then step the simulation and check the result; many
// of them engage first gear without delay to start from a known state. SpeedAfter is the
// full-throttle run that the nitro tests use for comparison.
constexpr const char* kCar = "Cars/Camaro";

TEST(VornDrivetrainGears, GearSpeedsRiseWithTheGearsAndReverseIsNegative) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  const std::vector<float>& speeds = car.drivetrain->gearSpeed;
  // The two lists run in parallel, one slot per gear, so a slot from GearSlot is valid in both.
  ASSERT_EQ(speeds.size(), car.drivetrain->gearRatios.size());
  EXPECT_LT(speeds[GearSlot(VornDrivetrain::kReverse)], 0.0f);
  EXPECT_EQ(speeds[GearSlot(VornDrivetrain::kNeutral)], 0.0f);
  // Starts at second gear, so the lowest pair compared is second against first. Reverse and
  // neutral have their own checks above.
  for (size_t g = GearSlot(VornDrivetrain::kFirst) + 1; g < speeds.size(); ++g) {
    EXPECT_GT(speeds[g], speeds[g - 1]) << "gear " << g;
  }
  // The top gear reaches the car's top speed (km/h) before the rev limit.
  EXPECT_GT(speeds.back() * 3.6f, car.input->topSpeed);
}

TEST(VornDrivetrainGears, ChangeGearToTargetWithoutDelayEngagesAtOnceAndClamps) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  struct Case {
    int asked;
    int engaged;
  };
  const int top = GearIndex(car.drivetrain->lastGear());
  // Requests outside the gearbox stop at its ends: -3 engages index 0 and top + 5 engages top. The
  // cases share one drivetrain, so the final 1 also shows that a clamped request does not block
  // later changes.
  for (const Case& c : {Case{4, 4}, Case{0, 0}, Case{-3, 0}, Case{top + 5, top}, Case{1, 1}}) {
    car.drivetrain->changeGearToTarget(GearAtIndex(c.asked), 0.0f);
    EXPECT_EQ(GearIndex(car.drivetrain->gear), c.engaged) << "asked " << c.asked;
    // The wanted gear has to move along with the engaged one, because a difference between the two
    // is what starts a timed shift in the next test.
    EXPECT_EQ(GearIndex(car.drivetrain->gearWanted), c.engaged) << "asked " << c.asked;
    EXPECT_FALSE(car.drivetrain->shifting);
  }
}

TEST(VornDrivetrainGears, AShiftTakesShiftSpeedWithTheClutchOut) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  // With the automatic on, the gearbox could pick a gear of its own and replace the one wanted
  // below.
  car.drivetrain->automatic = false;
  car.drivetrain->ShiftSpeed = 0.3f;
  car.drivetrain->changeGearToTarget(VornDrivetrain::kFirst, 0.0f);
  // Writing gearWanted leaves the change to the coming steps as a timed shift, while
  // changeGearToTarget with zero delay skips the shift altogether.
  car.drivetrain->gearWanted = GearAtIndex(3);
  car.Steps(1);
  EXPECT_TRUE(car.drivetrain->shifting);
  // The old gear stays engaged until the shift time has run out.
  EXPECT_EQ(car.drivetrain->gear, VornDrivetrain::kFirst);
  car.Steps(15);  // 0.3 s after the shift began
  EXPECT_FALSE(car.drivetrain->shifting);
  EXPECT_EQ(GearIndex(car.drivetrain->gear), 3);
}

TEST(VornDrivetrainGears, ManualGearboxHoldsItsGearAtTheRevLimit) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  car.drivetrain->automatic = false;
  car.drivetrain->changeGearToTarget(VornDrivetrain::kFirst, 0.0f);
  car.input->setThrottleInput(1.0f);
  car.Simulate(8.0f);
  EXPECT_EQ(car.drivetrain->gear, VornDrivetrain::kFirst);
  // The limiter cuts the drive over the last 200 rpm; the car coasts on a little past the cut
  // before the drive comes back, so the engine hovers just around the limit.
  EXPECT_LE(car.drivetrain->rpm, car.drivetrain->maxRPM * 1.02f);
  // The lower bound shows that the engine really reached the limiter; one that never revved up
  // would pass the check above.
  EXPECT_GE(car.drivetrain->rpm, car.drivetrain->maxRPM * 0.95f);
  // Stuck on the limiter in first: no faster than first gear's top speed.
  EXPECT_LT(car.drivetrain->forwardSpeed(), car.drivetrain->gearSpeed[GearSlot(VornDrivetrain::kFirst)] * 1.02f);
}

TEST(VornDrivetrainGears, AutomaticShiftsDownWhenTheCarSlowsAgain) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  car.drivetrain->changeGearToTarget(VornDrivetrain::kFirst, 0.0f);
  car.input->setThrottleInput(1.0f);
  car.Simulate(15.0f);
  const int fast = GearIndex(car.drivetrain->gear);
  // The automatic must have climbed this far first, or the low gear at the end would prove
  // nothing.
  EXPECT_GE(fast, 5);
  car.input->setThrottleInput(0.0f);
  car.input->setBrakeInput(0.6f);
  car.Simulate(6.0f);
  EXPECT_LT(car.drivetrain->forwardSpeed(), 5.0f);
  EXPECT_LE(GearIndex(car.drivetrain->gear), 3);
}

TEST(VornDrivetrainAutomatic, SelectsReverseAtAStandstillWhenTheDriverHoldsTheBrake) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  // The automatic selects reverse only for a human driver, so the car has to be marked as driven
  // by one.
  car.input->carPilot = true;
  car.drivetrain->changeGearToTarget(VornDrivetrain::kFirst, 0.0f);
  car.input->setBrakeInput(1.0f);
  car.Simulate(1.0f);
  EXPECT_EQ(car.drivetrain->gear, VornDrivetrain::kReverse);

  // In reverse the throttle drives backwards.
  car.input->setBrakeInput(0.0f);
  // The brake has to be released before this run, since holding it at a standstill is what swaps
  // first and reverse.
  car.input->setThrottleInput(0.6f);
  car.Simulate(2.0f);
  // forwardSpeed is signed: rolling backwards gives a negative value.
  EXPECT_LT(car.drivetrain->forwardSpeed(), -2.0f);

  // Stopped again with the brake held, first gear comes back.
  car.input->setThrottleInput(0.0f);
  car.input->setBrakeInput(1.0f);
  // Longer than the first hold, because the car is still rolling backwards and must stop before
  // the gear can change.
  car.Simulate(3.0f);
  EXPECT_EQ(car.drivetrain->gear, VornDrivetrain::kFirst);
}

TEST(VornDrivetrainAutomatic, LeavesTheGearOfAnAiCarOrAManualGearboxAlone) {
  for (const bool human : {false, true}) {
    CarScene car(kCar);
    ASSERT_TRUE(car.valid());
    car.input->carPilot = human;
    car.drivetrain->automatic = !human;  // AI automatic, or human manual: neither reverses by itself
    car.drivetrain->changeGearToTarget(VornDrivetrain::kFirst, 0.0f);
    car.input->setBrakeInput(1.0f);
    // Twice the time in which the previous test sees reverse engaged, so a late switch would show
    // too.
    car.Simulate(2.0f);
    EXPECT_EQ(car.drivetrain->gear, VornDrivetrain::kFirst) << (human ? "manual" : "AI");
  }
}

TEST(VornDrivetrainAutomatic, NeutralHoldsTheCarStillUnderThrottle) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  car.drivetrain->gearWanted = VornDrivetrain::kNeutral;
  car.input->setThrottleInput(1.0f);
  car.Simulate(2.0f);
  EXPECT_EQ(car.drivetrain->gear, VornDrivetrain::kNeutral);
  // The absolute value catches a creep in either direction.
  EXPECT_LT(std::fabs(car.drivetrain->forwardSpeed()), 0.2f);
  EXPECT_GT(car.drivetrain->rpm, car.drivetrain->maxRPM * 0.8f) << "the engine revs freely";
}

/// Speed (m/s) after `seconds` of full throttle from a standstill in first gear, with or without nitro.
float SpeedAfter(float seconds, bool nitro, float* nitroLeft = nullptr) {
  // A new car for each call, so two runs of equal length differ only in the nitro flag.
  CarScene car(kCar);
  car.drivetrain->changeGearToTarget(VornDrivetrain::kFirst, 0.0f);
  car.input->setThrottleInput(1.0f);
  car.input->nitroInput = nitro;
  car.Simulate(seconds);
  if (nitroLeft) *nitroLeft = car.drivetrain->nitroFuel;
  return car.drivetrain->forwardSpeed();
}

TEST(VornDrivetrainNitro, NitroPushesTheCarWhileItsFuelLasts) {
  const float plain = SpeedAfter(3.0f, false);
  float left = 0.0f;
  const float boosted = SpeedAfter(3.0f, true, &left);
  // An untouched car supplies the force, the mass and the starting nitro fuel, since the cars
  // inside SpeedAfter are gone once it returns.
  CarScene reference(kCar);
  const float force = reference.drivetrain->nitroForce;
  const float mass = reference.drivetrain->totalMass();
  // Three seconds of extra push: at least half of force·t/m survives drag and grip.
  EXPECT_GT(boosted - plain, 0.5f * force * 3.0f / mass);
  // Nitro burns one unit per second, so three seconds take 3 off the starting amount. The
  // tolerance covers about two steps of 0.02 s.
  EXPECT_NEAR(left, reference.drivetrain->nitroFuel - 3.0f, 0.05f);
}

TEST(VornDrivetrainNitro, WithoutNitroFuelThereIsNoPush) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  car.drivetrain->nitroFuel = 0.0f;
  car.drivetrain->changeGearToTarget(VornDrivetrain::kFirst, 0.0f);
  car.input->setThrottleInput(1.0f);
  car.input->nitroInput = true;
  car.Simulate(3.0f);
  EXPECT_FALSE(car.drivetrain->nitroActive);
  // The nitro input is held, yet the speed has to match a plain run of the same length.
  EXPECT_NEAR(car.drivetrain->forwardSpeed(), SpeedAfter(3.0f, false), 0.01f);
}

TEST(VornDrivetrainFuel, TheTankBodyLosesMassAsFuelBurnsFasterUnderLoad) {
  CarScene idle(kCar);
  CarScene flatOut(kCar);
  ASSERT_TRUE(idle.valid() && flatOut.valid());
  ASSERT_TRUE(flatOut.drivetrain->fuelTank);
  // One reading serves as the starting mass for both cars, as they are built from the same prefab
  // name.
  const float full = flatOut.drivetrain->fuelTank->mass;
  EXPECT_NEAR(full, flatOut.drivetrain->fuelTankCapacity, 0.05f);
  // Raises the burn so that even the idling car loses a measurable mass within the run.
  for (CarScene* car : {&idle, &flatOut}) {
    car->drivetrain->fuelConsumptionMultiplier = 20.0f;
  }
  flatOut.drivetrain->changeGearToTarget(VornDrivetrain::kFirst, 0.0f);
  flatOut.input->setThrottleInput(1.0f);
  idle.Simulate(20.0f);
  flatOut.Simulate(20.0f);
  const float burntIdle = full - idle.drivetrain->fuelTank->mass;
  const float burntFlatOut = full - flatOut.drivetrain->fuelTank->mass;
  EXPECT_GT(burntIdle, 0.0f);
  EXPECT_GT(burntFlatOut, 5.0f * burntIdle);
  EXPECT_FLOAT_EQ(flatOut.drivetrain->fuelTank->mass, flatOut.drivetrain->fuel);
  // The tank is a body of its own, so the total is the car body's mass plus the fuel.
  EXPECT_NEAR(flatOut.drivetrain->totalMass(), flatOut.body->mass + flatOut.drivetrain->fuel, 1e-3f);
}

TEST(VornDrivetrainFuel, AnEmptyTankStopsTheEngineAndRefuelStartsItAgain) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  car.drivetrain->fuel = 0.0f;
  car.drivetrain->changeGearToTarget(VornDrivetrain::kFirst, 0.0f);
  car.input->setThrottleInput(1.0f);
  car.Simulate(2.0f);
  EXPECT_LT(car.drivetrain->forwardSpeed(), 0.2f);
  // Asks for more than fits: filling stops at fuelTankCapacity.
  car.drivetrain->Refuel(1000.0f);
  EXPECT_FLOAT_EQ(car.drivetrain->fuel, car.drivetrain->fuelTankCapacity);
  // Gear and throttle are still set from before, so fuel alone gets the car moving again.
  car.Simulate(2.0f);
  EXPECT_GT(car.drivetrain->forwardSpeed(), 5.0f);
}

TEST(VornDrivetrainFuel, NoConsumptionWithAZeroMultiplier) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  car.drivetrain->fuelConsumptionMultiplier = 0.0f;
  const float before = car.drivetrain->fuel;
  car.drivetrain->changeGearToTarget(VornDrivetrain::kFirst, 0.0f);
  car.input->setThrottleInput(1.0f);
  car.Simulate(5.0f);
  EXPECT_FLOAT_EQ(car.drivetrain->fuel, before);
}

TEST(VornDrivetrainTyres, WearLowersGripAndFrictionUntilTheTyresAreChanged) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  VornWheel* first = car.drivetrain->wheels.front().Get();
  ASSERT_NE(first, nullptr);
  // tyreWear starts at the wheel's originalB2 and falls with use, so a lower value means a more
  // worn tyre.
  EXPECT_FLOAT_EQ(car.drivetrain->tyreWear, first->originalB2);
  const float freshFriction = car.drivetrain->kFriction[1];
  car.drivetrain->tyreWearRate = 1e-3f;
  car.drivetrain->changeGearToTarget(VornDrivetrain::kFirst, 0.0f);
  car.input->setThrottleInput(1.0f);
  car.Simulate(10.0f);
  EXPECT_LT(car.drivetrain->tyreWear, first->originalB2 * 0.9f);
  EXPECT_GE(car.drivetrain->tyreWear, first->originalB2 * 0.3f);
  EXPECT_LT(car.drivetrain->kFriction[1], freshFriction);
  car.drivetrain->ChangeTyres();
  // Wear is switched off before the step, or that step could already take something off the new
  // tyres and upset the exact comparison.
  car.drivetrain->tyreWearRate = 0.0f;
  car.Steps(1);
  EXPECT_FLOAT_EQ(car.drivetrain->tyreWear, first->originalB2);
  EXPECT_FLOAT_EQ(car.drivetrain->kFriction[1], freshFriction);
}

TEST(VornDrivetrainTyres, BrakeForceFollowsTheBrakesAndTheMass) {
  CarScene car(kCar);
  ASSERT_TRUE(car.valid());
  const float radius = car.drivetrain->wheels.front()->radius();
  // Torque over radius is a force, and dividing by the total mass makes it a force per unit of
  // mass, that is, a deceleration.
  EXPECT_NEAR(car.drivetrain->tireBrakeForce,
              car.drivetrain->maxBrakeTorque / radius / car.drivetrain->totalMass(), 0.01f);
  EXPECT_EQ(car.drivetrain->kFriction.size(), 2u);
}

}  // namespace
}  // namespace vorn
