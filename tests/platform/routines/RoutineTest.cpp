// Timed routines on game time and real time, under time scales 0 and 2, and
// their death with their component.

#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/World.h"

namespace engine {
namespace {

// Holds the routines under test. They are member coroutines that write to this component's fields
// after each resume, so they must not run once the component is gone.
class Waiter : public Component {
 public:
  std::vector<float> wokeAt;  ///< game time of each wake-up
  // Counts passes of EveryFrame, including the one made before its first wait.
  int ticks = 0;

  // Each wait starts when the previous one has ended, so the wake-ups lie one interval apart. The
  // time is read after the resume and is therefore that of the waking frame.
  Routine WaitGame(float seconds, int times) {
    for (int i = 0; i < times; ++i) {
      co_await WaitForSeconds{seconds};
      wokeAt.push_back(world().time().time());
    }
  }
  Routine WaitReal(float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    // Goes into the same list as the game-time wake-ups, but is read from the unscaled clock.
    wokeAt.push_back(world().time().unscaledTime());
  }
  Routine EveryFrame() {
    // Never finishes by itself; it ends only when stopped or when its component is disabled by its
    // object or destroyed.
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
};

struct RoutineCase {
  float timeScale;
  int frames;
  size_t expectedWakes;
};

class GameTimeRoutines : public ::testing::TestWithParam<RoutineCase> {};

// Frames last 0.02 s before scaling. At scale 2 each adds 0.04 s of game time, so 24 frames reach
// 0.96 s and wake nothing, while 25 reach 1.0 s and wake once.
TEST_P(GameTimeRoutines, WakeAfterScaledSeconds) {
  World world;
  world.time().SetTimeScale(GetParam().timeScale);
  auto* waiter = world.CreateGameObject("w").AddComponent<Waiter>();
  waiter->StartRoutine(waiter->WaitGame(1.0f, 3));
  world.RunFrames(GetParam().frames, 0.02f);
  EXPECT_EQ(waiter->wokeAt.size(), GetParam().expectedWakes);
}

// The 49/50 and 24/25 pairs sit on either side of the one-second mark. 150 frames must give three
// wake-ups, so no wait may slip by a frame through rounding. At scale 0 game time stands still and
// no number of frames is enough.
INSTANTIATE_TEST_SUITE_P(TimeScales, GameTimeRoutines,
                         ::testing::Values(RoutineCase{1.0f, 49, 0}, RoutineCase{1.0f, 50, 1},
                                           RoutineCase{1.0f, 150, 3}, RoutineCase{2.0f, 25, 1},
                                           RoutineCase{2.0f, 24, 0}, RoutineCase{0.0f, 1000, 0}));

TEST(RoutineTest, WakesExactlyOnTheFrameTheWaitEnds) {
  World world;
  auto* waiter = world.CreateGameObject("w").AddComponent<Waiter>();
  waiter->StartRoutine(waiter->WaitGame(1.0f, 2));
  world.RunFrames(100, 0.02f);
  ASSERT_EQ(waiter->wokeAt.size(), 2u);
  EXPECT_FLOAT_EQ(waiter->wokeAt[0], 1.0f);
  EXPECT_FLOAT_EQ(waiter->wokeAt[1], 2.0f);
}

// 25 frames of 0.02 s make 0.5 s of real time although game time stays at 0.
TEST(RoutineTest, RealTimeWaitIgnoresTimeScaleZero) {
  World world;
  world.time().SetTimeScale(0.0f);
  auto* waiter = world.CreateGameObject("w").AddComponent<Waiter>();
  waiter->StartRoutine(waiter->WaitReal(0.5f));
  world.RunFrames(25, 0.02f);
  ASSERT_EQ(waiter->wokeAt.size(), 1u);
  EXPECT_FLOAT_EQ(waiter->wokeAt[0], 0.5f);
}

TEST(RoutineTest, StartRunsAtOnceUpToFirstWaitThenOncePerFrame) {
  World world;
  auto* waiter = world.CreateGameObject("w").AddComponent<Waiter>();
  waiter->StartRoutine(waiter->EveryFrame());
  // The body has already run up to its first co_await inside StartRoutine; three frames then bring
  // the count to 4.
  EXPECT_EQ(waiter->ticks, 1);
  world.RunFrames(3, 0.02f);
  EXPECT_EQ(waiter->ticks, 4);
}

TEST(RoutineTest, StopAndDeathWithComponentOrInactiveObject) {
  World world;
  GameObject& object = world.CreateGameObject("w");
  auto* waiter = object.AddComponent<Waiter>();
  const RoutineId id = waiter->StartRoutine(waiter->EveryFrame());
  world.Tick(0.02f);
  waiter->StopRoutine(id);
  world.RunFrames(3, 0.02f);
  // One pass at the start and one in the tick; the three frames after the stop add none.
  EXPECT_EQ(waiter->ticks, 2);

  waiter->StartRoutine(waiter->EveryFrame());
  // Deactivating the object ends the routine rather than pausing it: after reactivation the count
  // is 1 with the newly started routine, not 2.
  object.SetActive(false);
  EXPECT_EQ(world.routines().Count(), 0);
  object.SetActive(true);

  waiter->StartRoutine(waiter->EveryFrame());
  EXPECT_EQ(world.routines().Count(), 1);
  world.DestroyImmediate(*waiter);
  EXPECT_EQ(world.routines().Count(), 0);
  world.RunFrames(3, 0.02f);  // nothing touches the destroyed component
}

// The delay of 0.1 s is five frames of 0.02 s: nothing after four (0.08 s), one call on the fifth,
// and no repeat in the ten that follow.
TEST(RoutineTest, InvokeCallsAfterDelay) {
  World world;
  auto* waiter = world.CreateGameObject("w").AddComponent<Waiter>();
  int calls = 0;
  waiter->Invoke([&] { ++calls; }, 0.1f);
  world.RunFrames(4, 0.02f);
  EXPECT_EQ(calls, 0);
  world.Tick(0.02f);
  EXPECT_EQ(calls, 1);
  world.RunFrames(10, 0.02f);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
