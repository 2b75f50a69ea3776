// Tweens: eased values at given times for the curves the game uses, completion order and chains,
// replacement of an overlapping tween, repeats, cancelling, and time scale.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// One row of the table: a point on a curve. The test advances in frames of 0.05 s, so t has to be
// a multiple of 0.05.
struct EasingCase {
  const char* name;
  float t;
  float expected;  ///< the curve's textbook value
};

class EasingValuesTest : public ::testing::TestWithParam<EasingCase> {};

// A value tween from 0 to 100 over 1 s, read after frames of 0.05 s up to time t.
TEST_P(EasingValuesTest, TweenedValueFollowsTheNamedCurve) {
  const EasingCase& c = GetParam();
  World world;
  // None of the expected values is negative, so -1 left in place shows that the update callback
  // never ran.
  float seen = -1.0f;
  TweenService::Of(world).Value(nullptr, 0.0f, 100.0f, 1.0f).SetEase(c.name).OnUpdate([&](float v) { seen = v; });
  // Rounding matters because a float quotient such as 0.35 / 0.05 may fall just below 7, and a
  // plain cast would then run 6 frames. For t = 0.25 this gives 5 frames.
  world.RunFrames(static_cast<int>(std::lround(c.t / 0.05f)), 0.05f);
  EXPECT_NEAR(seen, 100.0f * c.expected, 0.01f) << c.name << " at " << c.t;
}

// Worked value: at t = 0.5 this is 1 - 0.5^4 = 0.9375, so the tween reads 93.75.
float QuartOut(float t) { return 1.0f - std::pow(1.0f - t, 4.0f); }
float CubicInOut(float t) { return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f; }
// At t = 0.2 this is sqrt(1 - 0.64) = 0.6.
float CircOut(float t) { return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f)); }
// The curve swings around 1: t = 0.1 gives 1 + 0.5 * sin(30 degrees) = 1.25, and t = 0.3 gives 1 -
// 0.125 = 0.875. At t = 1 the formula leaves about 1.0005 rather than 1.
float ElasticOut(float t) { return std::pow(2.0f, -10.0f * t) * std::sin((t - 0.075f) * (2.0f * kPi) / 0.3f) + 1.0f; }

// The rows for t = 1 hold a literal 1.0. For the elastic curve the formula would expect about
// 100.05, which is outside the tolerance of 0.01 around the 100 the tween must reach.
INSTANTIATE_TEST_SUITE_P(
    CurvesTheGameUses, EasingValuesTest,
    ::testing::Values(EasingCase{"easeOutQuart", 0.25f, QuartOut(0.25f)}, EasingCase{"easeOutQuart", 0.5f, QuartOut(0.5f)},
                      EasingCase{"easeOutQuart", 1.0f, 1.0f}, EasingCase{"easeOutElastic", 0.1f, ElasticOut(0.1f)},
                      EasingCase{"easeOutElastic", 0.3f, ElasticOut(0.3f)}, EasingCase{"easeOutElastic", 1.0f, 1.0f},
                      EasingCase{"easeInOutCubic", 0.25f, CubicInOut(0.25f)},
                      EasingCase{"easeInOutCubic", 0.5f, 0.5f}, EasingCase{"easeInOutCubic", 0.75f, CubicInOut(0.75f)},
                      EasingCase{"easeOutCirc", 0.2f, CircOut(0.2f)}, EasingCase{"easeOutCirc", 0.6f, CircOut(0.6f)},
                      EasingCase{"linear", 0.35f, 0.35f}));

TEST(EasingTest, ElasticOutOvershootsAndEveryCurveEndsOnItsTarget) {
  // At t = 0.2 the elastic formula gives 1 + 0.25 * 0.5 = 1.125.
  EXPECT_GT(Ease(Easing::OutElastic, 0.2f), 1.0f);
  // The loop relies on Linear being the first enumerator and InOutElastic the last, with no gaps.
  // A curve added after InOutElastic is not covered until this bound changes.
  for (int e = static_cast<int>(Easing::Linear); e <= static_cast<int>(Easing::InOutElastic); ++e) {
    const auto easing = static_cast<Easing>(e);
    EXPECT_EQ(Ease(easing, 0.0f), 0.0f) << EasingName(easing);
    // The comparison is exact, so a curve whose formula only comes close to 1 at the end must
    // still return 1 itself.
    EXPECT_EQ(Ease(easing, 1.0f), 1.0f) << EasingName(easing);
    EXPECT_EQ(EasingFromName(EasingName(easing)), easing);
  }
}

