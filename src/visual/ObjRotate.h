#pragma once
// Turns its object about its own vertical axis at a steady rate (signs, pickups, showroom cars).

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class ObjRotate : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnFrame() override;

  /// Turn rate, degrees per second.
  float rotationSpeed = 100.0f;
};

}  // namespace vorn
