#pragma once
// A pickup decoration that spins about its own vertical axis.

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class RotateMoney : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
  void OnFrame() override;

  /// Degrees per second.
  float rotationSpeed = 100.0f;
};

/// Holds the finish screen's animation states in the scene; it has no behaviour of its own.
class FinishUIAnimations : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace vorn
