// The planar mirror: its reflection matrix and clip plane, the texture made again when its size
// changes, one hidden reflection camera per camera that draws it, materials without the
// reflection slot left alone, and everything it made gone when it is disabled.

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "visual/MirrorReflection.h"

namespace vorn {
namespace {

using engine::Vector3;
using engine::Vector4;

// A plane (n, d) holds the points with dot(n, p) + d = 0, and a mirrored point is p - 2 * (dot(n,
// p) + d) * n. Plane (0, 1, 0, -1) is y = 1: a point at y = 3 lies 2 above it and lands at 3 - 4 =
// -1. Plane (1, 0, 0, 2) is x = -2: x = 1 lies 3 away and lands at -5.
TEST(MirrorReflectionMathTest, ReflectsPointsAboutThePlane) {
  struct Case {
    Vector4 plane;
    Vector3 point;
    Vector3 mirrored;
  };
  for (const Case& c : {Case{{0, 1, 0, 0}, {1, 2, 3}, {1, -2, 3}}, Case{{0, 1, 0, -1}, {0, 3, 0}, {0, -1, 0}},
                        Case{{1, 0, 0, 2}, {1, 5, -4}, {-5, 5, -4}}}) {
    const Vector3 got = MirrorReflection::CalculateReflectionMatrix(c.plane).MultiplyPoint(c.point);
    EXPECT_TRUE(Vector3::ApproxEqual(got, c.mirrored, 1e-5f)) << got.x << " " << got.y << " " << got.z;
  }
  // The sign has three results: zero gives 0 and does not count as positive.
  EXPECT_EQ(MirrorReflection::sgn(3.0f), 1.0f);
  EXPECT_EQ(MirrorReflection::sgn(-0.5f), -1.0f);
  EXPECT_EQ(MirrorReflection::sgn(0.0f), 0.0f);
}

// The plane comes back as a view-space normal in xyz and, in w, minus the dot product of that
// normal with a point on the plane. The eye is 5 above the floor, so the raised point has
// view-space y -4.93 and w is +4.93.
TEST(MirrorReflectionMathTest, ClipPlaneSitsOnTheSurfaceRaisedByTheOffsetInViewSpace) {
  engine::World world;
  engine::GameObject& floor = world.CreateGameObject("Floor");
  auto* mirror = floor.AddComponent<MirrorReflection>();
  engine::GameObject& eye = world.CreateGameObject("Eye");
  eye.transform().SetPosition({0, 5, 0});
  auto* camera = eye.AddComponent<engine::Camera>();
  // Looking straight down +z (the engine's forward), the floor normal is view-space up.
  const Vector4 plane = mirror->CameraSpacePlane(*camera, {0, 0, 0}, {0, 1, 0}, 1.0f);
  EXPECT_NEAR(plane.y, 1.0f, 1e-5f);
  EXPECT_NEAR(plane.w, 5.0f - 0.07f, 1e-4f);  // the point 0.07 m above the floor is 4.93 m below the eye
  // A side of -1 turns the normal round, which selects the other half-space.
  const Vector4 flipped = mirror->CameraSpacePlane(*camera, {0, 0, 0}, {0, 1, 0}, -1.0f);
  EXPECT_NEAR(flipped.y, -1.0f, 1e-5f);
}

// A floor with a mirror on it and one camera. No frame is run here: the tests call
// OnWillRenderObject themselves, once for each camera that is to draw the mirror, so they decide
// how many passes happen and in what order.
class MirrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    floor_ = &engine::Primitives::CreatePrimitive(world_, engine::PrimitiveType::Plane, engine::PrimitiveCollider::None);
    auto* renderer = floor_->GetComponent<engine::MeshRenderer>();
    // A new material for each test, so the reflection texture one test puts in it cannot show up
    // in another.
    renderer->sharedMaterial = std::make_shared<engine::Material>("Vorn/Mirror Surface");
    mirror_ = floor_->AddComponent<MirrorReflection>();
    eye_ = world_.CreateGameObject("Eye").AddComponent<engine::Camera>();
    // Two up and six back along -z, the numbers from which the mirrored eye position is worked out
    // further down.
    eye_->transform().SetPosition({0, 2, -6});
  }
  // Looks the material up on the renderer at each call, so it follows a test that swaps
  // sharedMaterial.
  engine::Material& material() { return *floor_->GetComponent<engine::MeshRenderer>()->sharedMaterial; }

  engine::World world_;
  engine::GameObject* floor_ = nullptr;
  MirrorReflection* mirror_ = nullptr;
  engine::Camera* eye_ = nullptr;
};

// The first call makes the texture at the mirror's starting size of 256, the second must keep it,
// and the third must replace it because m_TextureSize has changed in between.
TEST_F(MirrorTest, ASizeChangeMakesTheTextureAgainAtTheNewSize) {
  mirror_->OnWillRenderObject(*eye_);
  ASSERT_TRUE(mirror_->reflectionTexture());
  EXPECT_EQ(mirror_->reflectionTexture()->width(), 256);
  EXPECT_EQ(material().GetTexture("_ReflectionTex"), mirror_->reflectionTexture());
  const auto first = mirror_->reflectionTexture();
  mirror_->OnWillRenderObject(*eye_);
  EXPECT_EQ(mirror_->reflectionTexture(), first) << "kept while the size stays";
  // Setting the field does nothing by itself here; the next OnWillRenderObject has to notice the
  // difference.
  mirror_->m_TextureSize = 128;
  mirror_->OnWillRenderObject(*eye_);
  EXPECT_NE(mirror_->reflectionTexture(), first);
  EXPECT_EQ(mirror_->reflectionTexture()->width(), 128);
  EXPECT_EQ(mirror_->reflectionTexture()->height(), 128);
  EXPECT_EQ(mirror_->reflectionTexture()->depth(), 16);
}

