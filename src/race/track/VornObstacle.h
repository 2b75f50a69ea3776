#pragma once
// Marks an object that the AI drivers steer around (also the capture-the-flag flag). hitObject is
// set once a car has run into it.

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornObstacle : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// A car has hit this obstacle (or the set-up marks it as taken).
  bool hitObject = false;
  /// Game time (s) of the last hit; negative before any.
  float lastHitTime = -1.0f;

  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace vorn
