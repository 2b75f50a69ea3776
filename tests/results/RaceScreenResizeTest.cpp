// A race in a window that the player resizes, or switches to fullscreen and back: the HUD stays
// anchored to the screen's corners and edges (each piece keeps its margins in the canvas's own
// units), nothing leaves the screen, the HUD's panels never run into each other (also in a window
// narrower than 16:9, where the canvas shrinks to the width), and the race camera's aspect follows
// the window. The resize comes from an input script, as a player's window event would, in a
// shipped race scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/host/GameHost.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiService.h"
#include "platform/window/Screen.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornStatistics.h"
#include "race/hud/VornStatsGUI.h"
#include "race/player/DriveHint.h"
#include "support/GameHostTest.h"

namespace vorn {
namespace {

constexpr float kStep = 0.02f;  // s, the game's frame at 50 a second
struct Size {
  int width;
  int height;
};

// The race canvases are laid out on 1920 x 1080 reference pixels: scaled by the screen's height,
// or by its width on a screen narrower than that.
float ScaleAt(const Size& size) {
  return std::min(static_cast<float>(size.width) / 1920.0f, static_cast<float>(size.height) / 1080.0f);
}
constexpr std::string_view kHudPath = "Canvas/Hud/";
// The HUD's panels, each at its corner or edge: none may cover another.
constexpr std::string_view kPanels[] = {"PositionPanel", "Standings", "LapPanel", "MiniMap", "Buttons", "Gauges", "Meters"};

/// Each panel's extent on the screen: everything drawn under it.
std::map<std::string, engine::Rect> PanelExtents(const std::map<std::string, engine::Rect>& layout) {
  std::map<std::string, engine::Rect> extents;
  for (const std::string_view panel : kPanels) {
    const std::string segment = "/" + std::string(panel) + "/";
    const std::string last = "/" + std::string(panel) + " (";
    for (const auto& [path, rect] : layout) {
      if (path.find(segment) == std::string::npos && path.find(last) == std::string::npos) continue;
      auto [it, fresh] = extents.emplace(std::string(panel), rect);
      if (!fresh) {
        it->second = engine::Rect::MinMaxRect(std::min(it->second.x, rect.x), std::min(it->second.y, rect.y),
                                              std::max(it->second.XMax(), rect.XMax()), std::max(it->second.YMax(), rect.YMax()));
      }
    }
  }
  return extents;
}

/// What the last UI pass drew of the race HUD, by object path.
std::map<std::string, engine::Rect> HudLayout(engine::World& world) {
  std::map<std::string, engine::Rect> layout;
  for (const engine::UiRecord& record : engine::UiService::Of(world).LastFrame()) {
    if (record.objectPath.starts_with(kHudPath) && record.rect.width > 0.0f && record.rect.height > 0.0f) {
      layout.emplace(record.objectPath + " (" + record.kind + ")", record.rect);
    }
  }
  return layout;
}

// The shipped "Green Lands Track" in a host and a profile of its own, its HUD drawn headless (the HUD
// canvas shows with the countdown; headless it would stay hidden, as nothing draws it). No error is
// logged on the way.
class RaceScreenResizeTest : public ::test::GameHostTest {
 protected:
  void SetUp() override {
    GameHostTest::SetUp();
    ASSERT_TRUE(host_->LoadScene("Green Lands Track"));
    VornStatsGUI* overlay = host_->world().FindObjectOfType<VornStatsGUI>();
    ASSERT_NE(overlay, nullptr);
    overlay->showWithoutWindow = true;
  }
  void TearDown() override {
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0) << (log_.Entries().empty() ? "" : log_.Entries().front().text);
    GameHostTest::TearDown();
  }

