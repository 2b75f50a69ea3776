#pragma once
// What a walker needs of the animator that plays its model: which controller
// to play and how fast the character moves. The animation system's Animator
// implements it; the walker finds it on its object with GetComponent.

#include "platform/data/FieldCodec.h"
#include "platform/scene/Component.h"

namespace engine {

class AnimatorSpeedSink : public Component {
 public:
  /// Plays this animator controller (a path under data/resources).
  virtual void SetAnimatorController(const TemplateRef& controller) = 0;
  /// The character's ground speed, m/s (the controller blends idle, walk and run from it).
  virtual void SetSpeed(float metresPerSecond) = 0;
};

}  // namespace engine
