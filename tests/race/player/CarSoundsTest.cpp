// The sound of the race: the engine's pitch follows the rpm and its two layers the throttle, the
// squeal the slip, the thump the impulse; opponents are placed around the listener and every sound
// of a car follows its masterVolume; the countdown beeps and the start sound. All with the dummy
// audio driver, so silently.

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "race/player/PlayerTestTypes.h"
#include "race/car/CarTestScene.h"
#include "race/car/VornCarSounds.h"
#include "race/car/VornDrivetrain.h"

namespace vorn {
namespace {

// Checks a car's sound first as plain figures and then on a simulated car. Pitch, layer mix,
// squeal, thump and placement are called directly with numbers; the later tests step a car and
// read the audio sources on its child objects. Pitch is rpm / 3000, so 900 gives 0.3 and 6000
// gives 2.0, with a ceiling of 2.6 where 9000 would give 3.0. Changes to the pilot flag, the
// master volume or the time scale reach the sources on the next step, so a step has to come
// between a change and its check.
TEST(CarSoundFigures, PitchMixSquealAndThumpFollowTheCar) {
  VornCarSounds sounds;
  struct PitchCase {
    float rpm, pitch;
  };
  for (const PitchCase& c : {PitchCase{900, 0.3f}, PitchCase{3000, 1.0f}, PitchCase{6000, 2.0f}, PitchCase{9000, 2.6f}}) {
    EXPECT_NEAR(sounds.EnginePitch(c.rpm), c.pitch, 1e-5f) << c.rpm << " rpm";
  }
  float idleOff = 0, loadOff = 0, idleOn = 0, loadOn = 0;
  VornCarSounds::EngineMix(0.0f, 0.5f, idleOff, loadOff);
  VornCarSounds::EngineMix(1.0f, 0.5f, idleOn, loadOn);
  EXPECT_GT(loadOn, loadOff) << "the load layer grows with the throttle";
  EXPECT_LT(idleOn, idleOff) << "and the idle layer gives way";
  EXPECT_GT(idleOff, loadOff) << "off the throttle the idle layer leads";

  EXPECT_FLOAT_EQ(VornCarSounds::SquealVolume(0.5f), 0.0f) << "gripping tyres are quiet";
  EXPECT_FLOAT_EQ(VornCarSounds::SquealVolume(2.0f), 1.0f);
  EXPECT_GT(VornCarSounds::SquealVolume(1.4f), 0.0f);

  EXPECT_FLOAT_EQ(sounds.ThumpVolume(100.0f), 0.0f) << "a resting contact makes no sound";
  EXPECT_LT(sounds.ThumpVolume(1000.0f), sounds.ThumpVolume(6000.0f));
  EXPECT_FLOAT_EQ(sounds.ThumpVolume(20000.0f), 1.0f);
}

TEST(CarSoundFigures, SpatialGainFallsWithDistanceAndPansToTheSide) {
  // Panning is measured along the listener's right vector, here +x, so a source at x = -10 is
  // fully left.
  const engine::Vector3 ear{0, 0, 0}, right{1, 0, 0};
  struct Case {
    engine::Vector3 source;
    float gain, pan;
  };
  // Gain is the near distance over the actual one, 5 / 10 = 0.5, held at 1 inside 5 m and cut to 0
  // beyond 250 m.
  const Case cases[] = {
      {{0, 0, 3}, 1.0f, 0.0f},      // in front, inside the near distance
      {{0, 0, 20}, 0.25f, 0.0f},    // 5 / 20
      {{10, 0, 0}, 0.5f, 1.0f},     // right
      {{-10, 0, 0}, 0.5f, -1.0f},   // left
      {{0, 0, 300}, 0.0f, 0.0f},    // beyond the far distance
  };
  for (const Case& c : cases) {
    // Starting values outside the valid ranges, so an output that was never written fails the
    // check.
    float gain = -1, pan = -2;
    engine::AudioSource::Spatialise(c.source, ear, right, 5.0f, 250.0f, gain, pan);
    EXPECT_NEAR(gain, c.gain, 1e-4f) << c.source.x << " " << c.source.z;
    EXPECT_NEAR(pan, c.pan, 1e-4f) << c.source.x << " " << c.source.z;
  }
}

TEST(CarSounds, TheEngineRisesWithTheRevsOpponentsSitInTheWorldAndMasterVolumeScalesAll) {
  test_player::RegisterPlayerTestTypes();
  testing::CarScene scene("Cars/Camaro");
  ASSERT_TRUE(scene.valid());
  auto* sounds = scene.car->GetComponent<VornCarSounds>();
  ASSERT_NE(sounds, nullptr) << "every car template carries its sounds";
  engine::GameObject& ear = scene.scene.world.CreateGameObject("Listener");
  ear.AddComponent<engine::AudioListener>();
  // Places the listener 40 m from the car along z; this matters only once the car stops being the
  // player's.
  ear.transform().SetPosition(scene.car->transform().position() + engine::Vector3{0, 0, -40});
  scene.input->carPilot = true;
  scene.drivetrain->automatic = true;
  scene.drivetrain->gear = scene.drivetrain->gearWanted = VornDrivetrain::kFirst;
  scene.Steps(2);
  // Taken after two steps at low revs as the base for the rise; the 0.3 margin below is about 900
  // rpm.
  const float idlePitch = sounds->enginePitch();
  for (int step = 0; step < 100; ++step) {
    scene.input->setThrottleInput(1.0f);
    scene.Steps(1);
  }
  EXPECT_GT(sounds->enginePitch(), idlePitch + 0.3f) << "the engine note climbs with the revs";
  auto* load = scene.car->transform().Find("EngineLoadSound")->gameObject().GetComponent<engine::AudioSource>();
  ASSERT_NE(load, nullptr);
  EXPECT_TRUE(load->isPlaying());
  EXPECT_FLOAT_EQ(load->spatialBlend, 0.0f) << "the player's own car is heard as it is";
  // Measured while the car is still the player's and so not placed in space; the opponent's level
  // is compared with it.
  const float playerLevel = load->effectiveVolume();
  EXPECT_GT(playerLevel, 0.0f);

  // The flag is changed on a running car, so the sounds have to read it at each step and not just
  // when they start.
  scene.input->carPilot = false;  // now an opponent 40 m from the listener
  scene.Steps(1);
  EXPECT_FLOAT_EQ(load->spatialBlend, 1.0f);
  EXPECT_LT(load->effectiveVolume(), 0.5f * playerLevel) << "an opponent 40 m away is quieter";

  sounds->masterVolume = 0.0f;
  scene.Steps(1);
  EXPECT_FLOAT_EQ(load->effectiveVolume(), 0.0f) << "masterVolume silences the car";
}

TEST(CarSounds, APausedGameIsSilentAndTheEngineComesBackWhenItGoesOn) {
  test_player::RegisterPlayerTestTypes();
  testing::CarScene scene("Cars/Camaro");
  ASSERT_TRUE(scene.valid());
  scene.input->carPilot = true;
  scene.Steps(2);
  std::vector<engine::AudioSource*> loops;
  // These three run as loops even when quiet, so they must be playing before the pause for the
  // checks after it to mean anything.
  for (const char* name : {"EngineIdleSound", "EngineLoadSound", "TyreSquealSound"}) {
    engine::Transform* child = scene.car->transform().Find(name);
    ASSERT_NE(child, nullptr) << name;
    loops.push_back(child->gameObject().GetComponent<engine::AudioSource>());
    ASSERT_NE(loops.back(), nullptr) << name;
    EXPECT_TRUE(loops.back()->isPlaying()) << name;
  }
  auto* thump = scene.car->transform().Find("CollisionSound")->gameObject().GetComponent<engine::AudioSource>();
  ASSERT_NE(thump, nullptr);
  // Started by hand, since no collision happens here; it stands for a knock still sounding when
  // the game is paused.
  thump->Play();

  scene.scene.world.time().SetTimeScale(0.0f);
  // Steps with a time scale of 0 still update the sounds, and that update is what stops them.
  scene.Steps(3);
  for (const engine::AudioSource* loop : loops) EXPECT_FALSE(loop->isPlaying()) << loop->name();
  EXPECT_FALSE(thump->isPlaying()) << "a knock under way is cut by the pause";

  scene.scene.world.time().SetTimeScale(1.0f);
  scene.Steps(1);
  // Only the loops are expected back; the thump is a single sound that belongs to one impact.
  for (const engine::AudioSource* loop : loops) EXPECT_TRUE(loop->isPlaying()) << loop->name();
}

}  // namespace
}  // namespace vorn
