#pragma once
// A free-moving test object: drives forward and back on the "Vertical" axis and turns on the
// "Horizontal" axis (for looking round a scene without a car).

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class Player : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnFrame() override;

  /// m/s at full axis.
  float moveSpeed = 20.0f;
  /// Degrees per second at full axis.
  float rotationSpeed = 30.0f;
};

}  // namespace vorn
