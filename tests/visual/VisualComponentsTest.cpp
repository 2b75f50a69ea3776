// The small scene components: minimap outline, scrolling textures, icon alignment and the
// path-point tool.

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/window/Screen.h"
#include "platform/ui/Text.h"
#include "visual/AdjustText.h"
#include "visual/Animationtexture.h"
#include "visual/ArrowURP.h"
#include "visual/MiniMap.h"
#include "visual/RMB_LINE.h"

namespace vorn {
namespace {

using engine::Vector2;
using engine::Vector3;

// The outline takes x and z from each child in order, replaces y with 4, and repeats the first
// point at the end, so three children give four positions.
TEST(MiniMapTest, OutlineClosesThroughTheChildrenAtHeightFourAndIsThirtyWide) {
  engine::World world;
  engine::GameObject& map = world.CreateGameObject("MiniMap");
  auto* line = map.AddComponent<engine::LineRenderer>();
  map.AddComponent<MiniMap>();
  // The heights differ and none of them is 4, so an outline that copied y would fail.
  const Vector3 points[] = {{10.0f, -3.0f, 5.0f}, {-20.0f, 7.0f, 40.0f}, {0.0f, 0.0f, -15.0f}};
  for (const Vector3& at : points) {
    engine::GameObject& point = world.CreateGameObject("Point");
    point.transform().SetParent(&map.transform());
    point.transform().SetPosition(at);
  }
  world.Tick(0.02f);
  // Ends the test on a wrong count, because the lines below read positions 0 to 3.
  ASSERT_EQ(line->positionCount(), 4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(line->GetPosition(i), (Vector3{points[i].x, 4.0f, points[i].z})) << i;
  }
  EXPECT_EQ(line->GetPosition(3), line->GetPosition(0));
  EXPECT_FLOAT_EQ(line->startWidth, 30.0f);
  EXPECT_FLOAT_EQ(line->endWidth, 30.0f);
}

// With no children only the closing point is left. The map stands at (50, 9, 50) to show that its
// own position does not enter into it.
TEST(MiniMapTest, WithoutChildrenTheOutlineIsOnePointAtTheOriginAtHeightFour) {
  engine::World world;
  engine::GameObject& map = world.CreateGameObject("MiniMap");
  map.transform().SetPosition({50.0f, 9.0f, 50.0f});
  auto* line = map.AddComponent<engine::LineRenderer>();
  map.AddComponent<MiniMap>();
  world.Tick(0.02f);
  ASSERT_EQ(line->positionCount(), 1);
  EXPECT_EQ(line->GetPosition(0), (Vector3{0.0f, 4.0f, 0.0f}));
}

// Holds a world with a tagged main camera ten behind the origin on -z. Each test adds one sign
// through Sign(), which also hands back the renderer so the test can look at the material or
// switch it off.
class ScrollingTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject& cameraObject = world.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::Camera>();
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
  }
  /// A sign at the origin facing +x, so facing the camera means a turn.
  template <typename T>
  T& Sign(engine::MeshRenderer*& renderer) {
    engine::GameObject& sign = world.CreateGameObject("Sign");
    // A yaw of 90 degrees turns the forward direction from +z to +x. A sign that has not turned
    // therefore reads forward.x = 1, and one that faces the camera reads forward.z = -1.
    sign.transform().SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // The renderer goes on before T, so it is already on the object when T is attached.
    renderer = sign.AddComponent<engine::MeshRenderer>();
    return *sign.AddComponent<T>();
  }
  engine::World world;
};

// Four frames of 0.25 s make one second, so the default speed moves the offset by -0.5 in x. The
// component's own uvOffset and the material's offset must agree.
TEST_F(ScrollingTextureTest, OffsetGrowsWithTimeIsAppliedAndTheSignTurnsToTheCamera) {
  engine::MeshRenderer* renderer = nullptr;
  Animationtexture& scroll = Sign<Animationtexture>(renderer);
  world.RunFrames(4, 0.25f);
  EXPECT_NEAR(scroll.uvOffset.x, -0.5f, 1e-5f);
  EXPECT_NEAR(renderer->material().GetTextureOffset("_BaseMap").x, -0.5f, 1e-5f);
  // Facing the camera behind it on -z: its forward points at the camera.
  EXPECT_NEAR(scroll.transform().forward().z, -1.0f, 1e-4f);
}

TEST_F(ScrollingTextureTest, ADisabledRendererKeepsCountingButNeitherAppliesNorTurns) {
  engine::MeshRenderer* renderer = nullptr;
  Animationtexture& scroll = Sign<Animationtexture>(renderer);
  // Only the renderer is switched off; the scrolling component still runs and still adds to
  // uvOffset.
  renderer->SetEnabled(false);
  world.RunFrames(4, 0.25f);
  EXPECT_NEAR(scroll.uvOffset.x, -0.5f, 1e-5f);
  EXPECT_EQ(renderer->material().GetTextureOffset("_BaseMap").x, 0.0f);
  EXPECT_NEAR(scroll.transform().forward().x, 1.0f, 1e-4f);
}

