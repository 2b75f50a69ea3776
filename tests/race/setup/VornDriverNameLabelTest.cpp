// The name label above a car keeps a legible size from the race camera, and the tags of a race
// stay readable together: faded with distance, the nearer of two overlapping tags kept, none under
// a HUD panel, at desktop and phone resolutions alike.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/Screen.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornRaceStandings.h"
#include "race/setup/VornDriverNameLabel.h"

namespace vorn {
namespace {

// A tag as the race template makes it: a 300 x 60 world-space canvas at 0.01 m a canvas pixel with
// the driver's name centred in it.
engine::GameObject& MakeTag(engine::World& world, const std::string& name, engine::Vector3 position) {
  engine::GameObject& label = world.CreateGameObject("DriverNameLabel");
  label.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  label.transform().SetPosition(position);
  label.AddComponent<engine::RectTransform>()->sizeDelta = {300.0f, 60.0f};
  label.AddComponent<engine::Canvas>()->renderMode = engine::CanvasRenderMode::WorldSpace;
  engine::GameObject& text = world.CreateGameObject("Name");
  text.transform().SetParent(&label.transform(), false);
  text.AddComponent<engine::RectTransform>()->sizeDelta = {300.0f, 60.0f};
  auto* shown = text.AddComponent<engine::Text>();
  shown->text = name;
  shown->fontSize = 40;
  shown->alignment = engine::TextAnchor::MiddleCenter;
  label.AddComponent<VornDriverNameLabel>();
  return label;
}

// A desktop window and a phone in landscape.
struct ScreenSize {
  int width;
  int height;
};
constexpr ScreenSize kScreens[] = {{1280, 720}, {2400, 1080}};

// The screen at `size` and the race camera looking down +z from the origin.
void SetUpView(engine::World& world, ScreenSize size) {
  engine::Screen::Of(world).SetSize(size.width, size.height);
  engine::GameObject& cameraObject = world.CreateGameObject("RaceCamera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<engine::Camera>();
}

// The height of the tag's letters on the screen (px): the text's font size, through the camera.
float LetterHeightOnScreen(const engine::World& world, const engine::GameObject& label) {
  const engine::Camera* camera = engine::Camera::main(world);
  const engine::Text* text = label.GetComponentInChildren<engine::Text>(true);
  const float half = 0.5f * static_cast<float>(text->fontSize);
  const engine::Vector3 top = camera->WorldToScreenPoint(label.transform().TransformPoint({0.0f, half, 0.0f}));
  const engine::Vector3 bottom = camera->WorldToScreenPoint(label.transform().TransformPoint({0.0f, -half, 0.0f}));
  return std::abs(top.y - bottom.y);
}

// Near the camera the tag keeps the template's size (it is large there); further away its letters
// never drop below 18 px at 720 px height (27 px at 1080), also while it fades out: a tag is
// readable or gone.
TEST(VornDriverNameLabelTest, HiddenRightByTheCameraLegibleFarAwayFadedThenGone) {
  for (const ScreenSize size : kScreens) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    engine::World world;
    SetUpView(world, size);
    engine::GameObject& labelObject = MakeTag(world, "Ana Petrova", {0.0f, 0.0f, 0.0f});
    auto* canvas = labelObject.GetComponent<engine::Canvas>();
    auto* label = labelObject.GetComponent<VornDriverNameLabel>();
    const float least = 0.025f * static_cast<float>(size.height);

    struct Case {
      float distance;  // m from the camera
      bool shown;
      float alpha;
      bool templateSize;  // drawn at the template's scale (large enough there)
    };
    const Case cases[] = {{4.0f, false, 0.0f, true},   {10.0f, true, 1.0f, true},   {12.0f, true, 1.0f, true},
                          {20.0f, true, 1.0f, false},  {40.0f, true, 1.0f, false},  {45.0f, true, 0.75f, false},
                          {59.0f, true, 0.05f, false}, {60.0f, false, 0.0f, false}, {400.0f, false, 0.0f, false}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.distance);
      labelObject.transform().SetPosition({0.0f, 0.0f, c.distance});
      world.Tick(0.02f);
      EXPECT_EQ(canvas->enabled(), c.shown);
      EXPECT_NEAR(label->shownAlpha(), c.alpha, 1e-4f);
      const float letters = LetterHeightOnScreen(world, labelObject);
      if (c.templateSize) {
        EXPECT_NEAR(labelObject.transform().localScale().x, 0.01f, 1e-6f);
        if (c.shown) {
          EXPECT_GT(letters, least);
        }
      } else {
        EXPECT_NEAR(letters, least, 0.01f * least) << "a tag further away keeps the least legible size";
      }
    }
  }
}

// The camera's own car carries no tag: behind it the player would read their own name floating
// over the road ahead. Another car as far away shows its tag; following that car swaps the two.
TEST(VornDriverNameLabelTest, TheFollowedCarsTagIsNeverDrawn) {
  engine::World world;
  SetUpView(world, kScreens[0]);
  const auto carWithTag = [&world](const std::string& name, engine::Vector3 position) -> VornCarControllerAI& {
    engine::GameObject& car = world.CreateGameObject(name + "'s car");
    car.transform().SetPosition(position);
    auto* driver = car.AddComponent<VornCarControllerAI>();
    driver->driverName = name;
    MakeTag(world, name, position + engine::Vector3{0.0f, 1.5f, 0.0f}).transform().SetParent(&car.transform(), true);
    return *driver;
  };
  VornCarControllerAI& player = carWithTag("Player", {0.0f, 0.0f, 14.0f});
  VornCarControllerAI& rival = carWithTag("Ana Petrova", {-6.0f, 0.0f, 14.0f});
  const auto tagOf = [](const VornCarControllerAI& car) {
    return car.gameObject().GetComponentInChildren<VornDriverNameLabel>(true);
  };
  VornRaceStandings::CurrentCar(world) = engine::Handle<VornCarControllerAI>(&player);
  world.Tick(0.02f);
  world.Tick(0.02f);
  EXPECT_EQ(tagOf(player)->shownAlpha(), 0.0f);
  EXPECT_EQ(tagOf(rival)->shownAlpha(), 1.0f);
  VornRaceStandings::CurrentCar(world) = engine::Handle<VornCarControllerAI>(&rival);
  world.Tick(0.02f);
  EXPECT_EQ(tagOf(player)->shownAlpha(), 1.0f);
  EXPECT_EQ(tagOf(rival)->shownAlpha(), 0.0f);
}

// A bunched field seen from the camera: the tags of cars close together on the screen, one behind a
// HUD panel, one far down the road.
TEST(VornDriverNameLabelTest, BunchedFieldShowsTheNearerOfOverlappingTagsAndNoneUnderAPanel) {
  for (const ScreenSize size : kScreens) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    engine::World world;
    SetUpView(world, size);
    // The HUD: a panel over the right middle of the screen (anchored in screen shares, so it sits on
    // the same part of the picture at both sizes).
    engine::GameObject& hud = world.CreateGameObject("Canvas");
    hud.AddComponent<engine::RectTransform>();
    auto* hudCanvas = hud.AddComponent<engine::Canvas>();
    engine::GameObject& panel = world.CreateGameObject("Standings");
    panel.transform().SetParent(&hud.transform(), false);
    auto* panelRect = panel.AddComponent<engine::RectTransform>();
    panelRect->anchorMin = {0.55f, 0.3f};
    panelRect->anchorMax = {0.75f, 0.7f};
    panelRect->sizeDelta = {0.0f, 0.0f};
    panel.AddComponent<engine::Image>()->color = {0.06f, 0.07f, 0.09f, 0.78f};

    auto* nearer = MakeTag(world, "Ana Petrova", {0.0f, 0.0f, 20.0f}).GetComponent<VornDriverNameLabel>();
    // Half a metre to the side and 3 m further: its name would be drawn across the nearer one's.
    auto* behind = MakeTag(world, "Jon Okafor", {0.5f, 0.1f, 23.0f}).GetComponent<VornDriverNameLabel>();
    auto* besidePanel = MakeTag(world, "Li Wei", {6.0f, 0.0f, 20.0f}).GetComponent<VornDriverNameLabel>();
    auto* clearLeft = MakeTag(world, "Sara Lind", {-6.0f, 0.0f, 20.0f}).GetComponent<VornDriverNameLabel>();
    auto* farAway = MakeTag(world, "Max Roth", {-20.0f, 0.0f, 90.0f}).GetComponent<VornDriverNameLabel>();

    struct Step {
      const char* what;
      bool hudShown;
      bool paused;
      float nearer, behind, besidePanel, clearLeft, farAway;  // alphas
    };
    const Step steps[] = {
        {"racing", true, false, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f},
        {"HUD off", false, false, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f},
        {"paused", false, true, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      hudCanvas->SetEnabled(step.hudShown);
      VornDriverNameLabel::SetCovered(world, VornDriverNameLabel::Cover::PauseMenu, step.paused);
      world.Tick(0.02f);
      EXPECT_NEAR(nearer->shownAlpha(), step.nearer, 1e-4f);
      EXPECT_NEAR(behind->shownAlpha(), step.behind, 1e-4f);
      EXPECT_NEAR(besidePanel->shownAlpha(), step.besidePanel, 1e-4f);
      EXPECT_NEAR(clearLeft->shownAlpha(), step.clearLeft, 1e-4f);
      EXPECT_NEAR(farAway->shownAlpha(), step.farAway, 1e-4f);
      EXPECT_EQ(behind->gameObject().GetComponent<engine::Canvas>()->enabled(), step.behind > 0.0f);
    }
  }
}

}  // namespace
}  // namespace vorn
