// The UI painted by Dear ImGui on a real GL context (SDL's offscreen driver when there is no
// display): pictures drawn by the immediate-mode and the retained UI show their pixels, upright
// and tinted; name tags on world-space canvases hide behind what the camera sees in front of
// them. Skipped, with the reason, when no GL context can be made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderService.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"
#include "platform/ui/detail/ImGuiUiBackend.h"
#include "platform/window/Window.h"
#include "platform/window/detail/SdlAccess.h"
#include "support/TempDirectory.h"
#include "support/TestWindow.h"
#include "support/UiElements.h"

namespace engine {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;

// A 4 x 4 PNG: the top two rows green (40, 200, 60), the bottom two magenta (200, 40, 200).
const unsigned char kTwoBandPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9, 0xf1, 0x9e, 0x7e, 0x00, 0x00, 0x00,
    0x1a, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xd0, 0x38, 0x61, 0xf3, 0x1f, 0x19, 0x33, 0x60, 0x08, 0x9c,
    0xd0, 0x38, 0xf1, 0x1f, 0x19, 0x63, 0x08, 0x00, 0x00, 0xd9, 0x48, 0x27, 0x11, 0xb2, 0x59, 0x1a, 0x51, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

using test::Describe;
bool Near(Color32 c, int r, int g, int b) {
  return std::abs(c.r - r) <= 12 && std::abs(c.g - g) <= 12 && std::abs(c.b - b) <= 12;
}

// Runs any drawing function as its OnGui pass.
class GuiPass : public Component {
 public:
  std::function<void()> draw;
  void OnGui() override {
    if (draw) draw();
  }
};

class UiPixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QualitySettings::SetQualityLevel(3);  // the default level: anti-aliased, shadows on
    window_ = test::OpenHiddenWindow(kWidth, kHeight);
    if (!window_) {
      GTEST_SKIP() << "No OpenGL 3.3 context could be made here (no display and no offscreen driver).";
    }
    std::filesystem::create_directories(resources_.Path() / "Textures");
    std::ofstream(resources_.Path() / "Textures" / "Bands.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kTwoBandPng), sizeof(kTwoBandPng));
    Resources::SetRoot(resources_.Path());
    world_ = std::make_unique<World>();
    service_ = &world_->AddService<RenderService>(*window_);
    ASSERT_TRUE(InstallImGuiUi(*world_, detail::NativeSdlWindow(), detail::NativeGlContext()));

    GameObject& eye = world_->CreateGameObject("Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 1, -5});
    camera_ = eye.AddComponent<Camera>();
    camera_->clearFlags = CameraClearFlags::SolidColor;
    camera_->backgroundColor = Color::Black();
  }
  void TearDown() override {
    world_.reset();
    window_.reset();
    Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
  }

  PixelImage Frame() {
    world_->Tick(0.02f);
    PixelImage image;
    EXPECT_TRUE(service_->ReadScreen(image));
    return image;
  }

  /// A retained element under `parent`, centred at `position` (canvas pixels, y up), `size` pixels.
  GameObject& Element(const std::string& name, GameObject& parent, Vector2 position, Vector2 size) {
    return test::UiElement(*world_, name, parent, position, size);
  }

  test::TempDirectory resources_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<World> world_;
  RenderService* service_ = nullptr;
  Camera* camera_ = nullptr;
};

// Each picture's top band must be at its top (the GPU keeps rows the other way up), times its tint.
TEST_F(UiPixelsTest, ImmediateAndRetainedPicturesShowTheTexturesPixels) {
  auto drawn = std::make_shared<Texture2D>(2, 2, Color32(250, 220, 30, 255));  // yellow, made by code
  drawn->SetPixel(0, 1, Color32(30, 60, 230, 255));                             // bottom row blue
  drawn->SetPixel(1, 1, Color32(30, 60, 230, 255));
  drawn->filterMode = FilterMode::Point;

  auto* pass = world_->CreateGameObject("Menu").AddComponent<GuiPass>();
  pass->draw = [drawn] {
    Gui::DrawTexture({10, 10, 40, 40}, TextureRef{"Textures/Bands"});  // no extension: the .png is found
    Gui::DrawTexture({60, 10, 40, 40}, TextureRef{"Textures/Bands.png"}, ScaleMode::StretchToFill,
                     Color(1.0f, 0.0f, 0.0f, 1.0f));
    Gui::DrawTexture({110, 10, 40, 40}, TextureRef::Of(drawn));
  };
  GameObject& canvasObject = world_->CreateGameObject("Canvas");
  canvasObject.AddComponent<RectTransform>();
  canvasObject.AddComponent<Canvas>();
  // Canvas pixels from the screen centre, y up: this image covers x 10..50, y 90..130 from the top left.
  Element("Pedal", canvasObject, {-70, -35}, {40, 40}).AddComponent<Image>()->sprite = TextureRef{"Textures/Bands.png"};
  Element("Badge", canvasObject, {-20, -35}, {40, 40}).AddComponent<Image>()->sprite = TextureRef::Of(drawn);

  const PixelImage image = Frame();
  struct Probe {
    const char* what;
    int x, y;
    int r, g, b;
  };
  const Probe probes[] = {
      {"immediate, by path: top", 30, 18, 40, 200, 60},       {"immediate, by path: bottom", 30, 42, 200, 40, 200},
      {"immediate, red tint: top", 80, 18, 40, 0, 0},         {"immediate, red tint: bottom", 80, 42, 200, 0, 0},
      {"immediate, texture: top", 130, 18, 250, 220, 30},     {"immediate, texture: bottom", 130, 42, 30, 60, 230},
      {"retained, by path: top", 30, 98, 40, 200, 60},        {"retained, by path: bottom", 30, 122, 200, 40, 200},
      {"retained, texture: top", 80, 98, 250, 220, 30},       {"retained, texture: bottom", 80, 122, 30, 60, 230},
      {"nothing drawn", 180, 140, 0, 0, 0},
  };
  for (const Probe& probe : probes) {
    const Color32 c = image.At(probe.x, probe.y);
    EXPECT_TRUE(Near(c, probe.r, probe.g, probe.b)) << probe.what << ": " << Describe(c);
  }
}

// Plain panels are drawn without a texture and pictures with one, yet in the order painted: a
// translucent panel over a picture blends with it, a picture painted after the panel covers it, a
// panel with no alpha changes nothing. The second frame shows the same, so the UI pass leaves no
// GL state (scissor, blending) behind for the renderer's next frame.
TEST_F(UiPixelsTest, PanelsAndPicturesBlendInPaintOrder) {
  auto drawn = std::make_shared<Texture2D>(2, 2, Color32(250, 220, 30, 255));  // yellow top, blue bottom
  drawn->SetPixel(0, 1, Color32(30, 60, 230, 255));
  drawn->SetPixel(1, 1, Color32(30, 60, 230, 255));
  drawn->filterMode = FilterMode::Point;
  GameObject& canvasObject = world_->CreateGameObject("Canvas");
  canvasObject.AddComponent<RectTransform>();
  canvasObject.AddComponent<Canvas>();
  // From the top left: the bands picture covers x 20..60, the veil x 40..120, the badge x 80..120; all y 55..95.
  Element("Bands", canvasObject, {-60, 0}, {40, 40}).AddComponent<Image>()->sprite = TextureRef{"Textures/Bands.png"};
  Element("Veil", canvasObject, {-20, 0}, {80, 40}).AddComponent<Image>()->color = Color(1.0f, 0.0f, 0.0f, 0.5f);
  Element("Badge", canvasObject, {20, 0}, {40, 40}).AddComponent<Image>()->sprite = TextureRef::Of(drawn);
  Element("Ghost", canvasObject, {0, 0}, {kWidth, kHeight}).AddComponent<Image>()->color = Color(1.0f, 1.0f, 1.0f, 0.0f);

  struct Probe {
    const char* what;
    int x, y;
    int r, g, b;
  };
  const Probe probes[] = {
      {"picture alone", 30, 65, 40, 200, 60},
      {"half red over the picture", 50, 65, 147, 100, 30},
      {"half red over the black view", 70, 65, 128, 0, 0},
      {"badge over the veil: top", 100, 65, 250, 220, 30},
      {"badge over the veil: bottom", 100, 85, 30, 60, 230},
      {"nothing but the invisible panel", 160, 65, 0, 0, 0},
      {"below everything", 100, 120, 0, 0, 0},
  };
  for (int frame = 1; frame <= 2; ++frame) {
    const PixelImage image = Frame();
    for (const Probe& probe : probes) {
      const Color32 c = image.At(probe.x, probe.y);
      EXPECT_TRUE(Near(c, probe.r, probe.g, probe.b)) << "frame " << frame << ", " << probe.what << ": " << Describe(c);
    }
  }
}

TEST_F(UiPixelsTest, MissingPictureIsLoggedOnceAndOutlined) {
  auto* pass = world_->CreateGameObject("Menu").AddComponent<GuiPass>();
  pass->draw = [] { Gui::DrawTexture({10, 10, 40, 40}, TextureRef{"Textures/Nowhere.png"}); };
  LogCapture log(true);
  Frame();
  const PixelImage image = Frame();
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(Near(image.At(30, 30), 0, 0, 0)) << Describe(image.At(30, 30));  // an outline, not filled
}

// Below render scale 1 the 3D view is drawn into a smaller picture and stretched over the whole
// window; the UI is drawn afterwards at the window's size, so a line one pixel high stays one
// pixel high, and a screenshot is the window's size.
TEST_F(UiPixelsTest, ScaledViewFillsTheWindowAndTheUiStaysSharp) {
  auto unlit = [](Color color) {
    auto material = std::make_shared<Material>("Unlit/Color");
    material->SetColor("_Color", color);
    return material;
  };
  GameObject& wall = Primitives::CreatePrimitive(*world_, PrimitiveType::Cube);
  wall.transform().SetPosition({0, 1, 3});
  wall.transform().SetLocalScale({40, 40, 0.2f});
  wall.GetComponent<MeshRenderer>()->sharedMaterial = unlit(Color::Blue());
  GameObject& box = Primitives::CreatePrimitive(*world_, PrimitiveType::Cube);
  box.transform().SetPosition({1, 1, 0});
  box.GetComponent<MeshRenderer>()->sharedMaterial = unlit(Color::Red());

  auto white = std::make_shared<Texture2D>(1, 1, Color32(255, 255, 255, 255));
  auto* pass = world_->CreateGameObject("Hud").AddComponent<GuiPass>();
  pass->draw = [white] { Gui::DrawTexture({0, 40, kWidth, 1}, TextureRef::Of(white)); };

  struct Case {
    float scale;
    int level;
    int pictureWidth, pictureHeight;
  };
  for (const Case& c : {Case{1.0f, 0, kWidth, kHeight}, Case{0.5f, 0, kWidth / 2, kHeight / 2},
                        Case{0.5f, 3, kWidth / 2, kHeight / 2}, Case{0.6f, 3, 120, 90}}) {
    QualitySettings::SetQualityLevel(c.level);
    service_->dynamicResolution().SetFixedScale(c.scale);
    const PixelImage image = Frame();
    const std::string what = "scale " + std::to_string(c.scale) + ", level " + std::to_string(c.level);
    EXPECT_EQ(service_->renderWidth(), c.pictureWidth) << what;
    EXPECT_EQ(service_->renderHeight(), c.pictureHeight) << what;
    ASSERT_EQ(image.width, kWidth) << what;
    ASSERT_EQ(image.height, kHeight) << what;
    // The wall reaches every corner of the window, the box sits right of the middle.
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{kWidth - 2, 1}, std::pair{1, kHeight - 2},
                               std::pair{kWidth - 2, kHeight - 2}}) {
      EXPECT_TRUE(Near(image.At(x, y), 0, 0, 255)) << what << ", corner " << x << "," << y << ": "
                                                   << Describe(image.At(x, y));
    }
    EXPECT_TRUE(Near(image.At(kWidth / 2 + 25, kHeight / 2 + 10), 255, 0, 0))
        << what << ", box: " << Describe(image.At(kWidth / 2 + 25, kHeight / 2 + 10));
    // The UI line: white on its row, the wall's blue right above and below it.
    for (const int x : {5, kWidth / 3, kWidth - 6}) {
      EXPECT_TRUE(Near(image.At(x, 40), 255, 255, 255))
          << what << ", line at x " << x << ": " << Describe(image.At(x, 40));
      EXPECT_TRUE(Near(image.At(x, 39), 0, 0, 255)) << what << ", above the line: " << Describe(image.At(x, 39));
      EXPECT_TRUE(Near(image.At(x, 41), 0, 0, 255)) << what << ", below the line: " << Describe(image.At(x, 41));
    }
  }
  service_->dynamicResolution().ClearFixedScale();
}

