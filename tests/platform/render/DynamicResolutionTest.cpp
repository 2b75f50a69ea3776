// The render-scale controller on made-up frame times (no clock, no window): when it steps down and
// by how much, that it steps up only with room to spare and so does not swing to and fro, that a
// single slow frame moves nothing, the range's clamps, the off switch and a fixed scale; and the
// render-scale range (and soft-shadow lookups) each quality level gives.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/DynamicResolution.h"
#include "platform/render/QualitySettings.h"

namespace engine {
namespace {

constexpr float kMs = 0.001f;

/// Frame durations for a run: `frames` frames, each lasting what `duration(frame, scale)` says (s).
struct Phase {
  int frames;
  std::function<float(int frame, float scale)> duration;
};

Phase Steady(int frames, float milliseconds) {
  return {frames, [milliseconds](int, float) { return milliseconds * kMs; }};
}

/// A machine whose frame costs `fixedMs` plus `fullSizeMs` times the share of the pixels drawn.
Phase Machine(int frames, float fixedMs, float fullSizeMs) {
  return {frames, [=](int, float scale) { return (fixedMs + fullSizeMs * scale * scale) * kMs; }};
}

struct Outcome {
  float finalScale;
  int changes;
  int changesInLastHalf;  ///< of the last phase
};

Outcome Play(DynamicResolution& controller, const std::vector<Phase>& phases) {
  int frame = 0;
  int changesAtHalf = 0;
  for (size_t p = 0; p < phases.size(); ++p) {
    const Phase& phase = phases[p];
    for (int i = 0; i < phase.frames; ++i, ++frame) {
      if (p + 1 == phases.size() && i == phase.frames / 2) changesAtHalf = controller.changes();
      controller.AddFrameTime(phase.duration(frame, controller.scale()));
    }
  }
  return {controller.scale(), controller.changes(), controller.changes() - changesAtHalf};
}

TEST(DynamicResolutionTest, FrameTimesStepTheScaleWithinItsRange) {
  struct Case {
    const char* what;
    float minScale;
    std::vector<Phase> phases;
    float scale;
    int changes;
  };
  // Defaults: target 33.3 ms, steps of 0.1, decisions on the median of 20 frames, at most two
  // steps down at once, a step up needs the larger scale expected under 30 ms.
  const Case cases[] = {
      {"under budget stays at full size", 0.6f, {Steady(200, 20)}, 1.0f, 0},
      {"fewer frames than a window decide nothing", 0.6f, {Steady(19, 80)}, 1.0f, 0},
      {"a little over budget: one step", 0.6f, {Steady(20, 38)}, 0.9f, 1},
      {"less than 5 % over the target: no step", 0.6f, {Steady(100, 34)}, 1.0f, 0},
      {"far over budget: two steps at once, not more", 0.6f, {Steady(20, 80)}, 0.8f, 1},
      {"still over at the new scale: steps on", 0.6f, {Steady(40, 80)}, 0.6f, 2},
      {"held at the level's smallest scale", 0.6f, {Steady(400, 200)}, 0.6f, 2},
      {"a lower smallest scale goes lower", 0.5f, {Steady(400, 200)}, 0.5f, 3},
      {"a range not in whole steps ends on its bottom", 0.55f, {Steady(400, 200)}, 0.55f, 3},
      {"one stall in a window moves nothing",
       0.6f,
       {Steady(19, 20), Steady(1, 2000), Steady(19, 20), Steady(1, 2000)},
       1.0f,
       0},
      {"after a step down it waits 60 frames before going up",
       0.6f,
       {Steady(40, 80), Steady(59, 15)},
       0.6f,
       2},
      {"the load gone: back up one step at a time",
       0.6f,
       {Steady(40, 80), Steady(60, 15)},
       0.7f,
       3},
      {"the load gone for long: back at full size",
       0.6f,
       {Steady(40, 80), Steady(400, 15)},
       1.0f,
       6},
      {"under target but no room for the next step: stays", 0.6f, {Steady(20, 38), Steady(300, 30)}, 0.9f, 1},
      {"a machine that just misses at full size settles one step down", 0.5f, {Machine(600, 8, 28)}, 0.9f, 1},
      {"a slow machine settles lower and stays", 0.5f, {Machine(600, 12, 60)}, 0.6f, 2},
  };
  for (const Case& c : cases) {
    DynamicResolution controller;
    controller.SetRange(c.minScale, 1.0f);
    const Outcome run = Play(controller, c.phases);
    EXPECT_NEAR(run.finalScale, c.scale, 1e-4f) << c.what;
    EXPECT_EQ(run.changes, c.changes) << c.what;
  }
}

// On machines of many speeds, once settled the scale stays put: a step up is never undone by a
// step down on the same load.
TEST(DynamicResolutionTest, SettledScaleDoesNotSwingOnAnySteadyLoad) {
  for (float fixedMs = 2.0f; fixedMs <= 30.0f; fixedMs += 2.0f) {
    for (float fullSizeMs = 5.0f; fullSizeMs <= 120.0f; fullSizeMs += 5.0f) {
      DynamicResolution controller;
      controller.SetRange(0.5f, 1.0f);
      const Outcome run = Play(controller, {Machine(200, 20, 200), Machine(2000, fixedMs, fullSizeMs)});
      EXPECT_EQ(run.changesInLastHalf, 0) << "fixed " << fixedMs << " ms, full size " << fullSizeMs << " ms";
      const float frameMs = fixedMs + fullSizeMs * run.finalScale * run.finalScale;
      // Over the target only where even the smallest scale is too slow.
      if (run.finalScale > 0.5f + 1e-4f) {
        EXPECT_LE(frameMs, 33.34f * 1.05f) << "fixed " << fixedMs << ", full size " << fullSizeMs;
      }
    }
  }
}

TEST(DynamicResolutionTest, OffSwitchFixedScaleAndRangeChanges) {
  DynamicResolution controller;
  controller.SetRange(0.6f, 1.0f);
  Play(controller, {Steady(40, 80)});
  ASSERT_NEAR(controller.scale(), 0.6f, 1e-4f);

  // A narrower range brings the scale inside it at once.
  controller.SetRange(0.8f, 1.0f);
  EXPECT_NEAR(controller.scale(), 0.8f, 1e-4f);
  // A bottom above the top is taken as the top; ends outside 0.25..1 are clamped.
  controller.SetRange(0.9f, 0.7f);
  EXPECT_NEAR(controller.scale(), 0.7f, 1e-4f);
  controller.SetRange(0.0f, 3.0f);
  EXPECT_NEAR(controller.minScale(), DynamicResolution::kSmallestScale, 1e-6f);
  EXPECT_NEAR(controller.maxScale(), 1.0f, 1e-6f);
  EXPECT_NEAR(controller.scale(), 0.7f, 1e-4f);  // inside the new range: kept

  // Off: full size, and frame times change nothing until it is on again, starting at full size.
  controller.SetEnabled(false);
  EXPECT_NEAR(controller.scale(), 1.0f, 1e-6f);
  const int changes = controller.changes();
  Play(controller, {Steady(100, 200)});
  EXPECT_NEAR(controller.scale(), 1.0f, 1e-6f);
  EXPECT_EQ(controller.changes(), changes);
  controller.SetEnabled(true);
  EXPECT_NEAR(controller.scale(), 1.0f, 1e-6f);

  // A fixed scale holds whatever the frame times and the range say, clamped to 0.25..1.
  controller.SetFixedScale(0.5f);
  Play(controller, {Steady(100, 200)});
  controller.SetRange(0.8f, 1.0f);
  EXPECT_NEAR(controller.scale(), 0.5f, 1e-6f);
  controller.SetFixedScale(0.1f);
  EXPECT_NEAR(controller.scale(), DynamicResolution::kSmallestScale, 1e-6f);
  controller.ClearFixedScale();
  EXPECT_NEAR(controller.scale(), 1.0f, 1e-6f);
  // Nonsense durations are ignored.
  Play(controller, {Steady(100, 0), Steady(100, -5)});
  EXPECT_EQ(controller.medianFrameSeconds(), 0.0f);
}

// The floor (where the renderer takes its next quality step) is only the controller's own bottom
// of a range below full size: not a fixed scale, not the off switch, not one step above it.
TEST(DynamicResolutionTest, AtFloorOnlyWhileTheControllerHoldsTheBottomOfItsRange) {
  struct Case {
    const char* what;
    float minScale;
    std::vector<Phase> phases;
    bool off;
    float fixedScale;  ///< 0: none
    bool atFloor;
  };
  const Case cases[] = {
      {"full size, no load", 0.5f, {Steady(200, 20)}, false, 0.0f, false},
      {"one step down", 0.5f, {Steady(20, 38)}, false, 0.0f, false},
      {"held at the bottom", 0.5f, {Steady(400, 200)}, false, 0.0f, true},
      {"a range that ends at full size has no floor", 1.0f, {Steady(400, 200)}, false, 0.0f, false},
      {"off: full size", 0.5f, {Steady(400, 200)}, true, 0.0f, false},
      {"a fixed scale at the bottom is not the controller's", 0.5f, {Steady(400, 200)}, false, 0.5f, false},
      {"the load gone: back up, off the floor", 0.5f, {Steady(400, 200), Steady(70, 15)}, false, 0.0f, false},
  };
  for (const Case& c : cases) {
    DynamicResolution controller;
    controller.SetRange(c.minScale, 1.0f);
    Play(controller, c.phases);
    if (c.off) controller.SetEnabled(false);
    if (c.fixedScale > 0.0f) controller.SetFixedScale(c.fixedScale);
    EXPECT_EQ(controller.atFloor(), c.atFloor) << c.what << " (scale " << controller.scale() << ")";
  }
}

TEST(DynamicResolutionTest, QualityLevelsGiveTheirRenderScaleRangeAndKeepTheSwitch) {
  struct Case {
    int level;
    float minScale;
    int softShadowLookups;
  };
  for (const Case& c : {Case{0, 0.5f, 1}, Case{1, 0.5f, 1}, Case{2, 0.5f, 1}, Case{3, 0.5f, 1}, Case{4, 1.0f, 2},
                        Case{5, 1.0f, 2}}) {
    QualitySettings::SetQualityLevel(c.level);
    EXPECT_NEAR(QualitySettings::minRenderScale(), c.minScale, 1e-6f) << "level " << c.level;
    EXPECT_EQ(QualitySettings::softShadowLookups(), c.softShadowLookups) << "level " << c.level;
  }
  // A player may allow a lower scale at the top levels; the value is clamped to 0.25..1.
  QualitySettings::SetMinRenderScale(0.7f);
  EXPECT_NEAR(QualitySettings::minRenderScale(), 0.7f, 1e-6f);
  QualitySettings::SetMinRenderScale(0.0f);
  EXPECT_NEAR(QualitySettings::minRenderScale(), 0.25f, 1e-6f);
  // The switch is a preference of its own: choosing a level leaves it alone.
  EXPECT_TRUE(QualitySettings::dynamicResolution());
  QualitySettings::SetDynamicResolution(false);
  QualitySettings::SetQualityLevel(3);
  EXPECT_FALSE(QualitySettings::dynamicResolution());
  QualitySettings::SetDynamicResolution(true);
}

}  // namespace
}  // namespace engine