TEST_F(ScrollingTextureTest, ArrowScrollsWithoutTurning) {
  engine::MeshRenderer* renderer = nullptr;
  ArrowURP& arrow = Sign<ArrowURP>(renderer);
  arrow.AnimationSpeed = {0.0f, 2.0f};
  world.RunFrames(2, 0.25f);
  // Two frames of 0.25 s at speed 2 give exactly 1.0, which also shows that the offset is not
  // wrapped back to 0.
  EXPECT_NEAR(renderer->material().GetTextureOffset("_BaseMap").y, 1.0f, 1e-5f);
  EXPECT_NEAR(arrow.transform().forward().x, 1.0f, 1e-4f);
}

// The text's left edge lies width * pivot.x to the left of its origin. From there the icon's
// centre goes half its own width (20) and the spacing (10) further left: a text 100 wide would put
// it at -(25 + 20 + 10) = -55. The icon's y is kept.
TEST(AdjustTextTest, IconSitsSpacingLeftOfTheTextsLeftEdge) {
  engine::World world;
  engine::GameObject& label = world.CreateGameObject("Money");
  label.AddComponent<engine::RectTransform>();
  auto* text = label.AddComponent<engine::Text>();
  text->text = "1250000";
  // An off-centre pivot, so a calculation that assumed half the width would fail.
  text->rectTransform()->pivot = {0.25f, 0.5f};
  engine::GameObject& iconObject = world.CreateGameObject("Coin");
  auto* icon = iconObject.AddComponent<engine::RectTransform>();
  icon->sizeDelta = {40.0f, 40.0f};
  icon->SetAnchoredPosition({0.0f, 12.0f});
  auto* adjust = label.AddComponent<AdjustText>();
  adjust->textComponent = text;
  adjust->imageRectTransform = icon;
  world.Tick(0.02f);
  // The width depends on the font, so it is read back instead of being written down as a number.
  const float width = text->preferredWidth();
  ASSERT_GT(width, 0.0f);
  EXPECT_NEAR(icon->anchoredPosition().x, -(width * 0.25f + 20.0f + 10.0f), 1e-3f);
  EXPECT_FLOAT_EQ(icon->anchoredPosition().y, 12.0f);
}

// Follows a click from the screen to the ground. The ground box is 1 high and centred at -0.5, so
// its top is y = 0, and the camera looks straight down from (5, 30, 5). The middle of the 800 by
// 600 screen therefore hits (5, 0, 5).
TEST(RmbLineTest, ShiftRightClickOnTheGroundDropsTheNextNumberedPointThere) {
  engine::World world;
  world.AddService<engine::PhysicsWorld>();
  engine::Screen::Of(world).SetSize(800, 600);
  engine::Input& input = engine::Input::Of(world);
  engine::GameObject& ground = world.CreateGameObject("Ground");
  ground.AddComponent<engine::BoxCollider>()->size = {200.0f, 1.0f, 200.0f};
  ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
  engine::GameObject& cameraObject = world.CreateGameObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<engine::Camera>();
  cameraObject.transform().SetPosition({5.0f, 30.0f, 5.0f});
  // The view direction is vertical, so the usual up vector would be parallel to it; +z is given as
  // up instead.
  cameraObject.transform().LookAt({5.0f, 0.0f, 5.0f}, Vector3{0.0f, 0.0f, 1.0f});
  engine::GameObject& tool = world.CreateGameObject("Path");
  auto* path = tool.AddComponent<RMB_LINE>();
  // Three points exist already, so the next one is numbered 3, counting from zero.
  for (int i = 0; i < 3; ++i) {
    path->AddWaypoint({static_cast<float>(i), 0.0f, 0.0f});
  }
  world.Tick(0.02f);

  input.SetMousePosition({400.0f, 300.0f});  // the middle of the screen: straight down
  input.SetMouseButton(1, true);
  world.Tick(0.02f);
  EXPECT_EQ(path->waypoints.size(), 3u) << "a right click without Shift drops nothing";
  // The button must be up for a frame, so that the next press is a new click and not the old one
  // still held.
  input.SetMouseButton(1, false);
  world.Tick(0.02f);

  input.SetKey(engine::KeyCode::LeftShift, true);
  input.SetMouseButton(1, true);
  world.Tick(0.02f);
  ASSERT_EQ(path->waypoints.size(), 4u);
  // The list holds handles, so the transform has to be fetched and checked before it is used.
  const engine::Transform* dropped = path->waypoints.back().Get();
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->gameObject().name(), "Waypoint_3");
  EXPECT_EQ(dropped->parent(), &tool.transform());
  EXPECT_NEAR(dropped->position().x, 5.0f, 0.05f);
  EXPECT_NEAR(dropped->position().y, 0.0f, 0.05f);
  EXPECT_NEAR(dropped->position().z, 5.0f, 0.05f);
}

}  // namespace
}  // namespace vorn
