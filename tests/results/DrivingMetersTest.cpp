// The driving meters follow the statistics' current car: damage in percent and its random split
// over the parts, the time below a speed, the time without wheel spin; and the fireworks armed after
// the race's laps.

#include <gtest/gtest.h>

#include <numeric>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornCarDamage.h"
#include "race/car/VornWheel.h"
#include "race/control/VornStatistics.h"
#include "results/CarDamagePercentage.h"
#include "results/FireworksTrigger.h"
#include "results/LongitudinalGForce.h"
#include "results/TimeBellowSpeed.h"
#include "results/TimeWheelSpin.h"
#include "support/RaceTypes.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDirectory.h"

namespace vorn {
namespace {

class DrivingMetersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterRaceTypes();
    engine::GameObject& car = world_.CreateGameObject("Car");
    input_ = car.AddComponent<VornCarControllInput>();
    input_->isThirdPartyPhysics = true;
    input_->SetEnabled(false);  // the tests set the figures it would read from a body
    damage_ = car.AddComponent<VornCarDamage>();
    ai_ = car.AddComponent<VornCarControllerAI>();
    ai_->carInputs = engine::Handle<VornCarControllInput>(input_);
    VornStatistics::CurrentCar(world_) = engine::Handle<VornCarControllerAI>(ai_);
  }
  void TearDown() override {
    world_.Shutdown();
    engine::ProfileStore::CloseDefault();
  }
  template <typename Meter>
  Meter& WithLabel(engine::Text** label = nullptr) {
    engine::GameObject& object = world_.CreateGameObject("Meter");
    object.AddComponent<engine::RectTransform>();
    engine::Text* text = object.AddComponent<engine::Text>();
    if (label) *label = text;
    return *object.AddComponent<Meter>();
  }

  engine::World world_;
  VornCarControllInput* input_ = nullptr;
  VornCarDamage* damage_ = nullptr;
  VornCarControllerAI* ai_ = nullptr;
};

TEST_F(DrivingMetersTest, DamageInPercentCappedAtAHundredAndSplitOverTheParts) {
  engine::Text* label = nullptr;
  auto& meter = WithLabel<CarDamagePercentage>(&label);
  for (const char* name : {"Engine", "Body", "Wheels"}) {
    DamageDetail part;
    part.name = name;
    meter.damageDetail.push_back(part);
  }
  world_.RunFrames(1, 0.02f);
  EXPECT_EQ(label->text, "0");
  struct Case {
    float damage;
    float percent;
  };
  for (const Case& c : {Case{250, 25}, Case{1500, 100}}) {
    damage_->totalDamage = c.damage;
    world_.RunFrames(1, 0.02f);
    EXPECT_FLOAT_EQ(meter.TotalDamage(), c.percent);
    EXPECT_EQ(label->text, c.percent == 25 ? "25" : "100");
  }
  // A step from 10 % to 40 %: the parts take 30 between them, at random.
  meter.lastTotalDamage = 10.0f;
  for (DamageDetail& part : meter.damageDetail) part.damage = 0.0f;
  meter.totalDamage = 40.0f;
  meter.CalculatePartsDamage();
  const float shared = std::accumulate(meter.damageDetail.begin(), meter.damageDetail.end(), 0.0f,
                                       [](float sum, const DamageDetail& part) { return sum + part.damage; });
  EXPECT_NEAR(shared, 30.0f, 1e-4f);
  for (const DamageDetail& part : meter.damageDetail) EXPECT_FLOAT_EQ(part.health, 100.0f - part.damage);
  EXPECT_FLOAT_EQ(meter.vehicleSurvivalProbability, 40.0f / 3.0f);

  // Without its own label the meter neither splits nor changes the survival figure.
  engine::GameObject& bare = world_.CreateGameObject("Bare");
  auto* quiet = bare.AddComponent<CarDamagePercentage>();
  quiet->damageDetail.resize(1);
  world_.RunFrames(1, 0.02f);
  damage_->totalDamage = 500.0f;
  world_.RunFrames(1, 0.02f);
  EXPECT_FLOAT_EQ(quiet->TotalDamage(), 50.0f);
  EXPECT_FLOAT_EQ(quiet->damageDetail[0].damage, 0.0f);
  EXPECT_FLOAT_EQ(quiet->vehicleSurvivalProbability, 100.0f);
}

