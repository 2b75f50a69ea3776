// Where each view puts the race camera, the smoothing towards it, the grid preview and the
// road-side and cinematic cameras.

#include <cmath>
#include <limits>

#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/control/VornCarCamera.h"
#include "race/track/VornWPManager.h"

namespace vorn {

namespace {

using engine::Quaternion;
using engine::Vector3;

/// Share of the way to close in one frame of dt seconds at a damping rate (1/s): independent of how
/// the time is cut into frames, since (1 - a)(1 - b) composes like e^(-rate * (t1 + t2)).
float DampingShare(float rate, float dt) {
  if (dt <= 0.0f) {
    return 0.0f;
  }
  return 1.0f - std::exp(-rate * dt);
}

/// The car's forward direction flattened onto the ground (z when it points straight up or down).
Vector3 FlatForward(const engine::Transform& car) {
  Vector3 forward = car.forward();
  forward.y = 0.0f;
  return forward.SqrMagnitude() > 1e-6f ? forward.Normalized() : Vector3::Forward();
}

Quaternion LookFrom(const Vector3& from, const Vector3& to, const Vector3& up = Vector3::Up()) {
  const Vector3 direction = to - from;
  return direction.SqrMagnitude() > 1e-8f ? Quaternion::LookRotation(direction, up) : Quaternion::Identity();
}

/// Smooth start and end, 0..1 to 0..1.
float EaseInOut(float t) {
  t = engine::Mathf::Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

VornCarCamera::Pose VornCarCamera::ViewPose(const engine::Transform& car, Views which) const {
  const Vector3 carPosition = car.position();
  const Vector3 forward = FlatForward(car);
  const Vector3 lookAt = carPosition + Vector3::Up() * lookAtHeight;
  switch (which) {
    case Views::Bumper: {
      return {carPosition + car.rotation() * bumperOffset, car.rotation()};
    }
    case Views::Far: {
      const Vector3 position = carPosition - forward * farDistance + Vector3::Up() * farHeight;
      return {position, LookFrom(position, lookAt)};
    }
    case Views::Top: {
      const Vector3 position = carPosition + Vector3::Up() * topHeight;
      // Looking straight down with the car's nose at the top of the picture.
      return {position, LookFrom(position, carPosition, forward)};
    }
    case Views::Chase:
    default: {
      const Vector3 position = carPosition - forward * chaseDistance + Vector3::Up() * chaseHeight;
      return {position, LookFrom(position, lookAt)};
    }
  }
}

VornCarCamera::Pose VornCarCamera::DesiredPose(const engine::Transform& car, float dt) {
  const Vector3 lookAt = car.position() + Vector3::Up() * lookAtHeight;
  if (cinematicView_) {
    cinematicAngle_ = engine::Mathf::Repeat(cinematicAngle_ + cinematicTurnRate * dt, 360.0f);
    const Vector3 around = Quaternion::Euler(0.0f, cinematicAngle_, 0.0f) * Vector3::Forward();
    const Vector3 position = car.position() + around * cinematicRadius + Vector3::Up() * cinematicHeight;
    return {position, LookFrom(position, lookAt)};
  }
  if (roadCamera_) {
    if (!roadCameraPlaced_ || (car.position() - roadCameraPoint_).Magnitude() > roadCameraRange) {
      PlaceRoadCamera(car);
    }
    return {roadCameraPoint_, LookFrom(roadCameraPoint_, lookAt)};
  }
  return ViewPose(car, view);
}

void VornCarCamera::MoveTowards(const Pose& pose, float dt, bool rotateOnly) {
  engine::Transform& self = transform();
  // The bumper camera is fixed to the car and the road-side camera to its point; the others trail.
  const bool bumper = view == Views::Bumper && !roadCamera_ && !cinematicView_;
  const bool rigid = rotateOnly || bumper;
  if (!hasPose_) {
    self.SetPositionAndRotation(pose.position, pose.rotation);
    hasPose_ = true;
    return;
  }
  const Vector3 position =
      rigid ? pose.position : Vector3::LerpUnclamped(self.position(), pose.position, DampingShare(positionDamping, dt));
  const Quaternion rotation = bumper ? pose.rotation
                                  : Quaternion::Slerp(self.rotation(), pose.rotation, DampingShare(rotationDamping, dt));
  self.SetPositionAndRotation(position, rotation);
}

// ---------------------------------------------------------------- grid preview

void VornCarCamera::StartPreview() {
  previewRunning_ = true;
  previewTime_ = 0.0f;
  Vector3 sum = Vector3::Zero();
  int count = 0;
  for (const auto& car : targets) {
    if (const VornCarControllInput* input = car.Get()) {
      sum += input->transform().position();
      ++count;
    }
  }
  previewCentre_ = count > 0 ? sum / static_cast<float>(count) : transform().position();
  const VornCarControllInput* followed = Target();
  const Vector3 forward = followed ? FlatForward(followed->transform()) : Vector3::Forward();
  // Begin in front of the grid, looking back at the cars, and sweep round to behind them.
  previewStartYaw_ = std::atan2(forward.x, forward.z) * engine::kRad2Deg;
  ApplyViewFieldOfView();
}

VornCarCamera::Pose VornCarCamera::PreviewPose(float progress) const {
  const float eased = EaseInOut(progress);
  const float yaw = previewStartYaw_ + previewSweep * eased;
  const Vector3 around = Quaternion::Euler(0.0f, yaw, 0.0f) * Vector3::Forward();
  const float height = previewHeight * (1.0f - 0.5f * eased);
  const Vector3 position = previewCentre_ + around * previewRadius + Vector3::Up() * height;
  return {position, LookFrom(position, previewCentre_)};
}

bool VornCarCamera::UpdatePreview(float dt) {
  previewTime_ += dt;
  const float progress = previewDuration > 0.0f ? previewTime_ / previewDuration : 1.0f;
  Pose pose = PreviewPose(progress);
  // The last quarter glides from the orbit into the followed car's view.
  const float glideStart = 0.75f;
  if (progress > glideStart) {
    if (const VornCarControllInput* car = Target()) {
      const Pose end = ViewPose(car->transform(), view);
      const float t = EaseInOut((progress - glideStart) / (1.0f - glideStart));
      pose.position = Vector3::Lerp(pose.position, end.position, t);
      pose.rotation = Quaternion::Slerp(pose.rotation, end.rotation, t);
    }
  }
  transform().SetPositionAndRotation(pose.position, pose.rotation);
  hasPose_ = true;
  return progress >= 1.0f;
}

// ---------------------------------------------------------------- road-side camera

void VornCarCamera::PlaceRoadCamera(const engine::Transform& car) {
  const Vector3 carPosition = car.position();
  Vector3 ahead = carPosition + FlatForward(car) * roadCameraAhead;
  Vector3 right = car.right();
  if (const VornWPManager* track = VornWPManager::Instance(world())) {
    const auto& waypoints = track->waypointsSerialized;
    // The nearest waypoint, then along the track until roadCameraAhead metres are covered.
    int nearest = -1;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < waypoints.size(); ++i) {
      if (const engine::Transform* point = waypoints[i].Get()) {
        const float distance = (point->position() - carPosition).SqrMagnitude();
        if (distance < best) {
          best = distance;
          nearest = static_cast<int>(i);
        }
      }
    }
    if (nearest >= 0) {
      const int count = static_cast<int>(waypoints.size());
      float covered = 0.0f;
      int index = nearest;
      for (int step = 0; step < count && covered < roadCameraAhead; ++step) {
        const int next = (index + 1) % count;
        const engine::Transform* from = waypoints[static_cast<size_t>(index)].Get();
        const engine::Transform* to = waypoints[static_cast<size_t>(next)].Get();
        if (!from || !to || (next == 0 && !track->AutoClose)) {
          break;
        }
        covered += (to->position() - from->position()).Magnitude();
        index = next;
      }
      if (const engine::Transform* point = waypoints[static_cast<size_t>(index)].Get()) {
        ahead = point->position();
        right = point->right();
      }
    }
  }
  right.y = 0.0f;
  right = right.SqrMagnitude() > 1e-6f ? right.Normalized() : Vector3::Right();
  roadCameraPoint_ = ahead + right * roadCameraSide + Vector3::Up() * roadCameraHeight;
  roadCameraPlaced_ = true;
}

}  // namespace vorn
