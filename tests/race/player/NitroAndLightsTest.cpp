// Nitro: one impulse per boost, presses during the two seconds of flames ignored, fuel spent once
// per press and the drivetrain never boosting the player's car itself; the nitro button; the
// flame effect starting off. Brake lights: the 0.1 threshold, a lamp without emission colour left
// alone, and a missing lamp list.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Shader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/physics/vehicle/VehicleController.h"
#include "race/car/BrakeLights.h"
#include "race/car/NosEffect.h"
#include "race/player/PlayerTestTypes.h"
#include "race/player/SG_Controller.h"
#include "race/car/SG_Nitro.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornDrivetrain.h"

namespace vorn {
namespace {

// Checks the nitro boost through each way of firing it, and the brake lamps through the brake
// input they follow. The nitro fixture builds a car body with a nitro child and a flame below it,
// so that the nitro finds its car upwards and its flames downwards in the hierarchy. A boost gives
// one push, takes 2 units of fuel and lights the flames for two seconds, during which further
// presses do nothing. The lamp tests need no physics: they set the controller's brake value, run a
// frame and read the emission colour.
constexpr float kFrame = 0.02f;  // s

class NitroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_player::RegisterPlayerTestTypes();
    // The physics service has to exist before the body and collider are added to the car.
    world_.AddService<engine::PhysicsWorld>(engine::PhysicsSettings());
    car_ = &world_.CreateGameObject("Car");
    car_->AddComponent<engine::BoxCollider>();
    body_ = car_->AddComponent<engine::Rigidbody>();
    // With 1000 kg an impulse of 1000 N·s changes the speed by exactly 1 m/s; gravity is off so
    // that nothing else moves the body.
    body_->mass = 1000.0f;
    body_->useGravity = false;
    input_ = car_->AddComponent<VornCarControllInput>();
    input_->carPilot = true;
    train_ = car_->AddComponent<VornDrivetrain>();
    // Enough for two boosts at 2 units each: 5, 3, 1. The unit left over is what the refusal test
    // needs.
    train_->nitroFuel = 5.0f;
    engine::GameObject& nitroObject = world_.CreateGameObject("Nitro");
    nitroObject.transform().SetParent(&car_->transform(), false);
    engine::GameObject& flame = world_.CreateGameObject("Flame");
    flame.transform().SetParent(&nitroObject.transform(), false);
    flames_ = flame.AddComponent<engine::ParticleSystem>();
    flame.AddComponent<NosEffect>();
    // Added once the flame is in place, and given no list by hand: the nitro must collect its
    // flames from its children.
    nitro_ = nitroObject.AddComponent<SG_Nitro>();
    world_.RunFrames(1, kFrame);
  }
  void TearDown() override { world_.Shutdown(); }
  float ForwardSpeed() const { return body_->velocity().z; }

  engine::World world_;
  engine::GameObject* car_ = nullptr;
  engine::Rigidbody* body_ = nullptr;
  VornCarControllInput* input_ = nullptr;
  VornDrivetrain* train_ = nullptr;
  engine::ParticleSystem* flames_ = nullptr;
  SG_Nitro* nitro_ = nullptr;
};

TEST_F(NitroTest, FlamesStartOffAndOneBoostPerTwoSeconds) {
  EXPECT_FALSE(flames_->isPlaying()) << "the flame effect starts switched off";
  ASSERT_EQ(nitro_->nitroParticles.size(), 1u);
  const float before = ForwardSpeed();
  nitro_->ToggleNitro();
  EXPECT_TRUE(nitro_->isNitroActive);
  EXPECT_TRUE(flames_->isPlaying());
  // The impulse shows in the velocity only after a physics step.
  world_.RunFrames(1, kFrame);
  const float gain = ForwardSpeed() - before;
  EXPECT_NEAR(gain, 1000.0f / 1000.0f, 0.02f) << "an impulse of 1000 N·s on 1000 kg: +1 m/s";
  world_.RunFrames(50, kFrame);  // 1 s later
  nitro_->ToggleNitro();
  EXPECT_EQ(nitro_->boostCount, 1) << "a press while the flames burn is ignored";
  EXPECT_FLOAT_EQ(train_->nitroFuel, 3.0f) << "the fuel is spent once per boost";
  // Makes 101 frames, or 2.02 s, since the boost, just past the two seconds of flames.
  world_.RunFrames(50, kFrame);  // 2 s after the boost
  EXPECT_FALSE(nitro_->isNitroActive);
  EXPECT_FALSE(flames_->isPlaying());
  nitro_->ToggleNitro();
  EXPECT_EQ(nitro_->boostCount, 2);
  EXPECT_FLOAT_EQ(train_->nitroFuel, 1.0f);
  // Waits 2.2 s so that the flames are out; the refused press below can then only be due to the
  // fuel.
  world_.RunFrames(110, kFrame);
  nitro_->ToggleNitro();
  EXPECT_EQ(nitro_->boostCount, 2) << "1 s of fuel left is not a boost";
}

