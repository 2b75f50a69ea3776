/*
 * Once per late frame, places its object relative to a car or copies the pose and field of view of
 * a CinematicCamera, depending on the view. Changing the view or the car clears placed_, which
 * tells the chase placement to jump instead of smoothing. A car or shot found by searching is kept
 * in its handle, so the scene is searched only while that handle is empty.
 */
#include "platform/physics/vehicle/VehicleCamera.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/vehicle/CinematicCamera.h"
#include "platform/physics/vehicle/VehicleController.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace engine {

void VehicleCamera::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<VehicleCamera>("VehicleCamera")
      .Field("target", &VehicleCamera::target)
      .Field("cinematicCamera", &VehicleCamera::cinematicCamera)
      .Field("view", &VehicleCamera::view)
      .Field("chaseDistance", &VehicleCamera::chaseDistance)
      .Field("chaseHeight", &VehicleCamera::chaseHeight)
      .Field("chaseLookHeight", &VehicleCamera::chaseLookHeight)
      .Field("followSharpness", &VehicleCamera::followSharpness)
      .Field("bumperOffset", &VehicleCamera::bumperOffset)
      .Field("topHeight", &VehicleCamera::topHeight)
      .Field("fieldOfView", &VehicleCamera::fieldOfView);
}

void VehicleCamera::ChangeView() {
  switch (view) {
    case VehicleCameraView::Chase: SetView(VehicleCameraView::Bumper); break;
    case VehicleCameraView::Bumper: SetView(VehicleCameraView::Top); break;
    case VehicleCameraView::Top:
    case VehicleCameraView::Cinematic: SetView(VehicleCameraView::Chase); break;
  }
}

// Setting the current view again keeps placed_, so a running chase goes on smoothly. Writing the
// view field directly skips this reset.
void VehicleCamera::SetView(VehicleCameraView newView) {
  if (newView != view) {
    placed_ = false;  // a new view starts where it belongs, not swept from the old one
  }
  view = newView;
}

// Changes the view only; the shot's own motion starts with its EnterCinematicMode.
void VehicleCamera::SwitchToCinematicView() { SetView(VehicleCameraView::Cinematic); }

void VehicleCamera::SetTarget(VehicleController* car) {
  target = car;
  placed_ = false;
}

VehicleController* VehicleCamera::ResolveTarget() {
  if (VehicleController* car = target.Get()) {
    return car;
  }
  VehicleController* first = nullptr;
  for (VehicleController* car : world().FindObjectsOfType<VehicleController>()) {
    // The tag is read from the root of the car's hierarchy, so a tag on a child object does not
    // count.
    if (car->transform().root().gameObject().CompareTag("Player")) {
      first = car;
      break;
    }
    if (!first) {
      first = car;
    }
  }
  if (first) {
    // Storing the choice makes it stick: a tagged car that appears later does not replace it while
    // the handle holds.
    SetTarget(first);
  }
  return first;
}

CinematicCamera* VehicleCamera::ResolveCinematicCamera() {
  if (!cinematicCamera) {
    cinematicCamera = world().FindObjectOfType<CinematicCamera>();
  }
  return cinematicCamera.Get();
}

void VehicleCamera::OnLateFrame() {
  const float dt = world().time().deltaTime();
  if (view == VehicleCameraView::Cinematic) {
    if (const CinematicCamera* shot = ResolveCinematicCamera()) {
      transform().SetPositionAndRotation(shot->transform().position(), shot->transform().rotation());
      SetFieldOfView(shot->fieldOfView());
      return;
    }
    if (!warnedNoCinematic_) {
      warnedNoCinematic_ = true;
      Log::Warning("VehicleCamera on \"" + name() + "\" finds no CinematicCamera in the scene; the cinematic view films as the chase view.");
    }
  }
  VehicleController* car = ResolveTarget();
  if (!car) {
    return;
  }
  const Transform& carTransform = car->transform();
  // Set again every frame, so the driving value returns after a cinematic shot.
  SetFieldOfView(fieldOfView);
  switch (view) {
    case VehicleCameraView::Bumper:
      // Takes the car's full rotation without smoothing, so the picture pitches and rolls with the
      // body.
      transform().SetPositionAndRotation(carTransform.TransformPoint(bumperOffset), carTransform.rotation());
      break;
    case VehicleCameraView::Top: {
      transform().SetPosition(carTransform.position() + Vector3{0.0f, topHeight, 0.0f});
      // Straight down, with the car's heading at the top of the picture.
      Vector3 heading = carTransform.forward();
      heading.y = 0.0f;
      // A car standing on its nose or tail has almost no horizontal heading to normalize, so world
      // forward stands in.
      if (heading.SqrMagnitude() < 1e-6f) heading = Vector3::Forward();
      // The heading serves as the up direction because world up would be parallel to the downward
      // view.
      transform().SetRotation(Quaternion::LookRotation(Vector3::Down(), heading.Normalized()));
      break;
    }
    case VehicleCameraView::Chase:
    // Reached in the cinematic view only when no shot was found.
    case VehicleCameraView::Cinematic:
      PlaceChase(carTransform, dt);
      break;
  }
}

// Uses the flattened heading, so a pitching car does not swing the camera up or down.
void VehicleCamera::PlaceChase(const Transform& car, float dt) {
  Vector3 heading = car.forward();
  heading.y = 0.0f;
  heading = heading.SqrMagnitude() > 1e-6f ? heading.Normalized() : Vector3::Forward();
  const Vector3 wanted = car.position() - heading * chaseDistance + Vector3{0.0f, chaseHeight, 0.0f};
  // Exponential catch-up: the same lag whatever the frame rate.
  const float share = placed_ ? 1.0f - std::exp(-followSharpness * dt) : 1.0f;
  // With sharpness 6 and a 1/60 s frame the share is 1 - e^-0.1, about 0.095; two frames of half
  // that length cover the same part of the gap. A share of 1 lands on the wanted position.
  transform().SetPosition(Vector3::Lerp(transform().position(), wanted, share));
  // The aim is not smoothed, so the car stays centred while the position lags behind.
  transform().LookAt(car.position() + Vector3{0.0f, chaseLookHeight, 0.0f});
  placed_ = true;
}

void VehicleCamera::SetFieldOfView(float degrees) {
  if (Camera* camera = gameObject().GetComponentInChildren<Camera>(true)) {
    camera->fieldOfView = degrees;
  }
}

}  // namespace engine