TEST_F(MirrorTest, TwoCamerasGetTwoReflectionCamerasThatFollowTheirModes) {
  auto* second = world_.CreateGameObject("Second").AddComponent<engine::Camera>();
  second->fieldOfView = 35.0f;
  second->farClipPlane = 300.0f;
  mirror_->OnWillRenderObject(*eye_);
  mirror_->OnWillRenderObject(*second);
  // Drawing the first camera again must reuse its reflection camera, so three passes still leave a
  // count of 2.
  mirror_->OnWillRenderObject(*eye_);
  EXPECT_EQ(mirror_->reflectionCameraCount(), 2);
  engine::Camera* a = mirror_->ReflectionCameraFor(*eye_);
  engine::Camera* b = mirror_->ReflectionCameraFor(*second);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_FALSE(a->enabled()) << "a reflection camera draws only when asked";
  EXPECT_FLOAT_EQ(b->fieldOfView, 35.0f);
  EXPECT_FLOAT_EQ(b->farClipPlane, 300.0f);
  // Mirroring a view reverses the winding of triangles, so without inverted culling the reflection
  // would show back faces.
  EXPECT_TRUE(b->invertCulling);
  EXPECT_EQ(b->targetTexture, mirror_->reflectionTexture());
  EXPECT_EQ(b->cullingMask & (1 << 4), 0) << "the water layer is never reflected";
  // The reflection camera sees the world mirrored about the plane (raised by the clip offset, as
  // the reflection is worked out): the eye 2 m above the floor looks from 1.86 m below it.
  const Vector3 eyeInMirror = a->worldToCameraMatrix().Inverse().MultiplyPoint3x4(Vector3::Zero());
  // Height 2 mirrored about the plane at 0.07 gives 2 * 0.07 - 2 = -1.86. A horizontal plane
  // leaves z as it was.
  EXPECT_NEAR(eyeInMirror.y, 2.0f * 0.07f - 2.0f, 1e-3f);
  EXPECT_NEAR(eyeInMirror.z, -6.0f, 1e-3f);
}

TEST_F(MirrorTest, AMaterialWithoutTheReflectionSlotIsLeftUnchanged) {
  auto plain = std::make_shared<engine::Material>("Standard");
  plain->SetColorMain({0.2f, 0.4f, 0.6f, 1.0f});
  floor_->GetComponent<engine::MeshRenderer>()->sharedMaterial = plain;
  mirror_->OnWillRenderObject(*eye_);
  EXPECT_EQ(plain->GetTexture("_ReflectionTex"), nullptr);
  // Looks at the stored values as well, since a null texture entered under the slot's name would
  // still pass the check above.
  EXPECT_EQ(plain->values().textures.size(), 0u);
  EXPECT_EQ(plain->color(), (engine::Color{0.2f, 0.4f, 0.6f, 1.0f}));
}

TEST_F(MirrorTest, DisablingRemovesTheTextureAndCamerasAndEnablingMakesThemOnDemand) {
  mirror_->OnWillRenderObject(*eye_);
  engine::Camera* made = mirror_->ReflectionCameraFor(*eye_);
  ASSERT_NE(made, nullptr);
  // The raw pointer cannot tell whether its camera still exists, while the handle turns false once
  // the object is destroyed. No frame runs between the disabling and the check, so the destruction
  // must show at once.
  const engine::Handle<engine::Camera> handle = made;
  mirror_->SetEnabled(false);
  EXPECT_FALSE(mirror_->reflectionTexture());
  EXPECT_EQ(mirror_->reflectionCameraCount(), 0);
  EXPECT_FALSE(handle) << "the reflection camera's object is destroyed";
  mirror_->SetEnabled(true);
  EXPECT_FALSE(mirror_->reflectionTexture()) << "nothing until a camera draws the mirror";
  mirror_->OnWillRenderObject(*eye_);
  EXPECT_TRUE(mirror_->reflectionTexture());
  EXPECT_EQ(mirror_->reflectionCameraCount(), 1);
}

// s_InsideRendering is static and so shared by all mirrors. While it is set, a mirror must return
// before it makes a texture or a camera.
TEST_F(MirrorTest, AMirrorInsideAnotherMirrorsReflectionIsSkipped) {
  MirrorReflection::s_InsideRendering = true;
  mirror_->OnWillRenderObject(*eye_);
  EXPECT_EQ(mirror_->reflectionCameraCount(), 0);
  EXPECT_FALSE(mirror_->reflectionTexture());
  // Has to be put back by hand: left set, it would make mirrors in later tests of the same process
  // skip their pass as well.
  MirrorReflection::s_InsideRendering = false;
  mirror_->OnWillRenderObject(*eye_);
  EXPECT_EQ(mirror_->reflectionCameraCount(), 1);
  EXPECT_FALSE(MirrorReflection::s_InsideRendering) << "cleared after the pass";
}

}  // namespace
}  // namespace vorn
