// Each world has its own drawing surface: two worlds side by side, one at the 1280 x 720 default
// and one at a phone's 2400 x 1080, each lay out their cameras, retained canvases and
// immediate-mode UI on their own size. When the size belonged to the process, the last size set
// was the one both worlds used.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/data/Resources.h"
#include "platform/input/InputScript.h"
#include "platform/math/MathPrinters.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "platform/window/Screen.h"

namespace engine {
namespace {

// Draws one immediate-mode button and counts its clicks.
class CornerButton : public Component {
 public:
  Rect where;
  int clicks = 0;
  void OnGui() override { clicks += Gui::Button(where, "Far Right") ? 1 : 0; }
};

struct SizedWorld {
  int width;
  int height;
  std::unique_ptr<World> world = std::make_unique<World>();
  Camera* camera = nullptr;
  RectTransform* corner = nullptr;
  CornerButton* button = nullptr;
};

TEST(ScreenPerWorldTest, CamerasCanvasesAndTheImmediateUiFollowTheirOwnWorldsSize) {
  Resources::SetRoot(std::filesystem::path(VORN_DATA_DIR) / "resources");
  SizedWorld worlds[] = {{1280, 720}, {2400, 1080}};
  // The first world is never sized: a new world's surface is 1280 x 720.
  Screen::Of(*worlds[1].world).SetSize(2400, 1080);
  for (SizedWorld& sized : worlds) {
    World& world = *sized.world;
    UiService::Of(world);
    GameObject& eye = world.CreateGameObject("Eye");
    eye.transform().SetPosition({0, 2, -10});
    sized.camera = eye.AddComponent<Camera>();
    // A label pinned to the top right corner of a screen-space canvas.
    GameObject& canvas = world.CreateGameObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    GameObject& label = world.CreateGameObject("Lap");
    label.transform().SetParent(&canvas.transform(), false);
    sized.corner = label.AddComponent<RectTransform>();
    sized.corner->anchorMin = sized.corner->anchorMax = sized.corner->pivot = {1.0f, 1.0f};
    sized.corner->sizeDelta = {200.0f, 50.0f};
    label.AddComponent<Text>()->text = "Lap 1";
    // An immediate-mode button beyond the narrower screen's right edge.
    sized.button = world.CreateGameObject("Menu").AddComponent<CornerButton>();
    sized.button->where = {2000, 20, 150, 50};
    world.AddService<InputScriptPlayer>(world, InputScript::Parse("@2 touch 2050 40\n", "far right"));
  }
  // Side by side, frame by frame: the touch begins in frame 2 and lifts in frame 3.
  for (int frame = 0; frame < 4; ++frame) {
    for (SizedWorld& sized : worlds) sized.world->Tick(0.1f);
  }

  for (const SizedWorld& sized : worlds) {
    SCOPED_TRACE(sized.width);
    const auto w = static_cast<float>(sized.width);
    const auto h = static_cast<float>(sized.height);
    const Screen& screen = Screen::Of(*sized.world);
    EXPECT_EQ(screen.width(), sized.width);
    EXPECT_EQ(screen.height(), sized.height);
    EXPECT_FALSE(screen.fullScreen());

    // The camera: aspect, projection (a 60 degree view: x scale = cot(30) / aspect) and the
    // middle of its screen.
    EXPECT_NEAR(sized.camera->aspect(), w / h, 1e-5f);
    EXPECT_NEAR(sized.camera->projectionMatrix()(0, 0), 1.7320508f / (w / h), 1e-4f);
    const Vector3 ahead = sized.camera->WorldToScreenPoint({0, 2, 10});
    EXPECT_NEAR(ahead.x, w / 2.0f, 1e-2f);
    EXPECT_NEAR(ahead.y, h / 2.0f, 1e-2f);

    // The corner label: 200 x 50 at the top right (origin top left), placed by itself and by the UI pass.
    const Rect topRight{w - 200.0f, 0.0f, 200.0f, 50.0f};
    EXPECT_EQ(sized.corner->ScreenRect(), topRight);
    const UiRecord* drawn = UiService::Of(*sized.world).FindRecord("Text", "Lap 1");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->rect, topRight);

    // The immediate-mode screen: the wide world's button is on screen and takes the touch; the
    // narrow world's lies past its right edge, so the same touch misses it.
    EXPECT_EQ(sized.button->clicks, sized.width > 2050 ? 1 : 0);
  }
}

}  // namespace
}  // namespace engine
