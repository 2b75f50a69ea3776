#pragma once
// A number animation's settings, as the finish screen and the stats overlay keep them.

namespace engine {
class ComponentRegistry;
}

namespace vorn {

struct NumberAnimationData {
  /// The value the animation starts from.
  float _total = 0.0f;
  /// Its duration (s).
  float _animationTime = 1.0f;
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace vorn
