/*
 * Draws three buttons that steer the race camera, and uses the same GUI pass to wait for the
 * moment the touch control can be put on the current car. OnStart only fills in the camera, so a
 * handle set beforehand is kept.
 */
#include "race/player/InitialRace.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Gui.h"
#include "race/player/AndroidPlayerControl.h"
#include "race/control/VornCarCamera.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornStatistics.h"

namespace vorn {

void InitialRace::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<InitialRace>("InitialRace")
      .Field("carCamera", &InitialRace::carCamera)
      .Field("addedComp", &InitialRace::addedComp)
      .Field("activeRoadCamera", &InitialRace::activeRoadCamera);
}

void InitialRace::OnStart() {
  if (!carCamera) {
    carCamera = gameObject().GetComponent<VornCarCamera>();
  }
}

void InitialRace::OnGui() {
  if (!engine::Gui::InPass()) {
    return;
  }
  VornCarCamera* camera = carCamera.Get();
  // The button call stands before the camera test so that the button is drawn even without a
  // camera; a click then does nothing.
  if (engine::Gui::Button({25.0f, 50.0f, 50.0f, 45.0f}, "Cam") && camera) {
    activeRoadCamera = !activeRoadCamera;
    if (activeRoadCamera) {
      camera->ActivateRoadCamera();
    } else {
      camera->DeactivateRoadCamera();
    }
  }
  if (engine::Gui::Button({25.0f, 100.0f, 50.0f, 45.0f}, "View") && camera) {
    camera->changeView();
  }
  if (engine::Gui::Button({25.0f, 150.0f, 50.0f, 45.0f}, "Car") && camera) {
    camera->changeTarget();
  }
  VornCarControllerAI* car = VornStatistics::CurrentCar(world()).Get();
  // Nothing here clears addedComp, so a later car is not fitted by this component. The inner check
  // avoids a second control on a car that already got one, for instance from TouchDrivingSwitch.
  if (!addedComp && !VornCarCamera::InitialView(world()) && car) {
    if (!car->gameObject().GetComponent<AndroidPlayerControl>()) {
      car->gameObject().AddComponent<AndroidPlayerControl>();
    }
    addedComp = true;
  }
}

}  // namespace vorn
