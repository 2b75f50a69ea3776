// The car camera follows a platform car in its driving views and, switched to the cinematic view
// with the cinematic camera in cinematic mode (what the finish screen does), films the slow orbit
// around the car.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/vehicle/CinematicCamera.h"
#include "platform/physics/vehicle/VehicleCamera.h"
#include "platform/physics/vehicle/VehicleScene.h"
#include "platform/render/Camera.h"

namespace engine {
namespace {

using testing::VehicleScene;

// Places a chase camera rig and a separate cinematic camera in a world with a drivable car, then
// checks where they stand, where they look and which field of view reaches the lens. The tests
// pick a view, advance the world by steps or by frames of this length, and compare the camera
// transforms with the car's. View changes show at once in the view field, but poses are read only
// after time has run. In the cinematic view two parts work together: the cinematic camera moves on
// its orbit, and the car camera copies its pose and field of view.
constexpr float kFrame = 0.02f;

// The constructor assigns no target and no lens, so the car camera has to find both by itself.
class VehicleCameras : public ::testing::Test {
 protected:
  VehicleCameras() {
    GameObject& rig = car.scene.world.CreateGameObject("CarCamera");
    carCamera = rig.AddComponent<VehicleCamera>();
    lens = rig.AddComponent<Camera>();
    GameObject& cinematicObject = car.scene.world.CreateGameObject("CinematicCamera");
    cinematic = cinematicObject.AddComponent<CinematicCamera>();
  }

  Vector3 CarPosition() const { return car.car->transform().position(); }
  float HorizontalDistanceToCar(const Transform& t) const {
    Vector3 d = t.position() - CarPosition();
    // Height is dropped here because the tests check it on its own.
    d.y = 0.0f;
    return d.Magnitude();
  }
  /// Cosine between the camera's forward and the direction to the car: 1 when it looks straight at it.
  float LooksAtCar(const Transform& t, float lookHeight) const {
    // Aims at a point lookHeight above the car's position, as the views do, not at the position
    // itself.
    const Vector3 to = (CarPosition() + Vector3{0.0f, lookHeight, 0.0f} - t.position()).Normalized();
    return Vector3::Dot(t.forward(), to);
  }

  VehicleScene car;
  VehicleCamera* carCamera = nullptr;
  Camera* lens = nullptr;
  CinematicCamera* cinematic = nullptr;
};

TEST_F(VehicleCameras, FindsThePlayersCarAndChasesItFromBehind) {
  // The tag is what lets the camera pick this car as its target.
  car.car->SetTag("Player");
  car.Steps(1);
  EXPECT_EQ(carCamera->target.Get(), car.controller);
  const Vector3 offset = carCamera->transform().position() - CarPosition();
  // The car faces +z, so a camera behind it has a negative z offset.
  EXPECT_NEAR(offset.z, -carCamera->chaseDistance, 0.05f);
  EXPECT_NEAR(offset.y, carCamera->chaseHeight, 0.05f);
  // A cosine of 0.9999 allows an error of about 0.8 degrees.
  EXPECT_GT(LooksAtCar(carCamera->transform(), carCamera->chaseLookHeight), 0.9999f);
  EXPECT_FLOAT_EQ(lens->fieldOfView, carCamera->fieldOfView);
}

TEST_F(VehicleCameras, ChangeViewCyclesTheDrivingViews) {
  // The camera starts in the chase view, so the first change gives Bumper. The fourth entry shows
  // that the cycle wraps round.
  const VehicleCameraView expected[] = {VehicleCameraView::Bumper, VehicleCameraView::Top, VehicleCameraView::Chase,
                                        VehicleCameraView::Bumper};
  for (VehicleCameraView view : expected) {
    carCamera->ChangeView();
    EXPECT_EQ(carCamera->view, view);
  }
  carCamera->SwitchToCinematicView();
  carCamera->ChangeView();
  EXPECT_EQ(carCamera->view, VehicleCameraView::Chase) << "leaving the cinematic view goes back to the chase view";

  carCamera->SetView(VehicleCameraView::Top);
  car.Steps(1);
  EXPECT_NEAR(carCamera->transform().position().y - CarPosition().y, carCamera->topHeight, 1e-3f);
  EXPECT_NEAR(carCamera->transform().forward().y, -1.0f, 1e-4f);
}

TEST_F(VehicleCameras, CinematicSwitchFilmsTheOrbitAroundTheCar) {
  car.controller->throttleInput = 0.3f;  // the shot follows a moving car
  car.Simulate(1.0f);
  cinematic->EnterCinematicMode();
  carCamera->SwitchToCinematicView();
  EXPECT_TRUE(cinematic->cinematicMode());
  EXPECT_EQ(carCamera->view, VehicleCameraView::Cinematic);

  car.scene.world.RunFrames(50, kFrame);  // one second
  // Held by reference, so later reads through shot see the camera's current pose.
  const Transform& shot = cinematic->transform();
  EXPECT_NEAR(cinematic->orbitAngle(), cinematic->startAngle + cinematic->orbitSpeed * 1.0f, 1e-3f);
  EXPECT_NEAR(HorizontalDistanceToCar(shot), cinematic->distance, 0.05f);
  EXPECT_NEAR(shot.position().y - CarPosition().y, cinematic->height, 0.05f);
  EXPECT_GT(LooksAtCar(shot, cinematic->lookHeight), 0.999f);
  EXPECT_LT(cinematic->fieldOfView(), cinematic->maxFieldOfView) << "zooming in";
  EXPECT_GT(cinematic->fieldOfView(), cinematic->minFieldOfView);

  // The car camera films from the cinematic camera, with its field of view.
  EXPECT_TRUE(Vector3::ApproxEqual(carCamera->transform().position(), shot.position(), 1e-4f));
  EXPECT_TRUE(Quaternion::ApproxEqual(carCamera->transform().rotation(), shot.rotation()));
  EXPECT_FLOAT_EQ(lens->fieldOfView, cinematic->fieldOfView());

  const float angleBefore = cinematic->orbitAngle();
  cinematic->ExitCinematicMode();
  // Taken after leaving the mode. The throttle is still on and the car drives away, so a shot that
  // kept following would move off this point.
  const Vector3 restingAt = shot.position();
  car.scene.world.RunFrames(10, kFrame);
  EXPECT_FLOAT_EQ(cinematic->orbitAngle(), angleBefore);
  EXPECT_TRUE(Vector3::ApproxEqual(shot.position(), restingAt));
}

TEST_F(VehicleCameras, CinematicViewWithoutACinematicCameraWarnsAndChases) {
  LogCapture log(true);
  // From here on the fixture's cinematic pointer must not be used, as its object is gone.
  car.scene.world.DestroyImmediate(cinematic->gameObject());
  carCamera->SwitchToCinematicView();
  car.scene.world.RunFrames(3, kFrame);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "VehicleCamera on \"CarCamera\" finds no CinematicCamera in the scene; the cinematic view "
                           "films as the chase view."));
  EXPECT_NEAR(carCamera->transform().position().z - CarPosition().z, -carCamera->chaseDistance, 0.05f);
}

}  // namespace
}  // namespace engine
