// The driver's control-step pieces on cars built in code: the cornering limit (flat, banked,
// crest, out of range), throttle smoothing, stuck timing and the reversing manoeuvre, the
// difficulty adjustment's mid-point, and nitro.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/common/RaceState.h"
#include "race/car/RaceCarTypes.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/control/VornStatistics.h"
#include "race/setup/RaceSetupTypes.h"
#include "race/track/RaceTrackTypes.h"
#include "race/track/VornWPManager.h"
#include "support/RaceTypes.h"

namespace vorn {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kLargest = std::numeric_limits<float>::max();

class DrivingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterRaceTypes();
    world_.scenes().CreateScene("Pieces");
  }
  void TearDown() override { world_.Shutdown(); }

  /// A driver alone on its object (no body: its speed reads 0).
  VornCarControllerAI& Driver(const std::string& name = "Car") {
    engine::GameObject& object = world_.CreateGameObject(name);
    return *object.AddComponent<VornCarControllerAI>();
  }

  engine::World world_;
};

// ---- cornering limit ----

struct CornerCase {
  const char* what;
  float radius;  // m
  float bank;    // degrees
  float crest;   // m (infinite: no crest)
  float expected;  // m/s
};

TEST_F(DrivingTest, CorneringLimitFromRadiusBankAndCrest) {
  const CornerCase cases[] = {
      {"flat radius 50, mu 1.2", 50.0f, 0.0f, kInf, std::sqrt(9.81f * 50.0f * 1.2f)},  // about 24.3
      {"banked 10 degrees", 50.0f, 10.0f, kInf,
       std::sqrt(9.81f * 50.0f * (std::tan(10.0f * 3.14159265f / 180.0f) + 1.2f) /
                 (1.0f - 1.2f * std::tan(10.0f * 3.14159265f / 180.0f)))},
      {"a finite crest rules, even above the corner", 50.0f, 0.0f, 400.0f, std::sqrt(9.81f * 400.0f)},
      {"a crest below the corner rules too", 200.0f, 0.0f, 20.0f, std::sqrt(9.81f * 20.0f)},
      {"straight", kInf, 0.0f, kInf, kLargest},
      {"bank too steep for the grip", 50.0f, 45.0f, kInf, kLargest},
  };
  for (const CornerCase& c : cases) {
    VornCarControllerAI& ai = Driver(c.what);
    ai.mu = 1.2f;
    ai.gravity = 9.81f;
    VornWPManager::Track(world_).radiusHill = {kInf, c.crest};
    const std::vector<float> radii{kInf, c.radius};
    const std::vector<float> banks{0.0f, c.bank};
    const std::vector<engine::Handle<engine::Transform>> waypoints(2);
    const float limit = ai.GetMaxSpeed(1, radii, waypoints, banks);
    if (c.expected == kLargest) {
      EXPECT_EQ(limit, kLargest) << c.what;
    } else {
      EXPECT_NEAR(limit, c.expected, 1e-3f) << c.what;
    }
  }
  EXPECT_NEAR(std::sqrt(9.81f * 50.0f * 1.2f), 24.26f, 0.01f);
}

TEST_F(DrivingTest, CorneringLimitOutsideTheListAndFlatForm) {
  VornCarControllerAI& ai = Driver();
  ai.mu = 1.0f;
  const std::vector<float> radii{40.0f};
  const std::vector<float> banks{20.0f};
  const std::vector<engine::Handle<engine::Transform>> waypoints(1);
  EXPECT_EQ(ai.GetMaxSpeed(-1, radii, waypoints, banks), kLargest);
  EXPECT_EQ(ai.GetMaxSpeed(1, radii, waypoints, banks), kLargest);
  // The three-argument form ignores the bank.
  EXPECT_NEAR(ai.GetMaxSpeed(0, radii, waypoints), std::sqrt(ai.gravity * 40.0f), 1e-3f);
  EXPECT_GT(ai.GetMaxSpeed(0, radii, waypoints, banks), ai.GetMaxSpeed(0, radii, waypoints));
}

// ---- throttle smoothing ----

TEST_F(DrivingTest, ThrottleRisesFivePerSecondAndDropsAHundredPerSecond) {
  VornCarControllerAI& ai = Driver();
  constexpr float dt = 0.02f;
  ai.throttle = 0.0f;
  ai.inputTorque = 2.0f;  // full throttle as the step marks it
  ai.SmoothThrottle(dt, false);
  EXPECT_NEAR(ai.throttle, 0.1f, 1e-6f);
  for (int i = 0; i < 10; ++i) ai.SmoothThrottle(dt, false);
  EXPECT_NEAR(ai.throttle, 1.1f, 1e-5f);  // keeps rising past 1; the step clamps it afterwards

  ai.throttle = 0.5f;
  ai.inputTorque = 0.3f;
  ai.SmoothThrottle(dt, false);
  EXPECT_NEAR(ai.throttle, 0.5f - 2.0f, 1e-5f);

  ai.throttle = 0.0f;
  ai.inputTorque = 1.0f;
  ai.SmoothThrottle(dt, true);  // the pit lane opens over a second
  EXPECT_NEAR(ai.throttle, 0.02f, 1e-6f);
}