TEST_F(DrivingMetersTest, TimeBelowASpeedCountsOnlyTheCurrentStretch) {
  auto& meter = WithLabel<TimeBellowSpeed>();
  meter.minSpd = 10.0f;
  struct Leg {
    float speed;
    float seconds;
  };
  for (const Leg& leg : {Leg{5, 3}, Leg{20, 1}, Leg{5, 2}}) {
    input_->carSpeed = leg.speed;
    world_.RunFrames(static_cast<int>(leg.seconds / 0.02f + 0.5f), 0.02f);
  }
  EXPECT_NEAR(meter.EllapsedTime(), 2.0f, 0.021f);
}

TEST_F(DrivingMetersTest, ACarWithoutWheelsCountsAsNeverSpinning) {
  auto& meter = WithLabel<TimeWheelSpin>();
  meter.minWheelSpinPercentage = -1e30f;
  world_.RunFrames(50, 0.02f);
  EXPECT_NEAR(meter.EllapsedTime(), 1.0f, 0.021f);
  // The meters keep their last value while no car is followed.
  VornStatistics::CurrentCar(world_) = {};
  world_.RunFrames(50, 0.02f);
  EXPECT_NEAR(meter.EllapsedTime(), 1.0f, 0.021f);
}

// The figure is the acceleration in g whatever the frame rate, eased in over a few frames: a
// steady half g reads 0.5 g at 50 and at 25 frames a second, and braking reads negative.
TEST_F(DrivingMetersTest, LongitudinalForceIsTheForwardAccelerationInG) {
  engine::Text* label = nullptr;
  auto& meter = WithLabel<LongitudinalGForce>(&label);
  meter.shownDecimals = 2;
  meter.shownUnit = " g";
  struct Case {
    float frameTime;  // s
    float accelerationInG;
  };
  for (const Case& c : {Case{0.02f, 0.5f}, Case{0.04f, 0.5f}, Case{0.02f, -1.0f}}) {
    world_.RunFrames(1, c.frameTime);
    // One frame of the acceleration is a fifth of the way (ten steps of 0.02 s), then it settles.
    const float before = meter.TotalGForce();
    input_->bodyVelocity.z += c.accelerationInG * 9.81f * c.frameTime;
    world_.RunFrames(1, c.frameTime);
    EXPECT_NEAR(meter.TotalGForce(), before + (c.accelerationInG - before) * 0.2f, 1e-3f) << c.frameTime;
    for (int frame = 0; frame < 60; ++frame) {
      input_->bodyVelocity.z += c.accelerationInG * 9.81f * c.frameTime;
      world_.RunFrames(1, c.frameTime);
    }
    EXPECT_NEAR(meter.TotalGForce(), c.accelerationInG, 1e-3f) << c.frameTime;
    EXPECT_EQ(label->text, c.accelerationInG > 0 ? "0.50 g" : "-1.00 g") << c.frameTime;
  }
}

TEST(FireworksTriggerTest, ArmedAfterTheSavedLapsOrThreeWhenNoneIsSaved) {
  test::RegisterRaceTypes();
  test::TempDirectory profile;
  test::ScopedEnvironmentVariable variable("VORN_PROFILE_DIR", profile.Path().string());
  engine::ProfileStore::CloseDefault();
  engine::World world;
  engine::GameObject& line = world.CreateGameObject("Fireworks");
  auto* trigger = line.AddComponent<engine::BoxCollider>();
  trigger->isTrigger = true;
  trigger->SetEnabled(false);
  auto* fireworks = line.AddComponent<FireworksTrigger>();
  world.RunFrames(1, 0.02f);
  EXPECT_EQ(fireworks->totalLaps, 3);
  for (int lap = 1; lap <= 3; ++lap) {
    EXPECT_FALSE(trigger->enabled()) << lap;
    fireworks->PlayerCompletedLap();
  }
  EXPECT_TRUE(trigger->enabled());
  world.Shutdown();
  engine::ProfileStore::CloseDefault();
}

}  // namespace
}  // namespace vorn
