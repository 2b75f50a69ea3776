// Time text, point rotation, renderer boxes and the swept-volume display.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/core/Log.h"
#include "platform/math/MathPrinters.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/World.h"
#include "race/common/Extensions.h"

namespace vorn {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Checks the shared helpers that turn seconds into clock text, rotate a point about a pivot, box
// in the renderers below a list of transforms, and show a swept volume as a stretched cube. The
// time cases come from a table, while the box and volume tests build objects in a world of their
// own. The volume tests pass one handle through repeated calls, because the handle decides whether
// a cube is created or reused.
struct TimeCase {
  float seconds;
  const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TimeCase. A failing case then prints as "65.25 s" instead of raw bytes.
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.seconds << " s"; }

class TimeFormatTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeFormatTest, Text) { EXPECT_EQ(Extensions::TimeFormat(GetParam().seconds), GetParam().text); }

// Below one hour the fields are minutes, seconds and hundredths. Above it they are the extra
// field, hours, minutes, seconds and hundredths, so 3725.5 s is 1 h, 2 min, 5 s and 50 hundredths.
// Hours neither wrap at 24 nor stop at two digits: the last case is 360061 s, or 100 h, 1 min and
// 1 s.
INSTANTIATE_TEST_SUITE_P(
    Clock, TimeFormatTest,
    ::testing::Values(TimeCase{3725.5f, "00:01:02:05:50"},  // from one hour on, a leading "00" field
                      TimeCase{65.25f, "01:05:25"},
                      TimeCase{0.0f, "00:00:00"},
                      TimeCase{59.999f, "00:59:99"},        // hundredths are cut, never rounded up
                      TimeCase{3600.0f, "00:01:00:00:00"},
                      TimeCase{3599.99f, "59:59:98"},       // 3599.99f is 3599.98999...
                      TimeCase{1.15f, "00:01:14"},          // 1.15f is 1.1499999...
                      TimeCase{0.29f, "00:00:29"},          // single precision: (0.29f * 100) is 29, in double 28.99..
                      TimeCase{36000.0f * 10.0f + 61.0f, "00:100:01:01:00"}));

TEST(ExtensionsTest, RotateAroundPointTurnsAboutThePivot) {
  // The offset from the pivot is (0, 0, 1). The turn makes it (1, 0, 0), and adding the pivot back
  // gives (2, 0, 0).
  const Vector3 turned =
      Extensions::RotateAroundPoint({1, 0, 1}, {1, 0, 0}, Quaternion::Euler(0, 90, 0));  // +z turns to +x
  EXPECT_TRUE(Vector3::ApproxEqual(turned, {2, 0, 0}, 1e-5f)) << ::testing::PrintToString(turned);
  // A point on the pivot has no offset, so no rotation can move it.
  EXPECT_TRUE(Vector3::ApproxEqual(Extensions::RotateAroundPoint({3, 4, 5}, {3, 4, 5}, Quaternion::Euler(10, 20, 30)),
                                   {3, 4, 5}, 1e-5f));
}

class RenderersBoundTest : public ::testing::Test {
 protected:
  // Makes a unit cube, reaching 0.5 to each side of its centre. The parent is set before the
  // position, so the position counts from the parent, or from the world's origin when there is
  // none.
  engine::GameObject& Cube(Vector3 position, engine::Transform* parent = nullptr) {
    engine::GameObject& cube = engine::Primitives::CreatePrimitive(world, engine::PrimitiveType::Cube);
    cube.transform().SetParent(parent, false);
    cube.transform().SetLocalPosition(position);
    return cube;
  }
  engine::World world;
};