// ---- stuck timing ----

TEST_F(DrivingTest, AStandingCarGetsStuckAfterTheUnstuckTimeAndReversesAtMostThreeTimesIt) {
  VornCarControllerAI& ai = Driver();
  ai.resetTime1 = 2.0f;
  int unstuck = 0;
  int unstucked = 0;
  struct Counter {
    int* count;
    void Count() { ++*count; }
  } onUnstuck{&unstuck}, onUnstucked{&unstucked};
  ai.OnUnstuck.Add(&onUnstuck, &Counter::Count);
  ai.OnUnStucked.Add(&onUnstucked, &Counter::Count);

  constexpr float dt = 0.02f;
  float t = 0.0f;
  while (!ai.Stucked && t < 10.0f) {
    ai.CheckStuck(dt);
    t += dt;
  }
  EXPECT_TRUE(ai.Stucked);
  EXPECT_NEAR(t, 2.02f, 0.021f);  // just past resetTime1
  EXPECT_EQ(unstuck, 1);
  EXPECT_EQ(ai.stuckCount, 1);
  EXPECT_EQ(ai.throttle, 1.0f);  // reversing at full throttle
  EXPECT_EQ(ai.brake, 0.0f);

  // The car does not move (speed 0): the reversing ends at 3 x resetTime1.
  float reversing = 0.0f;
  while (ai.Stucked && reversing < 20.0f) {
    ai.CheckStuck(dt);
    reversing += dt;
  }
  EXPECT_FALSE(ai.Stucked);
  EXPECT_TRUE(ai.justUnstucked);
  EXPECT_NEAR(reversing, 6.0f, 0.05f);
  EXPECT_EQ(unstucked, 1);
}

// ---- difficulty adjustment ----

TEST_F(DrivingTest, DifficultyAtTheTargetGapSitsHalfWayBetweenMinimumAndMaximum) {
  VornCarControllerAI& player = Driver("Player");
  VornCarControllerAI& ai = Driver("Opponent");
  ai.OpponentsVar = {engine::Handle<VornCarControllerAI>(&player)};
  ai.UpdateOppQuantity();
  ai.player1IndexDAC = 0;
  ai.targetDistanceFromPlayer = 20.0f;
  ai.targetDistanceFromPlayerThreshold = 30.0f;
  ai.minAgressivenesOnBrakeDAC = 0.5f;
  ai.maxAgressivenesOnBrakeDAC = 1.5f;
  ai.minCorneringSpeedFactorDAC = 0.8f;
  ai.maxCorneringSpeedFactorDAC = 1.2f;
  player.Position = -500.0f;
  ai.Position = -480.0f;  // gap 20 = the target
  ai.racePosition = 2;
  player.racePosition = 1;
  ai.DoDac();
  EXPECT_NEAR(ai.AggressivenessOnBrake, 1.0f, 1e-5f);
  EXPECT_NEAR(ai.CorneringSpeedFactorDAC, 1.0f, 1e-5f);

  // Far behind the player: the car gets all the cornering speed it may have.
  ai.Position = -400.0f;
  ai.DoDac();
  EXPECT_NEAR(ai.CorneringSpeedFactorDAC, 1.2f, 1e-5f);
  EXPECT_NEAR(ai.AggressivenessOnBrake, 0.5f, 1e-5f);
}

// ---- nitro and hand-over ----

TEST_F(DrivingTest, AComputerDrivenCarFiresNitroAtFullThrottleUnlessItLeads) {
  VornCarControllerAI& ai = Driver();
  auto* input = ai.gameObject().AddComponent<VornCarControllInput>();
  ai.carInputs = input;
  RaceState::Of(world_).canRace = true;
  ai.throttle = 1.0f;
  ai.racePosition = 2;
  ai.HandOverCommands();
  EXPECT_TRUE(input->nitroInput);
  EXPECT_EQ(input->inputTorque, 1.0f);
  ai.racePosition = 1;
  ai.HandOverCommands();
  EXPECT_FALSE(input->nitroInput);
  ai.racePosition = 3;
  ai.throttle = 0.9f;
  ai.HandOverCommands();
  EXPECT_FALSE(input->nitroInput);
}

}  // namespace
}  // namespace vorn
