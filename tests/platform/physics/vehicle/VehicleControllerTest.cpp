// The platform car controller driven through its inputs: full throttle up through the gears to a
// top speed the engine and the air allow, reversing with a negative throttle, the brakes with and
// without anti-lock, stability control in a corner taken on the throttle, the can-control switch, and
// missing parts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/vehicle/VehicleScene.h"

namespace engine {
namespace {

using testing::VehicleScene;

// A gear of the platform is never made from a bare number by accident (the game's drivetrain counts
// reverse 0, neutral 1, first 2), and never read back as one.
static_assert(!std::is_convertible_v<int, VehicleGear>);
static_assert(!std::is_convertible_v<VehicleGear, int>);
// This order lets the tests write "some forward gear" as gear() >= kFirst.
static_assert(VehicleGearbox::kReverse < VehicleGearbox::kNeutral && VehicleGearbox::kNeutral < VehicleGearbox::kFirst);
static_assert(VehicleGearbox::kNeutral.Next() == VehicleGearbox::kFirst);

// Also fixes the order of car.wheels: front left, front right, rear left, rear right. Later tests
// rely on it when they use index 0 for a front wheel and 2 for a rear one.
TEST(VehicleController, FindsItsFourWheelsByPlaceWhenNoneAreAssigned) {
  VehicleScene car;
  EXPECT_EQ(car.controller->wheel(VehicleController::kFrontLeft), car.wheels[0]);
  EXPECT_EQ(car.controller->wheel(VehicleController::kFrontRight), car.wheels[1]);
  EXPECT_EQ(car.controller->wheel(VehicleController::kRearLeft), car.wheels[2]);
  EXPECT_EQ(car.controller->wheel(VehicleController::kRearRight), car.wheels[3]);
  EXPECT_EQ(car.controller->gear(), VehicleGearbox::kNeutral) << "a parked car starts in neutral";
}

TEST(VehicleController, FullThrottleShiftsUpThroughEveryGearToAPlausibleTopSpeed) {
  VehicleScene car;
  car.controller->throttleInput = 1.0f;
  std::vector<int> gears;
  // Stays at -1 if 100 km/h is never reached, which then fails the lower bound below.
  float to100 = -1.0f;
  float topKmh = 0.0f;
  float kmhTenSecondsBeforeEnd = 0.0f;
  // 80 seconds at 50 steps per second.
  constexpr int kSteps = 80 * 50;
  for (int step = 0; step < kSteps; ++step) {
    car.Steps(1);
    const int gear = car.controller->gear().number;
    // Stores a gear only when it differs from the last one, so the list is the sequence of shifts.
    // A skipped gear or a down-shift would show up in it. Neutral is not expected, as first must
    // be engaged within the first step.
    if (gears.empty() || gears.back() != gear) gears.push_back(gear);
    const float kmh = car.ForwardKmh();
    // Uses step + 1 because the step has already been run when the speed is read.
    if (to100 < 0.0f && kmh >= 100.0f) to100 = static_cast<float>(step + 1) * 0.02f;
    if (step == kSteps - 10 * 50) kmhTenSecondsBeforeEnd = kmh;
    topKmh = std::max(topKmh, kmh);
  }
  std::printf("[ figures  ] 0-100 km/h %.2f s, top %.1f km/h, gears", to100, topKmh);
  for (int g : gears) std::printf(" %d", g);
  std::printf("\n");

  std::vector<int> expected;
  for (int g = 1; g <= car.controller->gearCount(); ++g) expected.push_back(g);
  EXPECT_EQ(gears, expected) << "one up-shift at a time, never down, up to the top gear";
  EXPECT_GT(to100, 4.0f);
  EXPECT_LT(to100, 12.0f);
  // The default engine (about 190 kW) against 0.68 m² of drag area tops out near 230 km/h; the top
  // gear geared for more than that means the air sets the limit, not the rev limiter.
  EXPECT_GT(topKmh, 200.0f);
  EXPECT_LT(topKmh, 275.0f);
  // GearTopSpeed is in m/s; the factor 3.6 turns it into km/h.
  EXPECT_LT(topKmh, car.controller->GearTopSpeed(car.controller->gearbox.TopGear()) * 3.6f);
  EXPECT_NEAR(car.ForwardKmh(), kmhTenSecondsBeforeEnd, 3.0f) << "settled at its top speed";
  EXPECT_LT(std::fabs(car.body->transform().position().x), 5.0f) << "pulled off its straight line";
}

TEST(VehicleController, NegativeThrottleBrakesAForwardRollThenDrivesBackwards) {
  VehicleScene car;
  car.controller->throttleInput = 1.0f;
  car.Simulate(4.0f);
  ASSERT_GT(car.controller->forwardSpeed(), 15.0f);

  car.controller->throttleInput = -1.0f;
  // One step is enough to see the decision: the controller reads the direction of travel and turns
  // the negative throttle into braking.
  car.Steps(1);
  EXPECT_GE(car.controller->gear(), VehicleGearbox::kFirst) << "no reverse while rolling forward";
  EXPECT_FLOAT_EQ(car.controller->appliedBrake(), 1.0f) << "the reversed throttle brakes first";
  EXPECT_FLOAT_EQ(car.controller->appliedThrottle(), 0.0f);

  const float zAtBrake = car.body->transform().position().z;
  // Has to be long enough to stop, engage reverse and back up past the point where braking began.
  car.Simulate(12.0f);
  EXPECT_EQ(car.controller->gear(), VehicleGearbox::kReverse);
  EXPECT_LT(car.controller->forwardSpeed(), -5.0f);
  EXPECT_FLOAT_EQ(car.controller->appliedBrake(), 0.0f);
  EXPECT_LT(car.body->transform().position().z, zAtBrake) << "ended up behind where it braked";

  // And forward again: the positive throttle stops the backward roll, then first gear.
  car.controller->throttleInput = 1.0f;
  // The same rule mirrored: throttle against the direction of travel becomes full brake until the
  // car has stopped.
  car.Steps(1);
  EXPECT_FLOAT_EQ(car.controller->appliedBrake(), 1.0f);
  car.Simulate(6.0f);
  EXPECT_GE(car.controller->gear(), VehicleGearbox::kFirst);
  EXPECT_GT(car.controller->forwardSpeed(), 5.0f);
}

TEST(VehicleController, FromAStandstillNegativeThrottleEngagesReverseAtOnce) {
  VehicleScene car;
  car.controller->throttleInput = -1.0f;
  car.Steps(1);
  EXPECT_EQ(car.controller->gear(), VehicleGearbox::kReverse);
  // The change from neutral to reverse is complete within this step, without a shift time to wait
  // for.
  EXPECT_FALSE(car.controller->isShifting());
  car.Simulate(3.0f);
  EXPECT_LT(car.controller->forwardSpeed(), -3.0f);
}

TEST(VehicleController, CanControlOffIgnoresTheInputsAndHoldsTheCar) {
  VehicleScene car;
  car.controller->canControl = false;
  car.controller->throttleInput = 1.0f;
  car.controller->steerInput = 1.0f;
  car.Simulate(2.0f);
  EXPECT_LT(std::fabs(car.controller->forwardSpeed()), 0.05f);
  EXPECT_FLOAT_EQ(car.controller->appliedBrake(), 1.0f);
  EXPECT_FLOAT_EQ(car.controller->steerAngle(), 0.0f);

  // The inputs set above are still in place, so the car pulls away without setting them again.
  car.controller->canControl = true;
  car.Simulate(2.0f);
  EXPECT_GT(car.controller->forwardSpeed(), 5.0f);
}

/// Brakes hard at 100 km/h with brakes strong enough to lock the tyres; returns the stopping
/// distance (m) and the mean front tyre slip while the car still rolled faster than 5 m/s.
struct Stop {
  float distance = 0.0f;
  float meanFrontSlip = 0.0f;
  bool absActed = false;
};

Stop BrakeFrom100(bool antiLock) {
  VehicleScene car;
  car.controller->antiLockBrakes = antiLock;
  // The same torque in both runs, so anti-lock is the only difference between them.
  car.controller->brakeTorque = 40000.0f;
  car.controller->throttleInput = 1.0f;
  while (car.ForwardKmh() < 100.0f) car.Steps(1);
  car.controller->throttleInput = 0.0f;
  car.controller->brakeInput = 1.0f;
  Stop stop;
  // The car drives straight along +z, so the difference in z is the distance covered.
  const float z0 = car.body->transform().position().z;
  int samples = 0;
  // Ends at a near standstill, or after 20 seconds so that a car that does not stop cannot hang
  // the test.
  for (int step = 0; step < 20 * 50 && car.controller->forwardSpeed() > 0.05f; ++step) {
    car.Steps(1);
    WheelHit hit;
    if (car.controller->forwardSpeed() > 5.0f && car.wheels[0]->GetGroundHit(hit)) {
      // Slip is negative while the wheel turns slower than the road passes, so the sign is
      // flipped. A locked wheel then gives a value near 1.
      stop.meanFrontSlip += -hit.forwardSlip;
      ++samples;
    }
    stop.absActed = stop.absActed || car.controller->absActive();
  }
  stop.distance = car.body->transform().position().z - z0;
  // Avoids a division by zero when no sample was taken.
  stop.meanFrontSlip /= static_cast<float>(std::max(samples, 1));
  return stop;
}

TEST(VehicleController, AntiLockBrakesKeepTheTyresNearTheirGripAndStopShorter) {
  const Stop locked = BrakeFrom100(false);
  const Stop antiLock = BrakeFrom100(true);
  std::printf("[ figures  ] 100-0 km/h: locking %.1f m (slip %.2f), anti-lock %.1f m (slip %.2f)\n", locked.distance,
              locked.meanFrontSlip, antiLock.distance, antiLock.meanFrontSlip);
  EXPECT_FALSE(locked.absActed);
  EXPECT_GT(locked.meanFrontSlip, 0.9f) << "these brakes lock the fronts without anti-lock";
  EXPECT_TRUE(antiLock.absActed);
  EXPECT_LT(antiLock.meanFrontSlip, 0.4f);
  EXPECT_LT(antiLock.distance, locked.distance);
  // 100 km/h is 27.8 m/s, and 27.8² / (2 × 9.81) is about 39 m. A much shorter stop would mean
  // more grip than the tyres have.
  EXPECT_GT(antiLock.distance, 35.0f) << "no better than the tyres allow (about 39 m at 1 g)";
}

TEST(VehicleController, TractionControlTamesWheelSpinWhenPullingAway) {
  // An engine far too strong for the tyres in first gear.
  auto peakRearSlip = [](bool traction, bool& acted) {
    VehicleScene car;
    // A flat 1200 N·m, nearly four times the default engine's peak of 320.
    car.controller->engine.torqueCurve = {{1000.0f, 1200.0f}, {7000.0f, 1200.0f}};
    car.controller->tractionControl = traction;
    car.controller->throttleInput = 1.0f;
    float peak = 0.0f;
    acted = false;
    for (int step = 0; step < 150; ++step) {
      car.Steps(1);
      WheelHit hit;
      // Leaves out the first half second, then keeps the worst slip of one rear wheel over the
      // rest of the 3 seconds.
      if (step > 25 && car.wheels[2]->GetGroundHit(hit)) peak = std::max(peak, hit.forwardSlip);
      // Counted from the first step on, so action during the skipped start is noticed too.
      acted = acted || car.controller->tractionControlActive();
    }
    return peak;
  };
  bool actedOff = false;
  bool actedOn = false;
  const float off = peakRearSlip(false, actedOff);
  const float on = peakRearSlip(true, actedOn);
  std::printf("[ figures  ] pull-away rear slip: %.2f without, %.2f with traction control\n", off, on);
  EXPECT_FALSE(actedOff);
  EXPECT_TRUE(actedOn);
  EXPECT_GT(off, 0.5f);
  // Bound to the other run instead of a fixed figure: traction control must at least halve the
  // peak.
  EXPECT_LT(on, 0.5f * off);
}

// What one run of PowerThroughCorner measured, for comparing a run with stability control to one
// without.
struct Corner {
  float maxDrift = 0.0f;    ///< degrees, the largest body slide in the corner
  float meanYawRate = 0.0f; ///< degrees per second over the last two seconds
  float endKmh = 0.0f;
  bool stabilityActed = false;
};

// A car with a strong engine at 100 km/h turns in with a fixed steering input while the throttle
// holds the speed, as a driver powering through a long corner does.
Corner PowerThroughCorner(bool stability, float steer) {
  // The engine and the stability switch are set through the scene's set-up callback, so both runs
  // share everything but that switch.
  VehicleScene car([&](GameObject& object) {
    VehicleController* controller = object.GetComponent<VehicleController>();
    controller->engine.torqueCurve = {{1000.0f, 330.0f}, {2500.0f, 440.0f}, {4000.0f, 500.0f}, {5500.0f, 465.0f}, {7000.0f, 400.0f}};
    controller->stabilityControl = stability;
  });
  const auto hold = [&](float kmh, float steerInput) {
    const float v = car.ForwardKmh();
    // Full throttle from 5 km/h below the target, fading to none at the target: at 97.5 with a
    // target of 100 it gives 0.5. It never goes negative, because a negative throttle would brake
    // the car. The run-up asks for 110 so that the throttle is still full when the car passes 100.
    car.controller->throttleInput = std::clamp((kmh - v) / 5.0f, 0.0f, 1.0f);
    car.controller->steerInput = steerInput;
    car.Steps(1);
  };
  while (car.ForwardKmh() < 100.0f) hold(110.0f, 0.0f);
  // Three seconds straight ahead let the speed settle at 100 before the steering starts.
  for (int step = 0; step < 3 * 50; ++step) hold(100.0f, 0.0f);
  Corner corner;
  constexpr int kSteps = 6 * 50;
  for (int step = 0; step < kSteps; ++step) {
    hold(100.0f, steer);
    // The absolute value counts a slide to either side.
    corner.maxDrift = std::max(corner.maxDrift, std::fabs(car.controller->driftAngle()));
    corner.stabilityActed = corner.stabilityActed || car.controller->stabilityControlActive();
    // Adds up only the last 100 steps, each divided by 100, which gives the mean in degrees per
    // second without a separate division.
    if (step >= kSteps - 2 * 50) corner.meanYawRate += car.body->angularVelocity().y * kRad2Deg / (2.0f * 50.0f);
  }
  corner.endKmh = car.ForwardKmh();
  return corner;
}

TEST(VehicleController, StabilityControlKeepsACarPoweringThroughACornerFromSpinning) {
  const float steer = 0.4f;  // about 8 degrees of lock at 100 km/h
  const Corner loose = PowerThroughCorner(false, steer);
  const Corner held = PowerThroughCorner(true, steer);
  std::printf("[ figures  ] powering through at 100 km/h: largest slide %.1f deg without, %.1f deg with stability control "
              "(then %.1f deg/s at %.1f km/h)\n",
              loose.maxDrift, held.maxDrift, held.meanYawRate, held.endKmh);
  // The run without control must really spin; otherwise the limits on the other run would prove
  // nothing.
  EXPECT_GT(loose.maxDrift, 60.0f) << "the rear lets go and the car spins";
  EXPECT_TRUE(held.stabilityActed);
  EXPECT_LT(held.maxDrift, 25.0f) << "it slides, but catches the slide";
  EXPECT_GT(held.meanYawRate, 10.0f) << "it still turns right, along the corner";
  EXPECT_GT(held.endKmh, 85.0f) << "and keeps its pace";
}

TEST(VehicleController, StabilityControlLeavesAGrippingCarAlone) {
  const Corner without = PowerThroughCorner(false, 0.1f);
  const Corner with = PowerThroughCorner(true, 0.1f);
  EXPECT_LT(without.maxDrift, 8.0f);
  EXPECT_FALSE(with.stabilityActed);
  // Both runs must agree to float precision, so stability control may not touch the car at all
  // while it is idle.
  EXPECT_FLOAT_EQ(with.meanYawRate, without.meanYawRate);
}

TEST(VehicleController, SteeringLockShrinksWithSpeed) {
  const VehicleSteering steering;  // 35 degrees at a standstill, 8 from 50 m/s
  struct Case {
    float speed;
    float lock;
  };
  // The lock falls in a straight line: at 25 m/s it is 35 - (35 - 8) × 25 / 50 = 21.5 degrees.
  // Reversing at the same speed gives the same lock, and above 50 m/s it stays at 8.
  for (const Case& c : {Case{0.0f, 35.0f}, Case{25.0f, 21.5f}, Case{-25.0f, 21.5f}, Case{50.0f, 8.0f}, Case{90.0f, 8.0f}}) {
    EXPECT_FLOAT_EQ(steering.LockAt(c.speed), c.lock) << "at " << c.speed << " m/s";
  }
  VehicleScene car;
  car.controller->steerInput = 1.0f;
  // Full input reaches the full lock within one step, equal on both front wheels.
  car.Steps(1);
  EXPECT_FLOAT_EQ(car.wheels[0]->steerAngle, 35.0f);
  EXPECT_FLOAT_EQ(car.wheels[1]->steerAngle, 35.0f);
  EXPECT_FLOAT_EQ(car.wheels[2]->steerAngle, 0.0f);
}

TEST(VehicleController, EngineTorqueFollowsTheCurveAndStopsAtTheRevLimit) {
  const VehicleEngine engine;
  EXPECT_FLOAT_EQ(engine.TorqueAt(500.0f), 220.0f) << "flat below the first point";
  EXPECT_FLOAT_EQ(engine.TorqueAt(3250.0f), 302.5f) << "linear between points";
  EXPECT_FLOAT_EQ(engine.TorqueAt(4000.0f), 320.0f);
  EXPECT_FLOAT_EQ(engine.TorqueAt(7000.0f), 0.0f);
  EXPECT_GT(engine.TorqueAt(6800.0f), 0.0f);
  // The torque is still positive at 6800, lower at 6925 and zero at 7000, so it fades out instead
  // of being cut off.
  EXPECT_LT(engine.TorqueAt(6925.0f), engine.TorqueAt(6800.0f)) << "the limiter fades the torque out";
  EXPECT_FLOAT_EQ(engine.PeakTorque(), 320.0f);
}

TEST(VehicleController, ManualGearboxShiftsOnlyWhenAsked) {
  VehicleScene car;
  car.controller->gearbox.automatic = false;
  car.controller->SetGear(VehicleGearbox::kFirst, true);
  car.controller->throttleInput = 1.0f;
  // Six seconds at full throttle would make an automatic box shift up.
  car.Simulate(6.0f);
  EXPECT_EQ(car.controller->gear(), VehicleGearbox::kFirst) << "held first against the limiter";
  car.controller->ShiftUp();
  // A shift takes time: it is under way right after the call and must be finished 0.3 s later.
  EXPECT_TRUE(car.controller->isShifting());
  car.Simulate(0.3f);
  EXPECT_EQ(car.controller->gear(), VehicleGear{2});
  // Four requests without a step in between add up. From second they lead to first, neutral and
  // reverse, and the fourth has nowhere left to go.
  car.controller->ShiftDown();
  car.controller->ShiftDown();
  car.controller->ShiftDown();
  car.controller->ShiftDown();
  car.Simulate(0.3f);
  EXPECT_EQ(car.controller->gear(), VehicleGearbox::kReverse) << "nothing below reverse";
}

TEST(VehicleController, MissingWheelsOrBodyAreLoggedOnceAndTheCarStaysPut) {
  LogCapture log(true);
  testing::PhysicsScene scene;
  GameObject& lonely = scene.world.CreateGameObject("Lonely");
  // Two cars, each lacking a different part: this one has no body, the next has a body but no
  // wheels. Each case has its own message.
  lonely.AddComponent<VehicleController>();
  GameObject& bare = scene.world.CreateGameObject("Bare");
  bare.AddComponent<Rigidbody>();
  bare.AddComponent<VehicleController>();
  // 0.2 s is ten fixed steps, so a message repeated every step would push the count well above
  // two.
  scene.Simulate(0.2f);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "VehicleController on \"Lonely\" has no Rigidbody on its object or above it; the car does not drive."));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "VehicleController on \"Bare\" needs four wheel colliders below its body; the car does not drive."));
  int reports = 0;
  // Counts log entries of any level that name the controller, so an extra warning would fail the
  // test as well.
  for (const LogEntry& entry : log.Entries()) reports += entry.text.find("VehicleController") != std::string::npos ? 1 : 0;
  EXPECT_EQ(reports, 2) << "each reported once, not every step";
}

}  // namespace
}  // namespace engine
