// The renderer on a real GL context (SDL's offscreen driver when there is no
// display): a red box in front of a blue wall checked at known pixels, per-renderer
// overrides that do not leak, render textures, the brightness effect and PNG
// screenshots. Skipped, with the reason, when no GL context can be made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <memory>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/World.h"
#include "platform/window/Window.h"
#include "support/TempDirectory.h"
#include "support/TestWindow.h"

namespace engine {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

bool IsRed(Color32 c) { return c.r > 150 && c.g < 70 && c.b < 70; }
bool IsBlue(Color32 c) { return c.b > 150 && c.r < 70 && c.g < 70; }
bool IsGreen(Color32 c) { return c.g > 150 && c.r < 70 && c.b < 70; }

using test::Describe;

class RenderPixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QualitySettings::SetQualityLevel(3);
    window_ = test::OpenHiddenWindow(kWidth, kHeight);
    if (!window_) {
      GTEST_SKIP() << "No OpenGL 3.3 context could be made here (no display and no offscreen driver).";
    }
    world_ = std::make_unique<World>();
    service_ = &world_->AddService<RenderService>(*window_);
  }
  void TearDown() override {
    world_.reset();
    window_.reset();
  }

  /// A red box in front of a blue wall, lit by a sun behind the camera, seen by a main camera.
  void BuildBoxAndWall() {
    GameObject& eye = world_->CreateGameObject("Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 1, -5});
    camera_ = eye.AddComponent<Camera>();
    camera_->clearFlags = CameraClearFlags::SolidColor;
    camera_->backgroundColor = Color::Black();

    GameObject& sun = world_->CreateGameObject("Sun");
    sun.transform().SetEulerAngles({20, 10, 0});
    sun.AddComponent<Light>()->shadows = LightShadows::Soft;

    GameObject& wall = Primitives::CreatePrimitive(*world_, PrimitiveType::Cube);
    wall.transform().SetPosition({0, 1, 4});
    wall.transform().SetLocalScale({30, 30, 0.5f});
    wall.GetComponent<MeshRenderer>()->sharedMaterial = Solid("Standard", Color::Blue());

    box_ = &Primitives::CreatePrimitive(*world_, PrimitiveType::Cube);
    box_->transform().SetPosition({0, 1, 0});
    box_->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    box_->GetComponent<MeshRenderer>()->sharedMaterial = Solid("Standard", Color::Red());
  }

  static std::shared_ptr<Material> Solid(const char* shader, Color color) {
    auto material = std::make_shared<Material>(shader);
    material->SetColor("_Color", color);
    material->SetFloat("_Glossiness", 0.0f);
    return material;
  }

  PixelImage Frame() {
    world_->Tick(0.02f);
    PixelImage image;
    EXPECT_TRUE(service_->ReadScreen(image));
    return image;
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<World> world_;
  RenderService* service_ = nullptr;
  Camera* camera_ = nullptr;
  GameObject* box_ = nullptr;
};

TEST_F(RenderPixelsTest, RedBoxInFrontOfBlueWall) {
  BuildBoxAndWall();
  const PixelImage image = Frame();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  // The box fills the middle; the wall is all around it up to the corners.
  const Color32 middle = image.At(kWidth / 2, kHeight / 2);
  EXPECT_TRUE(IsRed(middle)) << Describe(middle);
  for (const auto& [x, y] : {std::pair{4, 4}, std::pair{kWidth - 5, 4}, std::pair{4, kHeight - 5},
                             std::pair{kWidth - 5, kHeight - 5}}) {
    EXPECT_TRUE(IsBlue(image.At(x, y))) << x << "," << y << " " << Describe(image.At(x, y));
  }
  // Moving the box right moves its pixels right (the screen is not mirrored).
  box_->transform().SetPosition({1.5f, 1, 0});
  const PixelImage moved = Frame();
  EXPECT_TRUE(IsBlue(moved.At(kWidth / 2 - 25, kHeight / 2))) << Describe(moved.At(kWidth / 2 - 25, kHeight / 2));
  EXPECT_TRUE(IsRed(moved.At(kWidth / 2 + 25, kHeight / 2))) << Describe(moved.At(kWidth / 2 + 25, kHeight / 2));
}

TEST_F(RenderPixelsTest, AQueuedFrameIsKeptUntilTheNextFrameShowsItAndDrawsItsOwn) {
  BuildBoxAndWall();
  EXPECT_TRUE(IsRed(Frame().At(kWidth / 2, kHeight / 2)));
  window_->QueuePresent();
  EXPECT_TRUE(window_->presentQueued());
  PixelImage queued;
  ASSERT_TRUE(service_->ReadScreen(queued));  // still the frame handed over
  EXPECT_TRUE(IsRed(queued.At(kWidth / 2, kHeight / 2))) << Describe(queued.At(kWidth / 2, kHeight / 2));

  box_->transform().SetPosition({1.5f, 1, 0});
  const PixelImage moved = Frame();
  EXPECT_FALSE(window_->presentQueued());  // the frame swapped the queued one before drawing
  EXPECT_FALSE(window_->PresentQueued());
  EXPECT_TRUE(IsBlue(moved.At(kWidth / 2 - 25, kHeight / 2))) << Describe(moved.At(kWidth / 2 - 25, kHeight / 2));
  EXPECT_TRUE(IsRed(moved.At(kWidth / 2 + 25, kHeight / 2))) << Describe(moved.At(kWidth / 2 + 25, kHeight / 2));

  // A frame queued and then presented at once is swapped once.
  window_->QueuePresent();
  window_->Present();
  EXPECT_FALSE(window_->PresentQueued());
}

TEST_F(RenderPixelsTest, PropertyBlocksAndInstancesDoNotLeakToOtherRenderers) {
  BuildBoxAndWall();
  box_->transform().SetPosition({-1.2f, 1, 0});
  box_->transform().SetLocalScale({1, 1, 1});
  GameObject& twin = Primitives::CreatePrimitive(*world_, PrimitiveType::Cube);
  twin.transform().SetPosition({1.2f, 1, 0});
  auto* twinRenderer = twin.GetComponent<MeshRenderer>();
  twinRenderer->sharedMaterial = box_->GetComponent<MeshRenderer>()->sharedMaterial;  // one shared red

  const int left = kWidth / 2 - 23;
  const int right = kWidth / 2 + 23;
  MaterialPropertyBlock green;
  green.SetColor("_Color", Color::Green());
  twinRenderer->SetPropertyBlock(green);
  PixelImage image = Frame();
  EXPECT_TRUE(IsRed(image.At(left, kHeight / 2))) << Describe(image.At(left, kHeight / 2));
  EXPECT_TRUE(IsGreen(image.At(right, kHeight / 2))) << Describe(image.At(right, kHeight / 2));

  // Block keys may use the shader's other name for the colour.
  MaterialPropertyBlock blue;
  blue.SetColor("_BaseColor", Color::Blue());
  twinRenderer->SetPropertyBlock(blue);
  image = Frame();
  EXPECT_TRUE(IsBlue(image.At(right, kHeight / 2))) << Describe(image.At(right, kHeight / 2));

  twinRenderer->SetPropertyBlock(MaterialPropertyBlock{});
  twinRenderer->material().SetColor("_Color", Color::Green());
  image = Frame();
  EXPECT_TRUE(IsRed(image.At(left, kHeight / 2))) << Describe(image.At(left, kHeight / 2));
  EXPECT_TRUE(IsGreen(image.At(right, kHeight / 2))) << Describe(image.At(right, kHeight / 2));
}

TEST_F(RenderPixelsTest, CameraDrawsIntoRenderTextureThatAMirrorShows) {
  BuildBoxAndWall();
  // A second camera sees a green box and draws into a texture; a quad in the main view
  // shows that texture through the mirror shader.
  GameObject& away = Primitives::CreatePrimitive(*world_, PrimitiveType::Cube);
  away.transform().SetPosition({100, 0, 5});
  away.transform().SetLocalScale({20, 20, 1});
  away.GetComponent<MeshRenderer>()->sharedMaterial = Solid("Unlit/Color", Color::Green());
  GameObject& eye = world_->CreateGameObject("Mirror Camera");
  eye.transform().SetPosition({100, 0, 0});
  Camera* mirrorCamera = eye.AddComponent<Camera>();
  auto texture = std::make_shared<RenderTexture>(64, 64);
  mirrorCamera->targetTexture = texture;

  PixelImage image = Frame();
  PixelImage drawn;
  ASSERT_TRUE(service_->ReadTexture(texture, drawn));
  EXPECT_TRUE(IsGreen(drawn.At(32, 32))) << Describe(drawn.At(32, 32));

  auto mirror = std::make_shared<Material>("Vorn/Mirror Surface");
  mirror->SetTexture("_ReflectionTex", texture);
  box_->GetComponent<MeshRenderer>()->sharedMaterial = mirror;
  image = Frame();
  EXPECT_TRUE(IsGreen(image.At(kWidth / 2, kHeight / 2))) << Describe(image.At(kWidth / 2, kHeight / 2));

  // Drawing on demand: a disabled camera draws only when asked.
  mirrorCamera->SetEnabled(false);
  away.GetComponent<MeshRenderer>()->sharedMaterial = Solid("Unlit/Color", Color::Red());
  Frame();
  ASSERT_TRUE(service_->ReadTexture(texture, drawn));
  EXPECT_TRUE(IsGreen(drawn.At(32, 32))) << Describe(drawn.At(32, 32));
  mirrorCamera->Render();
  ASSERT_TRUE(service_->ReadTexture(texture, drawn));
  EXPECT_TRUE(IsRed(drawn.At(32, 32))) << Describe(drawn.At(32, 32));
}

TEST_F(RenderPixelsTest, BrightnessEffectScalesThePicture) {
  BuildBoxAndWall();
  box_->GetComponent<MeshRenderer>()->sharedMaterial = Solid("Unlit/Color", Color(0.8f, 0, 0));
  const Color32 before = Frame().At(kWidth / 2, kHeight / 2);
  auto brightness = std::make_shared<Material>("Hidden/Brightness");
  brightness->SetFloat("_Brightness", 0.5f);
  camera_->gameObject().AddComponent<ImageEffect>()->material = brightness;
  const Color32 after = Frame().At(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(after.r, before.r / 2, 2) << Describe(before) << " -> " << Describe(after);
}

TEST_F(RenderPixelsTest, ScreenshotIsAPngOfTheFrameTopRowFirst) {
  BuildBoxAndWall();
  // A green strip along the top of the view tells top from bottom.
  GameObject& strip = Primitives::CreatePrimitive(*world_, PrimitiveType::Cube);
  strip.transform().SetPosition({0, 5.0f, 3});
  strip.transform().SetLocalScale({30, 2.0f, 0.1f});
  strip.GetComponent<MeshRenderer>()->sharedMaterial = Solid("Unlit/Color", Color::Green());
  world_->Tick(0.02f);
  test::TempDirectory dir;
  const std::filesystem::path file = dir.Path() / "shot.png";
  ASSERT_TRUE(service_->SaveScreenshot(file));
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::shared_ptr<Texture2D> png = Texture2D::Decode(bytes.str(), "shot.png");
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->width(), kWidth);
  EXPECT_EQ(png->height(), kHeight);
  auto at = [&](int x, int y) { return png->GetPixel(x, y); };
  EXPECT_TRUE(IsGreen(at(kWidth / 2, 3))) << Describe(at(kWidth / 2, 3));
  EXPECT_TRUE(IsRed(at(kWidth / 2, kHeight / 2))) << Describe(at(kWidth / 2, kHeight / 2));
  EXPECT_TRUE(IsBlue(at(kWidth / 2, kHeight - 4))) << Describe(at(kWidth / 2, kHeight - 4));
}

TEST_F(RenderPixelsTest, SkyShowsWhereNothingIsDrawnAndShadowsDarkenTheGround) {
  GameObject& eye = world_->CreateGameObject("Camera");
  eye.transform().SetPosition({0, 3, -8});
  eye.transform().SetEulerAngles({10, 0, 0});
  eye.AddComponent<Camera>();  // clears with the sky
  GameObject& sun = world_->CreateGameObject("Sun");
  sun.transform().SetEulerAngles({90, 0, 0});  // straight down
  sun.AddComponent<Light>()->shadows = LightShadows::Hard;
  GameObject& ground = Primitives::CreatePrimitive(*world_, PrimitiveType::Plane);
  ground.transform().SetLocalScale({4, 1, 4});
  ground.GetComponent<MeshRenderer>()->sharedMaterial = Solid("Standard", Color::White());
  GameObject& roof = Primitives::CreatePrimitive(*world_, PrimitiveType::Cube);
  roof.transform().SetPosition({0, 1.5f, 0});
  roof.transform().SetLocalScale({2, 0.2f, 2});
  roof.GetComponent<MeshRenderer>()->sharedMaterial = Solid("Standard", Color::White());

  const PixelImage image = Frame();
  const Color32 sky = image.At(kWidth / 2, 2);
  EXPECT_GT(sky.b, sky.r) << "sky " << Describe(sky);
  // The ground below the roof, seen under it, is darker than the open ground beside it.
  const Vector3 shaded = eye.GetComponent<Camera>()->WorldToScreenPoint({0, 0, -0.6f});
  const Vector3 open = eye.GetComponent<Camera>()->WorldToScreenPoint({4, 0, -0.6f});
  const Color32 under = image.At(static_cast<int>(shaded.x), kHeight - 1 - static_cast<int>(shaded.y));
  const Color32 beside = image.At(static_cast<int>(open.x), kHeight - 1 - static_cast<int>(open.y));
  EXPECT_LT(under.r + 40, beside.r) << "under " << Describe(under) << " beside " << Describe(beside);
}

// The shadow pass leaves out flat casters lying under everything else (the ground); a flat roof
// above the ground is not one of them, with hard or soft shadows (one lookup a pixel or two).
TEST_F(RenderPixelsTest, FlatRoofAboveTheGroundStillCastsItsShadow) {
  GameObject& eye = world_->CreateGameObject("Camera");
  eye.transform().SetPosition({0, 3, -8});
  eye.transform().SetEulerAngles({10, 0, 0});
  Camera* camera = eye.AddComponent<Camera>();
  GameObject& sun = world_->CreateGameObject("Sun");
  sun.transform().SetEulerAngles({90, 0, 0});  // straight down
  Light* light = sun.AddComponent<Light>();
  GameObject& ground = Primitives::CreatePrimitive(*world_, PrimitiveType::Plane);
  ground.transform().SetLocalScale({4, 1, 4});
  ground.GetComponent<MeshRenderer>()->sharedMaterial = Solid("Standard", Color::White());
  GameObject& roof = Primitives::CreatePrimitive(*world_, PrimitiveType::Plane);  // no thickness
  roof.transform().SetPosition({0, 1.5f, 0});
  roof.transform().SetLocalScale({0.2f, 1, 0.2f});  // 2 x 2 m
  roof.GetComponent<MeshRenderer>()->sharedMaterial = Solid("Standard", Color::White());

  struct Case {
    const char* what;
    LightShadows shadows;
    int softLookups;
  };
  for (const Case& c : {Case{"hard", LightShadows::Hard, 1}, Case{"soft from one lookup", LightShadows::Soft, 1},
                        Case{"soft from two lookups", LightShadows::Soft, 2}}) {
    light->shadows = c.shadows;
    QualitySettings::SetSoftShadowLookups(c.softLookups);
    const PixelImage image = Frame();
    const Vector3 shaded = camera->WorldToScreenPoint({0, 0, -0.6f});
    const Vector3 open = camera->WorldToScreenPoint({4, 0, -0.6f});
    const Color32 under = image.At(static_cast<int>(shaded.x), kHeight - 1 - static_cast<int>(shaded.y));
    const Color32 beside = image.At(static_cast<int>(open.x), kHeight - 1 - static_cast<int>(open.y));
    EXPECT_LT(under.r + 40, beside.r) << c.what << ": under " << Describe(under) << " beside " << Describe(beside);
  }
  QualitySettings::SetQualityLevel(3);
}

// The shadow pass leaves out casters whose shadow cannot reach the view; a wall behind the
// camera with the sun behind it still throws its shadow forward onto the ground in view.
TEST_F(RenderPixelsTest, CasterBehindTheCameraThrowsItsShadowIntoTheView) {
  GameObject& eye = world_->CreateGameObject("Camera");
  eye.transform().SetPosition({0, 3, -8});
  eye.transform().SetEulerAngles({10, 0, 0});
  Camera* camera = eye.AddComponent<Camera>();
  GameObject& sun = world_->CreateGameObject("Sun");
  sun.transform().SetEulerAngles({45, 0, 0});  // from behind the camera, 45 degrees up
  sun.AddComponent<Light>()->shadows = LightShadows::Hard;
  GameObject& ground = Primitives::CreatePrimitive(*world_, PrimitiveType::Plane);
  ground.transform().SetLocalScale({4, 1, 4});
  ground.GetComponent<MeshRenderer>()->sharedMaterial = Solid("Standard", Color::White());
  GameObject& wall = Primitives::CreatePrimitive(*world_, PrimitiveType::Cube);
  wall.transform().SetPosition({0, 6, -11});  // 3 m behind the camera, 12 m tall: its shadow ends at z = +1
  wall.transform().SetLocalScale({6, 12, 0.5f});
  wall.GetComponent<MeshRenderer>()->sharedMaterial = Solid("Standard", Color::White());

  struct Case {
    const char* what;
    bool castShadows;
    bool shaded;
  };
  for (const Case& c : {Case{"wall casting", true, true}, Case{"wall not casting", false, false}}) {
    wall.GetComponent<MeshRenderer>()->castShadows = c.castShadows;
    const PixelImage image = Frame();
    const Vector3 behindWall = camera->WorldToScreenPoint({0, 0, -1});
    const Vector3 open = camera->WorldToScreenPoint({5, 0, -1});
    const Color32 under = image.At(static_cast<int>(behindWall.x), kHeight - 1 - static_cast<int>(behindWall.y));
    const Color32 beside = image.At(static_cast<int>(open.x), kHeight - 1 - static_cast<int>(open.y));
    if (c.shaded) {
      EXPECT_LT(under.r + 40, beside.r) << c.what << ": under " << Describe(under) << " beside " << Describe(beside);
    } else {
      EXPECT_NEAR(under.r, beside.r, 12) << c.what << ": under " << Describe(under) << " beside " << Describe(beside);
    }
  }
}

// Point lights and fog are compiled into the lit programs only when a frame has them: each
// must still reach the picture. A white wall in the dark, lit by a red point light; then fog.
TEST_F(RenderPixelsTest, PointLightsAndFogReachThePicture) {
  QualitySettings::SetQualityLevel(2);  // one point light a pixel
  RenderSettings& look = RenderSettings::Of(*world_);
  look.ambientLight = Color::Black();
  GameObject& eye = world_->CreateGameObject("Camera");
  eye.transform().SetPosition({0, 0, -5});
  Camera* camera = eye.AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color::Black();
  GameObject& wall = Primitives::CreatePrimitive(*world_, PrimitiveType::Cube);
  wall.transform().SetLocalScale({30, 30, 0.5f});
  wall.GetComponent<MeshRenderer>()->sharedMaterial = Solid("Standard", Color::White());

  const Color32 dark = Frame().At(kWidth / 2, kHeight / 2);
  EXPECT_LT(dark.r, 20) << "no light: " << Describe(dark);

  GameObject& lamp = world_->CreateGameObject("Lamp");
  lamp.transform().SetPosition({0, 0, -1});
  Light* point = lamp.AddComponent<Light>();
  point->type = LightType::Point;
  point->color = Color::Red();
  point->range = 5.0f;
  const Color32 lit = Frame().At(kWidth / 2, kHeight / 2);
  EXPECT_TRUE(lit.r > 100 && lit.g < 30) << "point light: " << Describe(lit);

  look.fog = true;
  look.fogColor = Color::Green();
  look.fogDensity = 1.0f;  // 5 m away: all fog
  const Color32 fogged = Frame().At(kWidth / 2, kHeight / 2);
  EXPECT_TRUE(IsGreen(fogged)) << "fog: " << Describe(fogged);
}


// A renderer's cull distance, scaled by the quality level, hides it (and its shadow) far away.
TEST_F(RenderPixelsTest, CullDistanceHidesASmallThingFarAwayByQualityLevel) {
  GameObject& eye = world_->CreateGameObject("Camera");
  Camera* camera = eye.AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color::Black();
  camera->farClipPlane = 500.0f;
  GameObject& sun = world_->CreateGameObject("Sun");
  sun.transform().SetEulerAngles({20, 10, 0});
  sun.AddComponent<Light>()->shadows = LightShadows::Soft;
  GameObject& box = Primitives::CreatePrimitive(*world_, PrimitiveType::Cube);
  box.GetComponent<MeshRenderer>()->sharedMaterial = Solid("Standard", Color::Red());
  box.GetComponent<MeshRenderer>()->cullDistance = 40.0f;  // m at High
  struct Case {
    int level;  // lod bias 0.5 at Very Low, 1 at High, 2 at Ultra
    float distance;
    bool drawn;
  };
  for (const Case& c : {Case{3, 20.0f, true}, Case{3, 60.0f, false}, Case{5, 60.0f, true}, Case{0, 30.0f, false},
                        Case{0, 15.0f, true}}) {
    QualitySettings::SetQualityLevel(c.level);
    // As big on the screen at every distance: a box 0.1 of its distance across.
    box.transform().SetPosition({0, 0, c.distance});
    box.transform().SetLocalScale(Vector3::One() * (0.1f * c.distance));
    const Color32 middle = Frame().At(kWidth / 2, kHeight / 2);
    EXPECT_EQ(IsRed(middle), c.drawn) << "level " << c.level << " at " << c.distance << " m: " << Describe(middle);
  }
}
// The car paint's pearl layer shifts the body's colour between face-on and grazing; it is a tint,
// not added light: a pearl equal to the body colour changes nothing, and the complement of a blue
// body leaves it blue instead of washing it out to white.
TEST_F(RenderPixelsTest, PearlTintsTheCarPaintWithoutWashingItOut) {
  BuildBoxAndWall();
  box_->transform().SetEulerAngles({0, 50, 0});  // both faces seen at about 45 degrees
  auto paint = std::make_shared<Material>("Vorn/Car Paint");
  paint->SetColor("_BaseColor", Color(0.1f, 0.2f, 0.8f, 1));
  paint->SetColor("_FresnelColor", Color(0, 0, 0, 0));
  paint->SetColor("_FresnelColor2", Color(0, 0, 0, 0));
  paint->SetFloat("_Glossiness", 0.0f);
  box_->GetComponent<MeshRenderer>()->sharedMaterial = paint;
  const int x = kWidth / 2 - 10;
  const int y = kHeight / 2;
  const auto shade = [&](Color pearl) {
    paint->SetColor("_PearlescentColor", pearl);
    return Frame().At(x, y);
  };
  const Color32 plain = shade(Color(0, 0, 0, 0));
  const Color32 sameAsBody = shade(Color(0.1f, 0.2f, 0.8f, 1));
  const Color32 complement = shade(Color(0.9f, 0.8f, 0.2f, 1));
  ASSERT_GT(plain.b, plain.r + 40) << Describe(plain);
  for (const auto& [a, b] : {std::pair{plain.r, sameAsBody.r}, std::pair{plain.g, sameAsBody.g},
                             std::pair{plain.b, sameAsBody.b}}) {
    EXPECT_NEAR(a, b, 3) << Describe(plain) << " vs " << Describe(sameAsBody);
  }
  EXPECT_GT(complement.r + complement.g, plain.r + plain.g + 10) << Describe(complement);
  EXPECT_GT(complement.b, complement.r) << "washed out: " << Describe(complement);
  EXPECT_GT(complement.b, complement.g) << "washed out: " << Describe(complement);
}
}  // namespace
}  // namespace engine