TEST_F(NitroTest, ThePlayersNitroPressFiresOneBoostAndNeverTheDrivetrainsOwn) {
  // The player's controls leave the press in the adapter every frame it is held.
  for (int frame = 0; frame < 30; ++frame) {
    // Set again each frame like a held button. The 30 frames are 0.6 s, well inside one burn, so a
    // second boost would mean the hold was counted twice.
    input_->nitroInput = true;
    world_.RunFrames(1, kFrame);
    EXPECT_FALSE(train_->nitroActive) << "the drivetrain's continuous nitro stays off, frame " << frame;
  }
  EXPECT_EQ(nitro_->boostCount, 1) << "held: one boost";
  EXPECT_FLOAT_EQ(train_->nitroFuel, 3.0f);
  // Together with the 30 frames above this is 2.6 s, so the first burn is over before the new
  // press.
  world_.RunFrames(100, kFrame);
  input_->nitroInput = true;
  world_.RunFrames(1, kFrame);
  EXPECT_EQ(nitro_->boostCount, 2) << "a new press after the flames: a second boost";
}

TEST_F(NitroTest, NitroButtonClicksFireTheBoostAndAnObjectWithoutButtonSubscribesNothing) {
  // Has the same parent as the real button, so it still finds the nitro; only the missing button
  // keeps it from subscribing.
  engine::GameObject& plain = world_.CreateGameObject("NoButton");
  plain.transform().SetParent(&nitro_->transform(), false);
  auto* unsubscribed = plain.AddComponent<SG_Controller>();
  engine::GameObject& buttonObject = world_.CreateGameObject("NitroButton");
  buttonObject.transform().SetParent(&nitro_->transform(), false);
  auto* button = buttonObject.AddComponent<engine::Button>();
  auto* controller = buttonObject.AddComponent<SG_Controller>();
  // Both controllers look up their nitro and button in this frame; a click before it would reach
  // nobody.
  world_.RunFrames(1, kFrame);
  EXPECT_FALSE(unsubscribed->subscribed());
  EXPECT_EQ(unsubscribed->nitroController.Get(), nitro_);
  ASSERT_TRUE(controller->subscribed());
  // Fires the event directly, so no pointer or screen position is involved.
  button->onClick.Invoke();
  EXPECT_EQ(nitro_->boostCount, 1);
}

class BrakeLightsTest : public ::testing::Test {
 protected:
  void SetUp() override { test_player::RegisterPlayerTestTypes(); }
  // The platform car wants a body; the lamps only read its brake input.
  void TearDown() override { world_.Shutdown(); }
  engine::GameObject& Lamp(const char* name, const char* shader) {
    engine::GameObject& lamp = world_.CreateGameObject(name);
    auto* renderer = lamp.AddComponent<engine::MeshRenderer>();
    // Each lamp gets its own shared material, so a change to one cannot show up on another.
    renderer->sharedMaterial = std::make_shared<engine::Material>(engine::Shader::Find(shader));
    return lamp;
  }
  // Reads the renderer's own material, which the lights change. The lamp without emission is not
  // read this way; it is asked whether it has a material instance at all.
  static engine::Color Emission(engine::GameObject& lamp) {
    return lamp.GetComponent<engine::MeshRenderer>()->material().GetColor("_EmissionColor");
  }
  engine::World world_;
};

TEST_F(BrakeLightsTest, LampsGlowFromATenthOfBrakeAndSkipMaterialsWithoutEmission) {
  engine::LogCapture log(true);
  engine::GameObject& car = world_.CreateGameObject("Car");
  auto* controller = car.AddComponent<engine::VehicleController>();
  engine::GameObject& left = Lamp("Left", "Standard");
  engine::GameObject& plain = Lamp("Plain", "Unlit/Color");
  engine::GameObject& right = Lamp("Right", "Standard");
  auto* lights = car.AddComponent<BrakeLights>();
  // The plain lamp and the null entry are deliberate: the lights must pass over both, and the
  // right lamp, listed after the plain one, shows that the loop goes on.
  lights->brakeLightObjects = {&left, &plain, &right, nullptr};
  world_.RunFrames(1, kFrame);
  EXPECT_EQ(lights->carController.Get(), controller);
  EXPECT_EQ(Emission(left), (engine::Color{0, 0, 0, 1})) << "all lamps start dark";

  struct Case {
    float brake;
    bool lit;
  };
  // The threshold itself counts as braking: 0.09 is dark, 0.1 is lit. The last case returns to 0
  // to show that lit lamps go dark again.
  for (const Case& c : {Case{0.09f, false}, Case{0.1f, true}, Case{1.0f, true}, Case{0.0f, false}}) {
    controller->brakeInput = c.brake;
    world_.RunFrames(1, kFrame);
    const engine::Color expected = c.lit ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
    EXPECT_EQ(Emission(left), expected) << "brake " << c.brake;
    EXPECT_EQ(Emission(right), expected) << "brake " << c.brake;
    EXPECT_FALSE(plain.GetComponent<engine::MeshRenderer>()->hasMaterialInstance())
        << "a material without an emission colour is left untouched";
  }
}

TEST_F(BrakeLightsTest, AMissingLampListIsReportedAndTheComponentStops) {
  engine::LogCapture log(true);
  engine::GameObject& car = world_.CreateGameObject("Car");
  // The lamp list is left unassigned, which must end in a logged error and a disabled component
  // rather than in an error on each frame.
  auto* lights = car.AddComponent<BrakeLights>();
  world_.RunFrames(1, kFrame);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Brake light objects are not assigned!"));
  EXPECT_FALSE(lights->enabled());
}

}  // namespace
}  // namespace vorn