TEST(EasingTest, UnknownEasingIsLinearWithAWarning) {
  // The capture has to exist before the tween is built, or a warning logged by SetEase would be
  // missed.
  LogCapture log(true);
  World world;
  float seen = 0.0f;
  TweenService::Of(world).Value(nullptr, 0.0f, 10.0f, 1.0f).SetEase("easeOutWobble").OnUpdate([&](float v) { seen = v; });
  world.RunFrames(5, 0.1f);
  EXPECT_NEAR(seen, 5.0f, 1e-4f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unknown easing \"easeOutWobble\"; the tween eases linearly."));
}

// Declaration order matters here: world must be constructed first, because the other two members
// are initialised from it.
class TweenTest : public ::testing::Test {
 protected:
  World world;
  TweenService& tweens = TweenService::Of(world);
  GameObject& place = world.CreateGameObject("PlaceText");
};

TEST_F(TweenTest, DelayedTweensCompleteInTimeOrderAndChainsKeepTheirTimeline) {
  // The finish screen's reward sequence: 3 s after 3.5 s, then two tweens of 2 s after 0.5 s.
  std::vector<std::string> order;
  std::vector<float> at;
  auto note = [&](const char* what) {
    order.push_back(what);
    at.push_back(world.time().time());
  };
  // The second pair of tweens is started inside the completion callback, so its timeline begins
  // when the first one ends: 3.5 + 3 = 6.5 s, then 0.5 + 2 more gives 9.0 s.
  tweens.Value(&place, 0.0f, 50000.0f, 3.0f).SetDelay(3.5f).SetEase("easeOutQuart").OnComplete([&] {
    note("reward up");
    tweens.Value(&place, 1000.0f, 51000.0f, 2.0f).SetDelay(0.5f).OnComplete([&] { note("account"); });
    tweens.Value(&place, 50000.0f, 0.0f, 2.0f).SetDelay(0.5f).OnComplete([&] { note("reward down"); });
  });
  tweens.Value(nullptr, 0.0f, 1.0f, 1.0f).OnComplete([&] { note("short"); });
  world.RunFrames(100, 0.1f);
  // "account" and "reward down" both end at 9.0 s, and the one started first completes first.
  EXPECT_EQ(order, (std::vector<std::string>{"short", "reward up", "account", "reward down"}));
  EXPECT_NEAR(at[1], 6.5f, 1e-4f);
  EXPECT_NEAR(at[2], 9.0f, 1e-4f);  // chained from 6.5 s exactly
  EXPECT_NEAR(at[3], 9.0f, 1e-4f);
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, LaterScaleTweenTakesOverButTheEarlierStillCompletesOnTime) {
  // The finish screen's place animation: two overlapping scale tweens on one object.
  float completedAt = -1.0f;
  // This tween runs from 0.5 s to 2.0 s. The next one takes over the scale at 0.8 s, but the
  // completion is still due at 2.0 s.
  tweens.ScaleLocal(place, {1.5f, 1.5f, 1.5f}, 1.5f).SetDelay(0.5f).SetEase("easeOutElastic").OnComplete([&] {
    completedAt = world.time().time();
  });
  tweens.ScaleLocal(place, {1.0f, 1.0f, 1.0f}, 2.0f).SetDelay(0.8f).SetEase("easeInOutCubic");
  tweens.MoveLocal(place, {0.0f, 200.0f, 0.0f}, 0.7f).SetDelay(1.2f).SetEase("easeInOutCubic");
  world.RunFrames(7, 0.1f);  // 0.7 s: only the elastic tween has started
  // The elastic tween is 0.2 s into its 1.5 s, where its curve is already near 1.37, so the scale
  // is about 1.69.
  EXPECT_GT(place.transform().localScale().x, 1.0f);
  world.RunFrames(30, 0.1f);  // 3.7 s: all done
  EXPECT_NEAR(completedAt, 2.0f, 1e-4f);
  // The later tween ends at 2.8 s and its target stands; the earlier one must not write 1.5 when
  // it completes.
  EXPECT_EQ(place.transform().localScale(), (Vector3{1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(place.transform().localPosition(), (Vector3{0.0f, 200.0f, 0.0f}));
}

TEST_F(TweenTest, PositionTweenStartsFromWhereTheObjectIsWhenItsDelayEnds) {
  tweens.MoveLocal(place, {100.0f, 0.0f, 0.0f}, 1.0f).SetDelay(1.0f);
  // Moved after the tween was created but before its delay ends. Starting from 50, halfway to 100
  // is 75; a start captured at creation would give 50 instead.
  place.transform().SetLocalPosition({50.0f, 0.0f, 0.0f});
  world.RunFrames(15, 0.1f);  // 0.5 s into the tween
  EXPECT_NEAR(place.transform().localPosition().x, 75.0f, 1e-3f);
}

TEST_F(TweenTest, RepeatingRotationSpinsForEverWithoutCompleting) {
  bool completed = false;
  tweens.RotateLocal(place, {0.0f, 1.0f, 0.0f}, 360.0f, 2.0f).SetRepeat(-1).OnComplete([&] { completed = true; });
  world.RunFrames(25, 0.1f);  // 2.5 s: one turn and a quarter
  // In 2.5 s at 360 degrees per 2 s the object turns 450 degrees, which reads as 90.
  EXPECT_NEAR(place.transform().localEulerAngles().y, 90.0f, 0.05f);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(tweens.IsTweening(place));
}

TEST_F(TweenTest, CancelAllDropsAnObjectsTweensWithoutCompletions) {
  int completions = 0;
  tweens.MoveLocal(place, {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completions; });
  tweens.Value(&place, 0.0f, 1.0f, 1.0f).OnComplete([&] { ++completions; });
  // This tween belongs to no object, so CancelAll(place) leaves it alone and it completes at 0.5
  // s.
  const TweenId free = tweens.Value(nullptr, 0.0f, 1.0f, 0.5f).OnComplete([&] { ++completions; }).id();
  world.Tick(0.1f);
  tweens.CancelAll(place);
  EXPECT_FALSE(tweens.IsTweening(place));
  world.RunFrames(20, 0.1f);
  EXPECT_EQ(completions, 1);  // only the free tween
  tweens.Cancel(free);        // unknown by now: ignored
}

TEST_F(TweenTest, TweensOfADestroyedObjectAreDropped) {
  bool completed = false;
  tweens.Value(&place, 0.0f, 1.0f, 1.0f).OnComplete([&] { completed = true; });
  // One tick puts the tween under way, so the destruction interrupts a running tween and not one
  // that has yet to start.
  world.Tick(0.1f);
  world.Destroy(place);
  world.RunFrames(20, 0.1f);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, GroupAlphaRunsOnGameTimeAndPausesAtTimeScaleZero) {
  auto* group = place.AddComponent<CanvasGroup>();
  group->alpha = 1.0f;
  tweens.Alpha(*group, 0.0f, 1.0f);
  world.RunFrames(5, 0.1f);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  world.time().SetTimeScale(0.0f);
  world.RunFrames(5, 0.1f);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  // Half a second of tween time is left. Three frames at double speed add 0.6 s, which passes the
  // end, so alpha must stop exactly at 0.
  world.time().SetTimeScale(2.0f);
  world.RunFrames(3, 0.1f);
  EXPECT_EQ(group->alpha, 0.0f);
}

TEST_F(TweenTest, LongTweensDoNotWrap) {
  // Longer than 65.5 s, the most a 16-bit millisecond count could hold.
  float seen = 0.0f;
  tweens.Value(nullptr, 0.0f, 100.0f, 100.0f).OnUpdate([&](float v) { seen = v; });
  // 800 frames of 0.1 s make 80 s, hence 80 of 100. A count that wrapped at 65536 ms would see
  // 14464 ms and give about 14.5.
  world.RunFrames(800, 0.1f);
  EXPECT_NEAR(seen, 80.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