TEST_F(RenderersBoundTest, GrowsFromTheFirstEntryOverEveryRendererBelowEachEntry) {
  // The first entry has no renderer of its own: its position still anchors the box.
  engine::GameObject& anchor = world.CreateGameObject("anchor");
  anchor.transform().SetPosition({-10, 0, 0});
  engine::GameObject& car = world.CreateGameObject("car");
  Cube({0, 0, 5}, &car.transform());
  engine::GameObject& wheel = Cube({0, 3, 0}, &car.transform());
  wheel.GetComponent<engine::Renderer>()->SetEnabled(false);  // disabled renderers still count
  engine::GameObject& hidden = Cube({50, 0, 0}, &car.transform());
  hidden.SetActive(false);  // inactive objects do not

  // The low x of -10 comes from the anchor alone. The two counted cubes reach 0.5 past their
  // centres, up to y 3.5 and z 5.5, while the inactive one would have pushed the high x to 50.5.
  const engine::Bounds box = Extensions::GetTransformsRenderersBound({&anchor.transform(), &car.transform()});
  EXPECT_TRUE(Vector3::ApproxEqual(box.Min(), {-10, -0.5f, -0.5f}, 1e-5f)) << ::testing::PrintToString(box.Min());
  EXPECT_TRUE(Vector3::ApproxEqual(box.Max(), {0.5f, 3.5f, 5.5f}, 1e-5f)) << ::testing::PrintToString(box.Max());
}

TEST_F(RenderersBoundTest, EmptyListGivesTheDefaultBoxAndMissingEntriesAreSkipped) {
  EXPECT_EQ(Extensions::GetTransformsRenderersBound({}), engine::Bounds{});

  engine::GameObject& cube = Cube({4, 0, 0});
  engine::LogCapture capture(true);
  // The missing entry comes first on purpose: the box has to start at the cube, since one that
  // started at the origin would be wider than 1.
  const engine::Bounds box = Extensions::GetTransformsRenderersBound({nullptr, &cube.transform()});
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                               "GetTransformsRenderersBound: entry 0 is missing and was skipped."));
  EXPECT_TRUE(Vector3::ApproxEqual(box.center, {4, 0, 0}, 1e-5f));
  EXPECT_TRUE(Vector3::ApproxEqual(box.Size(), {1, 1, 1}, 1e-5f));
}

class RenderVolumeTest : public ::testing::Test {
 protected:
  // The factory is static and outlives the test, while the lambda set below captures a local by
  // reference. Resetting it keeps later cubes from calling into a dead stack frame.
  void TearDown() override { engine::Primitives::SetColliderFactory({}); }
  engine::World world;
};

TEST_F(RenderVolumeTest, CreatesACubeWithoutColliderAndFitsItToTheSweep) {
  bool colliderAsked = false;
  engine::Primitives::SetColliderFactory([&](engine::GameObject&, engine::PrimitiveType) { colliderAsked = true; });

  engine::Handle<engine::GameObject> shape;
  const Vector3 p1{0, 1, 0};
  const Vector3 p2{0, 3, 0};
  // The direction has length 4, but only its heading counts. The cube is 2 * 0.5 = 1 wide, 1 plus
  // the 2 between the points high, and 1 plus the distance 6 long.
  Extensions::RenderVolume(world, shape, p1, p2, 0.5f, {0, 0, 4}, 6.0f);

  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->name(), "Cube");
  EXPECT_FALSE(colliderAsked);
  EXPECT_EQ(shape->AllComponents().size(), 3u);  // Transform, MeshFilter, MeshRenderer
  EXPECT_TRUE(shape->GetComponent<engine::MeshRenderer>()->enabled());
  // This reference is read again after the second call, which works only because that call keeps
  // the same object.
  const engine::Transform& t = shape->transform();
  EXPECT_TRUE(Vector3::ApproxEqual(t.localScale(), {1, 1 + 2, 1 + 6}, 1e-5f))
      << ::testing::PrintToString(t.localScale());
  // (p1 + p2 + unit dir * distance) / 2
  EXPECT_TRUE(Vector3::ApproxEqual(t.position(), {0, 2, 3}, 1e-5f)) << ::testing::PrintToString(t.position());
  EXPECT_TRUE(Vector3::ApproxEqual(t.forward(), {0, 0, 1}, 1e-5f));
  EXPECT_TRUE(Vector3::ApproxEqual(t.up(), {0, 1, 0}, 1e-5f));

  // A second call reuses the shape and follows a turned sweep.
  const engine::GameObject* first = shape.Get();
  // The size is 2 * 1 across, 2 + 2 along the line between the points and 2 + 2 along the sweep.
  // The centre is ((0, 0, 2) + (2, 0, 0)) / 2 = (1, 0, 1), and up follows the points, here +z.
  Extensions::RenderVolume(world, shape, {0, 0, 0}, {0, 0, 2}, 1.0f, {3, 0, 0}, 2.0f);
  EXPECT_EQ(shape.Get(), first);
  EXPECT_TRUE(Vector3::ApproxEqual(t.localScale(), {2, 4, 4}, 1e-5f));
  EXPECT_TRUE(Vector3::ApproxEqual(t.position(), {1, 0, 1}, 1e-5f)) << ::testing::PrintToString(t.position());
  EXPECT_TRUE(Vector3::ApproxEqual(t.forward(), {1, 0, 0}, 1e-5f)) << ::testing::PrintToString(t.forward());
  EXPECT_TRUE(Vector3::ApproxEqual(t.up(), {0, 0, 1}, 1e-5f)) << ::testing::PrintToString(t.up());
}