// A white tag hangs at (0, 1, 0), 5 m in front of the camera; a blue wall stands between them or behind.
// Without physics the depth picture tells; with physics a ray against the wall's collider.
TEST_F(UiPixelsTest, WorldSpaceTagHidesBehindWhatTheCameraSees) {
  GameObject& tag = world_->CreateGameObject("Tag");
  tag.transform().SetPosition({0, 1, 0});
  tag.transform().SetLocalScale({0.01f, 0.01f, 0.01f});  // 100 canvas pixels a metre
  tag.AddComponent<RectTransform>()->sizeDelta = {100, 100};
  tag.AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
  Element("Plate", tag, {0, 0}, {100, 100}).AddComponent<Image>()->color = Color::White();

  GameObject& wall = Primitives::CreatePrimitive(*world_, PrimitiveType::Cube);
  wall.transform().SetLocalScale({6, 6, 0.2f});
  auto unlit = std::make_shared<Material>("Unlit/Color");
  unlit->SetColor("_Color", Color::Blue());
  wall.GetComponent<MeshRenderer>()->sharedMaterial = unlit;

  struct Case {
    const char* what;
    float wallZ;  ///< m along the view; the tag is at 0, the camera at -5
    bool tagShown;
  };
  // Level 0 draws straight into the window; level 3 into an anti-aliased picture of its own; at
  // render scale 0.5 the depth read is the smaller picture's.
  for (const bool colliders : {false, true}) {
    if (colliders) {
      world_->AddService<PhysicsWorld>(PhysicsSettings());
      wall.AddComponent<BoxCollider>();
    }
    for (const float scale : {1.0f, 0.5f}) {
      service_->dynamicResolution().SetFixedScale(scale);
      for (const int level : {0, 3}) {
        QualitySettings::SetQualityLevel(level);
        for (const Case& c : {Case{"wall between camera and tag", -2.0f, false}, Case{"wall behind the tag", 2.0f, true},
                              Case{"wall just behind the tag", 0.15f, true}}) {
          wall.transform().SetPosition({0, 1, c.wallZ});
          const PixelImage image = Frame();
          const Color32 middle = image.At(kWidth / 2, kHeight / 2);
          const std::string what = std::string(colliders ? "colliders, " : "depth, ") + "scale " +
                                     std::to_string(scale) + ", level " + std::to_string(level) + ", " + c.what;
          if (c.tagShown) {
            EXPECT_TRUE(Near(middle, 255, 255, 255)) << what << ": " << Describe(middle);
          } else {
            EXPECT_TRUE(middle.b > 200 && middle.r < 60) << what << ": " << Describe(middle);
          }
        }
      }
    }
  }
  service_->dynamicResolution().ClearFixedScale();
  // Without the wall the tag shows again.
  wall.SetActive(false);
  const Color32 middle = Frame().At(kWidth / 2, kHeight / 2);
  EXPECT_TRUE(Near(middle, 255, 255, 255)) << "no wall: " << Describe(middle);
}

}  // namespace
}  // namespace engine
