/*
 * Circles an object around a target and swings a field of view while cinematic mode is on.
 * Entering the mode resets angle, time and field of view and places the object at once; each frame
 * then advances all three and places it again. The field of view is only stored here:
 * VehicleCamera reads it, together with this object's pose, in its late frame.
 */
#include "platform/physics/vehicle/CinematicCamera.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/vehicle/VehicleCamera.h"
#include "platform/physics/vehicle/VehicleController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace engine {

void CinematicCamera::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<CinematicCamera>("CinematicCamera")
      .Field("target", &CinematicCamera::target)
      .Field("orbitSpeed", &CinematicCamera::orbitSpeed)
      .Field("startAngle", &CinematicCamera::startAngle)
      .Field("distance", &CinematicCamera::distance)
      .Field("height", &CinematicCamera::height)
      .Field("lookHeight", &CinematicCamera::lookHeight)
      .Field("minFieldOfView", &CinematicCamera::minFieldOfView)
      .Field("maxFieldOfView", &CinematicCamera::maxFieldOfView)
      .Field("zoomPeriod", &CinematicCamera::zoomPeriod);
}

void CinematicCamera::EnterCinematicMode() {
  cinematic_ = true;
  angle_ = startAngle;
  elapsed_ = 0.0f;
  fieldOfView_ = maxFieldOfView;
  if (Transform* shotTarget = ResolveTarget()) {
    Place(*shotTarget);
  }
}

void CinematicCamera::ExitCinematicMode() { cinematic_ = false; }

// Searches afresh on every call and stores nothing, so a target assigned during the shot takes
// over on the next frame.
Transform* CinematicCamera::ResolveTarget() {
  if (Transform* own = target.Get()) {
    return own;
  }
  if (const VehicleCamera* carCamera = world().FindObjectOfType<VehicleCamera>(); carCamera && carCamera->target) {
    return &carCamera->target->transform();
  }
  // The car camera's own target may still be empty, since its cinematic view returns before
  // looking for a car.
  if (VehicleController* car = world().FindObjectOfType<VehicleController>()) {
    return &car->transform();
  }
  if (!warnedNoTarget_) {
    warnedNoTarget_ = true;
    Log::Warning("CinematicCamera on \"" + name() + "\" has no target and finds no car; the shot stands still.");
  }
  return nullptr;
}

void CinematicCamera::OnFrame() {
  if (!cinematic_) {
    return;
  }
  const float dt = world().time().deltaTime();
  elapsed_ += dt;
  angle_ = Mathf::Repeat(angle_ + orbitSpeed * dt, 360.0f);
  // Zoom in and back out once per zoomPeriod: widest at the start, tightest halfway.
  const float phase = zoomPeriod > 0.0f ? elapsed_ / zoomPeriod : 0.0f;
  // With zoomPeriod 10, 2.5 s gives zoom 0.5 and 5 s gives 1, so the defaults run from 55 through
  // 42.5 to 30 degrees. A period of zero or less holds maxFieldOfView.
  const float zoom = 0.5f - 0.5f * std::cos(2.0f * kPi * phase);
  fieldOfView_ = Mathf::Lerp(maxFieldOfView, minFieldOfView, zoom);
  if (Transform* shotTarget = ResolveTarget()) {
    Place(*shotTarget);
  }
}

void CinematicCamera::Place(const Transform& shotTarget) {
  // Orbit in the horizontal plane around the target's heading, so the shot keeps level on slopes.
  const Vector3 heading = shotTarget.forward();
  const float headingYaw = std::atan2(heading.x, heading.z) * kRad2Deg;
  // At angle 0 the offset points straight behind the target, at 180 straight ahead; turning about
  // y alone leaves height unchanged.
  const Vector3 offset = Quaternion::Euler(0.0f, headingYaw + angle_, 0.0f) * Vector3{0.0f, height, -distance};
  const Vector3 focus = shotTarget.position() + Vector3{0.0f, lookHeight, 0.0f};
  transform().SetPosition(shotTarget.position() + offset);
  transform().LookAt(focus);
}

}  // namespace engine