TEST_F(RenderVolumeTest, TinyDirectionDoesNotMoveTheVolumeForward) {
  engine::Handle<engine::GameObject> shape;
  // A direction this short counts as zero, so the centre stays midway between the points. The
  // length still includes the distance: 0.5 + 10 = 10.5.
  Extensions::RenderVolume(world, shape, {2, 0, 0}, {4, 0, 0}, 0.25f, {0, 0, 0.000009f}, 10.0f);
  ASSERT_TRUE(shape);
  EXPECT_TRUE(Vector3::ApproxEqual(shape->transform().position(), {3, 0, 0}, 1e-5f))
      << ::testing::PrintToString(shape->transform().position());
  EXPECT_TRUE(Vector3::ApproxEqual(shape->transform().localScale(), {0.5f, 2.5f, 10.5f}, 1e-5f));

  // Just long enough to be normalised, so the centre moves by half the distance, 5, along z.
  Extensions::RenderVolume(world, shape, {2, 0, 0}, {4, 0, 0}, 0.25f, {0, 0, 0.00002f}, 10.0f);
  EXPECT_TRUE(Vector3::ApproxEqual(shape->transform().position(), {3, 0, 5}, 1e-4f))
      << ::testing::PrintToString(shape->transform().position());
}

TEST_F(RenderVolumeTest, HideVolumeDisablesTheRendererAndRenderVolumeShowsItAgain) {
  engine::Handle<engine::GameObject> shape;
  // Hiding an empty handle is allowed and must not create a cube.
  Extensions::HideVolume(shape);  // nothing to hide yet
  EXPECT_FALSE(shape);

  Extensions::RenderVolume(world, shape, {0, 0, 0}, {0, 1, 0}, 1.0f, {0, 0, 1}, 1.0f);
  auto* renderer = shape->GetComponent<engine::Renderer>();
  Extensions::HideVolume(shape);
  EXPECT_FALSE(renderer->enabled());
  EXPECT_TRUE(shape);  // hidden, not destroyed
  Extensions::RenderVolume(world, shape, {0, 0, 0}, {0, 1, 0}, 1.0f, {0, 0, 1}, 1.0f);
  EXPECT_TRUE(renderer->enabled());

  // A destroyed shape is missing again: the next call makes a new cube.
  const engine::Handle<engine::GameObject> old = shape;
  world.DestroyImmediate(*shape);
  EXPECT_FALSE(shape);
  Extensions::RenderVolume(world, shape, {0, 0, 0}, {0, 1, 0}, 1.0f, {0, 0, 1}, 1.0f);
  ASSERT_TRUE(shape);
  // Ids are compared rather than addresses, because the new cube could be placed where the old one
  // was.
  EXPECT_FALSE(shape.Id() == old.Id());
  EXPECT_TRUE(shape->GetComponent<engine::Renderer>()->enabled());
}

}  // namespace
}  // namespace vorn
