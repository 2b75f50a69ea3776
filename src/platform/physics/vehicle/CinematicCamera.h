#pragma once
// A slow orbiting shot around a car, for replays and the finish. In cinematic mode it circles its
// target every frame at a steady rate, zooming its field of view gently in and out; the car
// camera's cinematic view films from here. Out of cinematic mode it stays where it is.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {

class ComponentRegistry;
class Transform;

class CinematicCamera final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  /// What the shot circles; when empty, the car camera's target (else the first platform car).
  Handle<Transform> target;
  float orbitSpeed = 12.0f;      ///< degrees per second around the target
  float startAngle = 35.0f;      ///< degrees from straight behind the target where the shot starts
  float distance = 8.0f;         ///< m from the target, horizontally
  float height = 2.0f;           ///< m above the target's origin
  float lookHeight = 0.8f;       ///< m above the target's origin that the shot looks at
  float minFieldOfView = 30.0f;  ///< degrees
  float maxFieldOfView = 55.0f;  ///< degrees
  float zoomPeriod = 10.0f;      ///< s for one zoom in and back out

  /// Starts the shot at startAngle around the target and places the camera there at once.
  void EnterCinematicMode();
  void ExitCinematicMode();
  bool cinematicMode() const { return cinematic_; }
  /// Field of view of the shot now (degrees).
  float fieldOfView() const { return fieldOfView_; }
  /// Degrees the shot has turned around the target since EnterCinematicMode, plus startAngle.
  float orbitAngle() const { return angle_; }

  void OnFrame() override;

 private:
  Transform* ResolveTarget();
  void Place(const Transform& shotTarget);

  bool cinematic_ = false;
  float angle_ = 0.0f;     ///< degrees from straight behind the target
  float elapsed_ = 0.0f;   ///< s in cinematic mode
  float fieldOfView_ = 55.0f;
  bool warnedNoTarget_ = false;
};

}  // namespace engine