  engine::LogCapture log_{true};
};

TEST_F(RaceScreenResizeTest, TheHudStaysAnchoredAndTheCameraFollowsTheWindow) {
  {
    engine::GameHost& host = *host_;
    engine::World& world = host.world();
    host.RunFrames(500, kStep);  // the countdown is over and the race runs
    // Time stands still (tweens and cars with it) so that only the window changes what is drawn.
    world.time().SetTimeScale(0.0f);
    const uint64_t at = world.CurrentFrameNumber();
    world.AddService<engine::InputScriptPlayer>(
        world, engine::InputScript::Parse("@" + std::to_string(at + 3) + " window 2400 1080\n@" + std::to_string(at + 6) +
                                              " fullscreen on\n@" + std::to_string(at + 9) + " fullscreen off\n@" +
                                              std::to_string(at + 9) + " window 1280 720\n@" + std::to_string(at + 12) +
                                              " window 1000 800\n",
                                          "resize"));
    // Each step ends on a frame after which the script changes nothing (an action of frame N is
    // applied when frame N-1 ends), so the screen read then is the one the frame was drawn on.
    const struct Step {
      int frames;
      Size size;
      bool fullscreen;
    } steps[] = {{1, {1280, 720}, false}, {3, {2400, 1080}, false}, {3, {2400, 1080}, true}, {3, {1280, 720}, false},
                 {3, {1000, 800}, false}};
    std::map<std::string, engine::Rect> first;
    Size firstSize{};
    for (const Step& step : steps) {
      host.RunFrames(step.frames, kStep);
      const engine::Screen& screen = engine::Screen::Of(world);
      ASSERT_EQ(screen.width(), step.size.width);
      ASSERT_EQ(screen.height(), step.size.height);
      EXPECT_EQ(screen.fullScreen(), step.fullscreen);
      SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
      const engine::Camera* camera = engine::Camera::main(world);
      ASSERT_NE(camera, nullptr);
      EXPECT_NEAR(camera->aspect(), static_cast<float>(step.size.width) / static_cast<float>(step.size.height), 1e-4f);
      const std::map<std::string, engine::Rect> layout = HudLayout(world);
      ASSERT_GT(layout.size(), 10u) << "the race HUD was not drawn";
      const std::map<std::string, engine::Rect> panels = PanelExtents(layout);
      EXPECT_EQ(panels.size(), std::size(kPanels));
      for (auto a = panels.begin(); a != panels.end(); ++a) {
        for (auto b = std::next(a); b != panels.end(); ++b) {
          EXPECT_FALSE(a->second.Overlaps(b->second)) << a->first << " runs into " << b->first;
        }
      }
      for (const auto& [path, rect] : layout) {
        EXPECT_GE(rect.x, -0.5f) << path;
        EXPECT_GE(rect.y, -0.5f) << path;
        EXPECT_LE(rect.XMax(), step.size.width + 0.5f) << path;
        EXPECT_LE(rect.YMax(), step.size.height + 0.5f) << path;
      }
      if (first.empty()) {
        first = layout;
        firstSize = step.size;
        continue;
      }
      for (const auto& [path, rect] : layout) {
        const auto before = first.find(path);
        if (before == first.end()) continue;
        const engine::Rect& was = before->second;
        const float scaleWas = ScaleAt(firstSize);
        const float scaleNow = ScaleAt(step.size);
        // Sizes scale with the canvas.
        EXPECT_NEAR(rect.width / scaleNow, was.width / scaleWas, 1.5f) << path;
        EXPECT_NEAR(rect.height / scaleNow, was.height / scaleWas, 1.5f) << path;
        const auto anchored = [](float start, float size, float screen, float scale, float startWas, float sizeWas,
                                 float screenWas, float scaleWas) {
          const float left = start / scale - startWas / scaleWas;
          const float right = (screen - start - size) / scale - (screenWas - startWas - sizeWas) / scaleWas;
          const float middle = (start + size / 2 - screen / 2) / scale - (startWas + sizeWas / 2 - screenWas / 2) / scaleWas;
          return std::min({std::abs(left), std::abs(right), std::abs(middle)}) < 1.5f;
        };
        EXPECT_TRUE(anchored(rect.x, rect.width, static_cast<float>(step.size.width), scaleNow, was.x, was.width,
                             static_cast<float>(firstSize.width), scaleWas))
            << path << " lost its place across the screen";
        EXPECT_TRUE(anchored(rect.y, rect.height, static_cast<float>(step.size.height), scaleNow, was.y, was.height,
                             static_cast<float>(firstSize.height), scaleWas))
            << path << " lost its place down the screen";
        if (step.size.width == firstSize.width && step.size.height == firstSize.height) {
          EXPECT_NEAR(rect.x, was.x, 0.5f) << path << " is not back where it was";
          EXPECT_NEAR(rect.y, was.y, 0.5f) << path << " is not back where it was";
        }
      }
    }
  }
}

/// Where the player's car is drawn: the corners of its meshes through the camera (pixels, origin top
/// left). Each mesh's own box turns with it, so the box hugs the body.
engine::Rect CarOnScreen(engine::World& world) {
  const VornCarControllerAI* car = VornStatistics::CurrentCar(world).Get();
  const engine::Camera* camera = engine::Camera::main(world);
  if (!car || !camera) return {};
  float lowX = 1e30f, lowY = 1e30f, highX = -1e30f, highY = -1e30f;
  const float height = static_cast<float>(engine::Screen::Of(world).height());
  for (const engine::MeshRenderer* mesh : car->transform().root().gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
    if (!mesh->enabled() || !mesh->gameObject().activeInHierarchy()) continue;
    const engine::Bounds box = mesh->localBounds();
    for (int corner = 0; corner < 8; ++corner) {
      const engine::Vector3 local{corner & 1 ? box.Max().x : box.Min().x, corner & 2 ? box.Max().y : box.Min().y,
                                  corner & 4 ? box.Max().z : box.Min().z};
      const engine::Vector3 screen = camera->WorldToScreenPoint(mesh->transform().TransformPoint(local));
      lowX = std::min(lowX, screen.x);
      highX = std::max(highX, screen.x);
      lowY = std::min(lowY, height - screen.y);
      highY = std::max(highY, height - screen.y);
    }
  }
  return engine::Rect::MinMaxRect(lowX, lowY, highX, highY);
}

// During the countdown the controls' hint (the keys' panel, and the touch controls' panel that takes
// its place on a touch car) covers neither the player's car in the chase view nor the countdown
// number, on desktop, phone and narrower screens.
TEST_F(RaceScreenResizeTest, TheControlsHintKeepsClearOfTheCarAndTheCountdown) {
  {
    engine::GameHost& host = *host_;
    engine::World& world = host.world();
    const auto countdownShown = [&world] {
      for (const engine::UiRecord& record : engine::UiService::Of(world).LastFrame()) {
        if (record.objectPath == "Canvas/Hud/Countdown/Number" && record.kind == "Text" && !record.text.empty()) return true;
      }
      return false;
    };
    for (int frame = 0; frame < 1000 && !countdownShown(); ++frame) host.RunFrames(1, kStep);
    ASSERT_TRUE(countdownShown()) << "the countdown never showed";
    world.time().SetTimeScale(0.0f);
    // Both panels up at once, to see where each one would sit.
    DriveHint* hint = world.FindObjectOfType<DriveHint>();
    ASSERT_NE(hint, nullptr);
    hint->SetEnabled(false);
    for (const auto* panel : {&hint->keysPanel, &hint->touchPanel}) {
      ASSERT_NE(panel->Get(), nullptr);
      panel->Get()->SetActive(true);
    }
    for (const Size size : {Size{1280, 720}, Size{1920, 1080}, Size{2400, 1080}, Size{1024, 768}, Size{1280, 800}}) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
      engine::Screen::Of(world).SetSize(size.width, size.height);
      host.RunFrames(2, kStep);
      const engine::Rect car = CarOnScreen(world);
      ASSERT_GT(car.width, 0.0f);
      std::map<std::string, engine::Rect> drawn;
      for (const engine::UiRecord& record : engine::UiService::Of(world).LastFrame()) {
        if (record.kind == "Image" || record.kind == "Text") drawn.emplace(record.objectPath + " (" + record.kind + ")", record.rect);
      }
      const auto countdown = drawn.find("Canvas/Hud/Countdown/Number (Text)");
      ASSERT_NE(countdown, drawn.end());
      for (const char* panel : {"Canvas/Hud/DriveHint (Image)", "Canvas/Hud/TouchHint (Image)"}) {
        SCOPED_TRACE(panel);
        const auto found = drawn.find(panel);
        ASSERT_NE(found, drawn.end()) << "the hint was not drawn";
        EXPECT_FALSE(found->second.Overlaps(car)) << "the hint covers the player's car: " << car.y << ".." << car.YMax() << " " << car.x << ".." << car.XMax() << " vs " << found->second.y << ".." << found->second.YMax();
        EXPECT_FALSE(found->second.Overlaps(countdown->second)) << "the hint covers the countdown";
        EXPECT_GE(found->second.x, 0.0f);
        EXPECT_LE(found->second.XMax(), static_cast<float>(size.width));
        EXPECT_LE(found->second.YMax(), static_cast<float>(size.height));
      }
    }
  }
}

}  // namespace
}  // namespace vorn
