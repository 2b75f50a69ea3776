// The name label above a car keeps a readable size from the race camera.

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "race/setup/VornDriverNameLabel.h"

namespace vorn {
namespace {

TEST(VornDriverNameLabelTest, HiddenRightByTheCameraGrownFarAwayHiddenBeyondSight) {
  engine::World world;
  engine::GameObject& cameraObject = world.CreateGameObject("RaceCamera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<engine::Camera>();
  engine::GameObject& labelObject = world.CreateGameObject("DriverNameLabel");
  labelObject.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  auto* canvas = labelObject.AddComponent<engine::Canvas>();
  labelObject.AddComponent<VornDriverNameLabel>();

  struct Case {
    float distance;  // m from the camera
    bool shown;
    float scale;
  };
  const Case cases[] = {{4.0f, false, 0.01f}, {20.0f, true, 0.01f}, {80.0f, true, 0.02f}, {400.0f, false, 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    labelObject.transform().SetPosition({0.0f, 0.0f, c.distance});
    world.Tick(0.02f);
    EXPECT_EQ(canvas->enabled(), c.shown);
    EXPECT_NEAR(labelObject.transform().localScale().x, c.scale, 1e-5f);
  }
}

}  // namespace
}  // namespace vorn
