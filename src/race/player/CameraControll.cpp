/*
 * Polls the keyboard once a frame and turns key presses into calls on the race camera and into
 * flips of the aid flags on the current car's input component. The car is looked up afresh through
 * VornStatistics in every frame and GUI pass, so no pointer to it outlives a change of car. Camera
 * keys and aid keys are guarded separately, so either group works while the other's object is
 * missing. OnGui reads the same flags back to choose the icons, which keeps the indicator in step
 * with the keys without state of its own.
 */
#include "race/player/CameraControll.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Gui.h"
#include "platform/window/Screen.h"
#include "race/control/VornCarCamera.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornPlayerControls.h"
#include "race/control/VornStatistics.h"

namespace vorn {

using engine::KeyCode;

CameraControll::CameraControll()
    : absIcon{"Textures/ABS"},
      absIconoff{"Textures/ABSOff"},
      absIcontrig{"Textures/ABSTrig"},
      tclIcon{"Textures/TCL"},
      tclIconoff{"Textures/TCLOff"},
      tclIcontrig{"Textures/TCLTrig"},
      espIcon{"Textures/ESP"},
      espIconoff{"Textures/ESPOff"},
      espIcontrig{"Textures/ESPTrig"},
      steerHelpIcon{"Textures/SteerHelp"},
      steerHelpIconoff{"Textures/SteerHelpOff"},
      steerHelpIcontrig{"Textures/SteerHelpTrig"} {}

void CameraControll::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<CameraControll>("CameraControll")
      .Field("carCamera", &CameraControll::carCamera)
      .Field("disableGUI", &CameraControll::disableGUI)
      .Field("roadcamera", &CameraControll::roadcamera);
}

// A camera already assigned to the field wins over the one on this object. Switching the road
// camera off here matches the default roadcamera = false, so the first press of X turns it on.
void CameraControll::OnStart() {
  if (!carCamera) {
    carCamera = gameObject().GetComponent<VornCarCamera>();
  }
  if (auto* camera = carCamera.Get()) {
    camera->DeactivateRoadCamera();
  }
}

// Null while there is no current car or the car has no input component, so callers must test the
// result.
VornCarControllInput* CameraControll::CurrentCarInputs() const {
  VornCarControllerAI* car = VornStatistics::CurrentCar(world()).Get();
  return car ? car->carInputs.Get() : nullptr;
}

void CameraControll::SetFieldOfView(float degrees) {
  if (auto* camera = gameObject().GetComponent<engine::Camera>()) {
    camera->fieldOfView = degrees;
  }
}

// Triggered is tested before enabled, which is why an aid that is off but acting shows as lit. The
// result refers to one of the arguments, so the textures passed must outlive it; OnGui passes
// members.
const engine::TextureRef& CameraControll::AidImage(bool enabled, bool triggered, const engine::TextureRef& normal,
                                                   const engine::TextureRef& off, const engine::TextureRef& trig) {
  if (triggered) {
    return trig;
  }
  return enabled ? normal : off;
}

void CameraControll::OnFrame() {
  // Only an exact zero counts as paused: at a time scale of 0.2 the keys still work.
  if (world().time().timeScale() == 0.0f) {
    return;  // paused
  }
  const engine::Input& keys = engine::Input::Of(world());
  VornCarCamera* camera = carCamera.Get();
  VornCarControllInput* car = CurrentCarInputs();
  bool viewButton = false;
  if (car) {
    // The binding is stored as a key name. An empty name skips the lookup and a name without a key
    // code leaves viewButton false, so an unbound button does not change the view.
    if (const VornPlayerControls* controls = car->PlayerControls().Get(); controls && !controls->cameraViewButton.empty()) {
      const auto button = engine::KeyCodeFromName(controls->cameraViewButton);
      viewButton = button && keys.GetKeyDown(*button);
    }
  }
  if (camera) {
    // One condition for both sources, so V and the controller button pressed in the same frame
    // advance the view once, not twice.
    if (keys.GetKeyDown(KeyCode::V) || viewButton) {
      camera->changeView();
    }
    if (keys.GetKeyDown(KeyCode::C)) {
      camera->changeTarget();
      SetFieldOfView(kFieldOfView);
    }
    if (keys.GetKeyDown(KeyCode::B)) {
      camera->ChangeToPlayerCar();
      SetFieldOfView(kFieldOfView);
    }
    if (keys.GetKeyDown(KeyCode::X)) {
      if (roadcamera) {
        camera->DeactivateRoadCamera();
        roadcamera = false;
      } else {
        roadcamera = true;
        camera->ActivateRoadCamera();
        SetFieldOfView(kFieldOfView);
      }
    }
  }
  // The car was looked up before the camera keys ran, so these flips go to the car that was
  // current at that point, even if C or B has just moved the camera to another one.
  if (car) {
    if (keys.GetKeyDown(KeyCode::T)) car->tclEnable = !car->tclEnable;
    if (keys.GetKeyDown(KeyCode::E)) car->escEnable = !car->escEnable;
    if (keys.GetKeyDown(KeyCode::H)) car->steerHelpEnable = !car->steerHelpEnable;
    if (keys.GetKeyDown(KeyCode::B)) car->absEnable = !car->absEnable;
  }
}

void CameraControll::OnGui() {
  if (!engine::Gui::InPass()) {
    return;
  }
  VornCarControllInput* car = CurrentCarInputs();
  if (disableGUI || !car) {
    return;
  }
  const auto width = static_cast<float>(engine::Screen::Of(world()).width());
  const auto height = static_cast<float>(engine::Screen::Of(world()).height());
  // One row along the bottom from 28 % of the width, inside the safe margin, sized with the screen
  // height, so the four icons never overlap each other or the shift paddles and stay whole at 720 px.
  const float size = kAidIconShare * height;
  // At 1280 x 720 an icon is 61.2 pixels wide, the gap 12.24 and y 637.2. The row starts at x =
  // 358.4 and its fourth icon ends at about 640, half the screen width.
  const float gap = 0.2f * size;
  const float y = height * (1.0f - kSafeMargin) - size;
  float x = 0.28f * width;
  // The toggle's result is written straight back to the car. Its box starts half an icon above the
  // row and is 0.4 icons high, which leaves a tenth of an icon free between the two.
  car->controllerInputDigital = engine::Gui::Toggle({x, y - 0.5f * size, 3.0f * size, 0.4f * size},
                                                    car->controllerInputDigital, "Digital input");
  const engine::TextureRef* images[] = {
      &AidImage(car->absEnable, car->absTriggered, absIcon, absIconoff, absIcontrig),
      &AidImage(car->escEnable, car->escTriggered, espIcon, espIconoff, espIcontrig),
      &AidImage(car->steerHelpEnable, car->steerHelpTriggered, steerHelpIcon, steerHelpIconoff, steerHelpIcontrig),
      &AidImage(car->tclEnable, car->tclTriggered, tclIcon, tclIconoff, tclIcontrig)};
  for (const engine::TextureRef* image : images) {
    engine::Gui::DrawTexture({x, y, size, size}, *image);
    x += size + gap;
  }
}

}  // namespace vorn
