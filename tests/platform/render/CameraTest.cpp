// Cameras as data (no graphics card): matrices, points, the oblique near plane,
// the main camera; quality levels.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/MathPrinters.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/World.h"
#include "platform/window/Screen.h"

namespace engine {
namespace {

// Checks camera results against values worked out by hand, then the quality levels. Each camera
// test gets a fresh world with a 1280 x 720 screen, from which the expected pixels and aspect
// ratios follow, and adds cameras to it through MakeCamera. The quality test needs no world: it
// works on static settings that outlive it, so it ends by choosing a level again.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::Of(world).SetSize(1280, 720); }
  World world;
  Camera& MakeCamera(const char* name, Vector3 position) {
    GameObject& object = world.CreateGameObject(name);
    object.transform().SetPosition(position);
    return *object.AddComponent<Camera>();
  }
};

TEST_F(CameraTest, WorldPointsMapToTheScreenAndBack) {
  Camera& camera = MakeCamera("Eye", {0, 2, -10});
  // A point straight ahead lands in the middle, at its distance.
  const Vector3 middle = camera.WorldToScreenPoint({0, 2, 10});
  EXPECT_NEAR(middle.x, 640.0f, 1e-3f);
  EXPECT_NEAR(middle.y, 360.0f, 1e-3f);
  // Screen z is the distance along the view: from -10 to 10 is 20.
  EXPECT_NEAR(middle.z, 20.0f, 1e-4f);
  // Up and right on screen are up and right in the world.
  const Vector3 upRight = camera.WorldToScreenPoint({1, 3, 10});
  EXPECT_GT(upRight.x, 640.0f);
  EXPECT_GT(upRight.y, 360.0f);
  // The z of upRight still holds the depth, which is what lets a screen point lead back to a
  // single world point.
  const Vector3 back = camera.ScreenToWorldPoint(upRight);
  EXPECT_TRUE(Vector3::ApproxEqual(back, {1, 3, 10}, 1e-3f)) << ::testing::PrintToString(back);
  // At the top edge of a 60 degree view, tan(30) * distance above the axis.
  const Vector3 top = camera.ViewportToWorldPoint({0.5f, 1.0f, 20.0f});
  // The camera stands at y = 2, so that is taken off first; 20 * tan(30) is about 11.55.
  EXPECT_NEAR(top.y - 2.0f, 20.0f * std::tan(30.0f * kDeg2Rad), 1e-3f);
}

TEST_F(CameraTest, AspectFollowsTheTargetAndTheViewportRectangle) {
  Camera& camera = MakeCamera("Eye", {});
  EXPECT_NEAR(camera.aspect(), 1280.0f / 720.0f, 1e-5f);
  // The rectangle is in fractions of the target: half of 1280 is 640 pixels wide at the full 720
  // height.
  camera.rect = {0.0f, 0.0f, 0.5f, 1.0f};
  EXPECT_NEAR(camera.aspect(), 640.0f / 720.0f, 1e-5f);
  EXPECT_EQ(camera.pixelWidth(), 640);
  camera.targetTexture = std::make_shared<RenderTexture>(256, 128);
  // Back to the full rectangle, as half the width of the 256 x 128 texture would give an aspect of
  // 1, not 2.
  camera.rect = {0.0f, 0.0f, 1.0f, 1.0f};
  EXPECT_NEAR(camera.aspect(), 2.0f, 1e-5f);
}

TEST_F(CameraTest, SetMatricesReplaceTheComputedOnesUntilReset) {
  Camera& camera = MakeCamera("Eye", {1, 2, 3});
  const Matrix4x4 computed = camera.worldToCameraMatrix();
  EXPECT_TRUE(Vector3::ApproxEqual(computed.MultiplyPoint3x4({1, 2, 3}), Vector3::Zero()));
  // Multiplying from the left flips y in camera space, after the view transform, which gives a
  // matrix that differs from the computed one.
  const Matrix4x4 mirrored = Matrix4x4::Scale({1, -1, 1}) * computed;
  camera.SetWorldToCameraMatrix(mirrored);
  EXPECT_EQ(camera.worldToCameraMatrix(), mirrored);
  camera.ResetWorldToCameraMatrix();
  EXPECT_EQ(camera.worldToCameraMatrix(), computed);

  const Matrix4x4 ortho = Matrix4x4::Ortho(-1, 1, -1, 1, 0.1f, 10);
  camera.SetProjectionMatrix(ortho);
  EXPECT_EQ(camera.projectionMatrix(), ortho);
  // A set matrix wins over the camera's fields. Without this reset the half height would still be
  // 1, and y = 4 would land at 4 instead of 1.
  camera.ResetProjectionMatrix();
  camera.orthographic = true;
  camera.orthographicSize = 4.0f;
  // Half height 4 maps to the top of clip space.
  const Vector4 clip = camera.projectionMatrix() * Vector4{0, 4, 5, 1};
  EXPECT_NEAR(clip.y / clip.w, 1.0f, 1e-5f);
}

TEST_F(CameraTest, ObliqueMatrixPutsTheNearPlaneOnTheClipPlane) {
  Camera& camera = MakeCamera("Eye", {});
  // Camera-space plane z = 5 facing the camera's view (keeps z >= 5) and a tilted one.
  const Vector4 planes[] = {{0, 0, 1, -5}, Vector4{0, 0.3f, 1, -4}};
  for (const Vector4& plane : planes) {
    const Matrix4x4 oblique = camera.CalculateObliqueMatrix(plane);
    // Points on the plane are on the near plane (NDC z = -1).
    auto onPlaneAt = [&](float x, float y) { return Vector3{x, y, -(plane.w + plane.x * x + plane.y * y) / plane.z}; };
    // Each z solves the plane equation for the given x and y. On the tilted plane, x = 1 and y =
    // -0.5 give z = -(-4 - 0.15) / 1 = 4.15.
    for (const Vector3 onPlane : {onPlaneAt(0, 0), onPlaneAt(1, -0.5f), onPlaneAt(-2, 1.5f)}) {
      const Vector4 clip = oblique * Vector4::FromVector3(onPlane, 1.0f);
      EXPECT_NEAR(clip.z / clip.w, -1.0f, 1e-3f) << ::testing::PrintToString(onPlane);
    }
    // Points beyond it stay in front of the near plane; x and y are untouched.
    const Vector4 beyond = oblique * Vector4{0.2f, 0.1f, 20.0f, 1.0f};
    EXPECT_GT(beyond.z / beyond.w, -1.0f);
    const Matrix4x4 plain = camera.projectionMatrix();
    EXPECT_EQ(oblique.GetRow(0), plain.GetRow(0));
    // Row 3 yields w, the divisor for x and y, so it has to stay the same for the picture not to
    // shift.
    EXPECT_EQ(oblique.GetRow(3), plain.GetRow(3));
  }
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
  // The two decoys come first: one enabled without the tag, one tagged but disabled, so neither
  // condition alone is enough to be picked.
  Camera& untagged = MakeCamera("Mirror", {});
  Camera& disabled = MakeCamera("Old", {});
  disabled.gameObject().SetTag("MainCamera");
  disabled.SetEnabled(false);
  Camera& main = MakeCamera("Race", {});
  main.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(world), &main);
  untagged.depth = 5;
  // The later camera gets the lower depth, so the order below can only come from depth, not from
  // creation.
  main.depth = -1;
  const std::vector<Camera*> order = Camera::allCameras(world);
  // The disabled camera is left out. The assertion stops the test here if the size is wrong,
  // before the elements are read.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], &main);
  EXPECT_EQ(order[1], &untagged);
  // A camera on an inactive object does not count either, and no other one qualifies, so the
  // result is null.
  main.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(world), nullptr);
}

TEST(QualitySettingsTest, SixNamedLevelsSetAntiAliasingAndLights) {
  const std::vector<std::string> expected{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  EXPECT_EQ(QualitySettings::names(), expected);
  const int samples[] = {0, 0, 0, 2, 4, 8};
  for (int level = 0; level < 6; ++level) {
    QualitySettings::SetQualityLevel(level);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), level);
    EXPECT_EQ(QualitySettings::antiAliasing(), samples[level]) << expected[static_cast<size_t>(level)];
  }
  EXPECT_EQ(QualitySettings::pixelLightCount(), 4);
  LogCapture log;
  // Level 5 had set 8 samples, so the 0 below shows that an unsupported count is replaced and the
  // old one not kept.
  QualitySettings::SetAntiAliasing(3);
  EXPECT_EQ(QualitySettings::antiAliasing(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Anti-aliasing takes 0, 2, 4 or 8 samples, not 3: using 0."));
  QualitySettings::SetQualityLevel(9);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "There is no quality level 9: using 5."));
  // Later tests share these settings; choosing a level also replaces the 0 samples left from
  // above, with 2 for level 3.
  QualitySettings::SetQualityLevel(3);
}

}  // namespace
}  // namespace engine
