// The rear-view mirror: shown (its HUD picture and its camera) only in the bumper view of a followed
// car, off again in every other view and in the finish shot; its camera stands behind the car's
// tail looking back, follows the car, draws into its small texture once a frame, and the picture
// shows that texture turned left for right.

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornCarCamera.h"
#include "race/control/VornRearViewMirror.h"
#include "race/control/VornStatistics.h"
#include "race/track/VornManager.h"
#include "support/RaceTypes.h"

namespace vorn {
namespace {

using engine::Vector3;
using Views = VornCarCamera::Views;

TEST(RearViewMirrorTest, ShownOnlyInTheBumperViewAndLookingBackFromBehindTheCar) {
  test::RegisterRaceTypes();
  engine::World world;
  auto* manager = world.CreateGameObject("Manager").AddComponent<VornManager>();
  engine::GameObject& car = world.CreateGameObject("Player");
  car.transform().SetPosition({10, 0, 5});
  car.transform().SetEulerAngles({0, 90, 0});  // driving along +x
  auto* input = car.AddComponent<VornCarControllInput>();
  input->isThirdPartyPhysics = true;
  input->carPilot = true;
  auto* ai = car.AddComponent<VornCarControllerAI>();
  ai->IsPlayer = true;
  manager->opponentsVar.emplace_back(ai);
  engine::GameObject& stats = world.CreateGameObject("Statistics");
  stats.SetActive(false);
  auto* statistics = stats.AddComponent<VornStatistics>();
  statistics->startRaceManually = true;
  stats.SetActive(true);
  statistics->InitializeDriverList();

  engine::GameObject& panel = world.CreateGameObject("RearMirror");
  engine::GameObject& picture = world.CreateGameObject("Picture");
  picture.transform().SetParent(&panel.transform());
  auto* image = picture.AddComponent<engine::Image>();
  engine::GameObject& cameraObject = world.CreateGameObject("RaceCamera");
  cameraObject.SetTag("MainCamera");
  cameraObject.SetActive(false);
  auto* race = cameraObject.AddComponent<VornCarCamera>();
  auto* mirror = cameraObject.AddComponent<VornRearViewMirror>();
  mirror->mirrorPanel = engine::Handle<engine::GameObject>(&panel);
  mirror->mirrorImage = engine::Handle<engine::Image>(image);
  mirror->drawEveryFrames = 1;
  cameraObject.SetActive(true);
  world.RunFrames(2, 0.02f);
  ASSERT_EQ(race->Followed(), input);

  struct Case {
    Views view;
    bool cinematic;
    bool shown;
  };
  // Chase, bumper, far, top, chase again, bumper, then the finish shot from the bumper view.
  const Case steps[] = {{Views::Chase, false, false}, {Views::Bumper, false, true}, {Views::Far, false, false},
                        {Views::Top, false, false},   {Views::Chase, false, false}, {Views::Bumper, false, true},
                        {Views::Bumper, true, false}};
  int drawn = mirror->drawnFrames();
  for (const Case& step : steps) {
    if (step.cinematic) {
      race->EnterCinematicMode();
      race->ChangeToCinematicView();
    } else if (race->view != step.view) {
      race->changeView();
    }
    ASSERT_EQ(race->view, step.view);
    car.transform().SetPosition(car.transform().position() + Vector3{3, 0, 0});  // the car drives on
    world.RunFrames(1, 0.02f);
    SCOPED_TRACE(static_cast<int>(step.view));
    EXPECT_EQ(mirror->shown(), step.shown);
    EXPECT_EQ(panel.activeSelf(), step.shown);
    // Drawn once a frame while shown, on demand (its camera never draws on its own), else not at all.
    EXPECT_EQ(mirror->drawnFrames() - drawn, step.shown ? 1 : 0);
    drawn = mirror->drawnFrames();
    engine::Camera* camera = mirror->mirrorCamera();
    if (!step.shown) continue;
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->enabled());
    // Behind the tail at the eye's height, looking back along the car (-x), drawing into the texture.
    const Vector3 local = car.transform().InverseTransformPoint(camera->transform().position());
    EXPECT_NEAR((local - mirror->eyeOffset).Magnitude(), 0.0f, 1e-3f);
    EXPECT_LT(Vector3::Dot(camera->transform().forward(), car.transform().forward()), -0.99f);
    ASSERT_TRUE(mirror->texture());
    EXPECT_EQ(camera->targetTexture, mirror->texture());
    EXPECT_EQ(mirror->texture()->width(), mirror->textureWidth);
    EXPECT_EQ(mirror->texture()->height(), mirror->textureHeight);
    EXPECT_EQ(image->sprite.texture, mirror->texture());
    EXPECT_FLOAT_EQ(image->uvRect.width, -1.0f);  // left for right
  }
  // Every other frame by default, and at once when the mirror comes back.
  mirror->drawEveryFrames = 2;
  race->ExitCinematicMode();
  ASSERT_EQ(race->view, Views::Bumper);
  for (int frame = 0; frame < 6; ++frame) {
    world.RunFrames(1, 0.02f);
    ASSERT_TRUE(mirror->shown());
    EXPECT_EQ(mirror->drawnFrames() - drawn, frame % 2 == 0 ? 1 : 0) << frame;
    drawn = mirror->drawnFrames();
  }
  world.Shutdown();
}

}  // namespace
}  // namespace vorn
