// Fixed steps come from an accumulator of scaled time; the table pins the
// number of steps for frame deltas and time scales.

#include <gtest/gtest.h>

#include "platform/scene/World.h"

namespace engine {
namespace {

class StepCounter : public Component {
 public:
  int fixedSteps = 0;
  int frames = 0;
  float lastFrameDelta = -1.0f;
  float lastFixedDelta = -1.0f;
  void OnFixedStep() override {
    ++fixedSteps;
    lastFixedDelta = world().time().deltaTime();
  }
  void OnFrame() override {
    ++frames;
    lastFrameDelta = world().time().deltaTime();
  }
};

struct StepCase {
  float frameDelta;
  float timeScale;
  int frames;
  int expectedSteps;
};

class FixedStepTable : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepTable, StepsMatchAccumulatedScaledTime) {
  const StepCase& c = GetParam();
  World world;
  world.time().SetTimeScale(c.timeScale);
  auto* counter = world.CreateGameObject("counter").AddComponent<StepCounter>();
  world.RunFrames(c.frames, c.frameDelta);
  EXPECT_EQ(counter->fixedSteps, c.expectedSteps);
  EXPECT_EQ(counter->frames, c.frames);
}

INSTANTIATE_TEST_SUITE_P(Deltas, FixedStepTable,
                         ::testing::Values(StepCase{0.02f, 1.0f, 50, 50},     // one step a frame
                                           StepCase{0.01f, 1.0f, 100, 50},    // one step every other frame
                                           StepCase{1.0f / 60, 1.0f, 60, 50},  // 60 fps: 50 steps a second
                                           StepCase{0.05f, 1.0f, 10, 25},     // 2.5 steps a frame on average
                                           StepCase{0.02f, 2.0f, 50, 100},    // double speed
                                           StepCase{0.02f, 0.5f, 50, 25},     // half speed
                                           StepCase{0.02f, 0.0f, 50, 0},      // paused
                                           StepCase{1.0f, 1.0f, 1, 16},       // capped at 1/3 s a frame
                                           StepCase{0.0f, 1.0f, 10, 0}));

TEST(FixedStepTest, TimeScaleZeroGivesFramesZeroDeltaAndFixedStepsReadFixedDelta) {
  World world;
  auto* counter = world.CreateGameObject("counter").AddComponent<StepCounter>();
  world.Tick(0.02f);
  EXPECT_FLOAT_EQ(counter->lastFixedDelta, 0.02f);
  EXPECT_FLOAT_EQ(counter->lastFrameDelta, 0.02f);
  world.time().SetTimeScale(0.0f);
  world.Tick(0.02f);
  EXPECT_EQ(counter->fixedSteps, 1);
  EXPECT_EQ(counter->lastFrameDelta, 0.0f);
  EXPECT_FLOAT_EQ(world.time().unscaledTime(), 0.04f);
  EXPECT_FLOAT_EQ(world.time().time(), 0.02f);
}

TEST(FixedStepTest, FixedTimeNeverRunsAheadOfGameTime) {
  World world;
  for (int i = 0; i < 37; ++i) {
    world.Tick(0.013f);
    EXPECT_LE(world.time().fixedTime(), world.time().time());
    EXPECT_GT(world.time().fixedTime() + world.time().fixedDeltaTime(), world.time().time());
  }
  EXPECT_EQ(world.time().frameCount(), 37u);
}

}  // namespace
}  // namespace engine
