// Exhaust and tyre smoke: a wheel smokes only on the ground, sliding, above walking pace; every
// shipped car template carries its sounds, exhaust, nitro flames (switched off) and, on the
// racing runtime's wheels, two smoke emitters; a car sliding on flat ground smokes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/SceneFiles.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/CarTestScene.h"
#include "race/car/SG_Nitro.h"
#include "race/car/VornCarEffects.h"
#include "race/car/VornCarSounds.h"
#include "race/car/VornDrivetrain.h"
#include "race/player/PlayerTestTypes.h"

namespace vorn {
namespace {

// Checks tyre smoke and exhaust at three levels: the bare rule for one wheel, the parts carried by
// each shipped car template, and a simulated launch. The rule needs ground contact and enough
// speed, and then either slip or slip angle past its limit: 1.5 or 1.6 alone is enough, 1.0 for
// both is not. The template test loads each car from disk into its own world, and the launch test
// drives one car from wheelspin to coasting and watches its smoke emitters.
TEST(CarEffectsRule, AWheelSmokesOnTheGroundSlidingAboveWalkingPace) {
  VornCarEffects effects;
  struct Case {
    bool grounded;
    float slip, angle, kmh;
    bool smokes;
  };
  for (const Case& c : {Case{true, 1.5f, 0.0f, 60.0f, true}, Case{true, 0.2f, 1.6f, 60.0f, true},
                        Case{true, 1.0f, 1.0f, 60.0f, false}, Case{false, 3.0f, 3.0f, 60.0f, false},
                        Case{true, 3.0f, 0.0f, 5.0f, false}}) {
    EXPECT_EQ(effects.Smokes(c.grounded, c.slip, c.angle, c.kmh), c.smokes)
        << c.grounded << " " << c.slip << " " << c.angle << " " << c.kmh;
  }
}

TEST(CarEffectsTemplates, EveryShippedCarCarriesItsSoundsExhaustAndNitro) {
  test_player::RegisterPlayerTestTypes();
  test_player::UseShippedResources();
  for (const char* folder : {"Cars", "PoliceCars"}) {
    // Reads the folders at run time, so a new car template is checked without touching this test.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VORN_DATA_DIR) / "resources" / folder)) {
      if (entry.path().extension() != ".json") continue;
      // The template path is the folder and the file name without its extension: Camaro.json in
      // Cars becomes Cars/Camaro.
      const std::string path = std::string(folder) + "/" + entry.path().stem().string();
      engine::World world;
      engine::GameObject* car = engine::Instantiate(world, engine::TemplateRef{path}, {0, 0, 0}, engine::Quaternion::Identity());
      // A fatal check ends the whole test, so templates after the failing one are not looked at in
      // that run.
      ASSERT_NE(car, nullptr) << path;
      world.RunFrames(1, 0.02f);
      EXPECT_NE(car->GetComponent<VornCarSounds>(), nullptr) << path;
      const auto* effects = car->GetComponentInChildren<VornCarEffects>();
      ASSERT_NE(effects, nullptr) << path;
      // Must be fatal, as the next line reads element 0.
      ASSERT_EQ(effects->exhaust.size(), 1u) << path;
      EXPECT_TRUE(effects->exhaust[0]->isPlaying()) << path;
      // The emitters are matched to the wheels, one each, so the two lists have to stay the same
      // length.
      EXPECT_EQ(effects->tyreSmoke.size(), effects->wheels.size()) << path;
      const auto* nitro = car->GetComponentInChildren<SG_Nitro>();
      ASSERT_NE(nitro, nullptr) << path;
      EXPECT_EQ(nitro->nitroParticles.size(), 2u) << path;
      for (const auto& flame : nitro->nitroParticles) EXPECT_FALSE(flame->isPlaying()) << path;
      world.Shutdown();
    }
  }
}

TEST(CarEffectsDriving, ASlidingCarSmokesAndAGrippingOneDoesNot) {
  test_player::RegisterPlayerTestTypes();
  testing::CarScene scene("Cars/Camaro");
  ASSERT_TRUE(scene.valid());
  auto* effects = scene.car->GetComponentInChildren<VornCarEffects>();
  ASSERT_NE(effects, nullptr);
  ASSERT_FALSE(effects->tyreSmoke.empty());
  scene.input->tclEnable = false;  // let the driven wheels spin
  scene.drivetrain->gear = scene.drivetrain->gearWanted = VornDrivetrain::kFirst;
  bool smoked = false;
  for (int step = 0; step < 150; ++step) {
    // The throttle is set again before each step, so the launch does not depend on the input
    // keeping its value.
    scene.input->setThrottleInput(1.0f);
    scene.Steps(1);
    // Remembers smoke from any wheel at any step; looking only after the loop could miss wheelspin
    // that has already ended.
    for (const auto& smoke : effects->tyreSmoke) smoked = smoked || smoke->isPlaying();
  }
  EXPECT_GT(scene.ForwardKmh(), 20.0f);
  // A full-throttle launch with the traction control off spins the rear wheels past the grip peak.
  EXPECT_TRUE(smoked) << "wheelspin smokes";
  scene.input->setThrottleInput(0.0f);
  // Two seconds off the throttle let the wheels grip again, so the emitters must also stop and not
  // only start.
  scene.Simulate(2.0f);
  for (const auto& smoke : effects->tyreSmoke) EXPECT_FALSE(smoke->isPlaying()) << "rolling on, no smoke";
}

}  // namespace
}  // namespace vorn
