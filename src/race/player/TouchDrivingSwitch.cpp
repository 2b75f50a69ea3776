/*
 * Looks at the current car in every frame and fits it with the touch control once touch driving is
 * wanted, starting over whenever the car changes.
 */
#include "race/player/TouchDrivingSwitch.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/player/AndroidPlayerControl.h"
#include "race/player/CameraControll.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornStatistics.h"

namespace vorn {

void TouchDrivingSwitch::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<TouchDrivingSwitch>("TouchDrivingSwitch")
      .Field("touchFromStart", &TouchDrivingSwitch::touchFromStart);
}

void TouchDrivingSwitch::OnFrame() {
  VornCarControllerAI* car = VornStatistics::CurrentCar(world()).Get();
  const VornCarControllInput* input = car ? car->carInputs.Get() : nullptr;
  if (!input || !input->carPilot) {
    attached_ = false;  // a restart places a new car
    return;
  }
  // The flag alone is not enough: a new car may take the old one's place without a frame in
  // between that has no car, and it would lack the control.
  if (attached_ && car->gameObject().GetComponent<AndroidPlayerControl>()) {
    return;
  }
  attached_ = false;
  if (!touchFromStart && !engine::Input::Of(world()).fingerTouching()) {
    return;
  }
  // InitialRace may have added the control already; then only the indicator and the flag are
  // updated.
  if (!car->gameObject().GetComponent<AndroidPlayerControl>()) {
    car->gameObject().AddComponent<AndroidPlayerControl>();
  }
  // The indicator is looked up on this object, so it appears only if CameraControll sits beside
  // this component.
  if (auto* aids = gameObject().GetComponent<CameraControll>()) {
    aids->disableGUI = false;
  }
  attached_ = true;
}

}  // namespace vorn
