/*
 * Flies an object along its list of points, with position and heading handled separately in the
 * same frame. OnStart puts the object on the first point; OnFrame then steps toward
 * points[currentPointIndex], advances the index on arrival and turns part of the way toward the
 * point that is now next. With no points, both leave the object where it is.
 */
#include "heist/PlaneScript.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/World.h"

namespace vorn {

void PlaneScript::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<PlaneScript>("PlaneScript")
      .Field("speed", &PlaneScript::speed)
      .Field("rotationSpeed", &PlaneScript::rotationSpeed)
      .Field("points", &PlaneScript::points)
      .Field("currentPointIndex", &PlaneScript::currentPointIndex);
}

void PlaneScript::OnStart() {
  if (points.empty()) {
    engine::Log::Warning("No points set in the Inspector for LoopMovement script on " + name());
    return;
  }
  transform().SetPosition(points.front());
}

void PlaneScript::OnFrame() {
  if (points.empty()) {
    return;
  }
  const int count = static_cast<int>(points.size());
  if (currentPointIndex < 0 || currentPointIndex >= count) {
    currentPointIndex = 0;  // a scene value outside the loop starts it again
  }
  const float dt = world().time().deltaTime();
  engine::Transform& self = transform();
  const engine::Vector3 target = points[static_cast<size_t>(currentPointIndex)];
  const engine::Vector3 moved = engine::Vector3::MoveTowards(self.position(), target, speed * dt);
  self.SetPosition(moved);
  // The limit is on the squared distance, so arrival means within 0.00001 m. MoveTowards does not
  // overshoot, so a fast step still lands on the point.
  if ((moved - target).SqrMagnitude() < 1e-10f) {
    currentPointIndex = (currentPointIndex + 1) % count;
  }
  // Read after the index may have moved on, so the turn toward the next point begins in the frame
  // of arrival.
  const engine::Vector3 toPoint = points[static_cast<size_t>(currentPointIndex)] - moved;
  const float distance = toPoint.Magnitude();
  const engine::Vector3 direction = distance > 1e-5f ? toPoint / distance : engine::Vector3::Zero();
  const engine::Quaternion heading = engine::Quaternion::LookRotation(direction);
  // The share applies to the turn still left, which makes it ease out: at rotationSpeed 5 and a
  // 0.02 s frame, a tenth of the remaining angle.
  self.SetRotation(engine::Quaternion::Slerp(self.rotation(), heading, dt * rotationSpeed));
}

}  // namespace vorn
