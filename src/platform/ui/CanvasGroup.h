#pragma once
// Fades and locks a whole part of the retained UI: the alphas of nested groups multiply, and a
// group that is not interactable (or lets pointers through) stops its buttons from being clicked.

#include "platform/scene/Component.h"

namespace engine {

class ComponentRegistry;
class GameObject;

class CanvasGroup final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  /// [0, 1]
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  /// Product of the alphas of the enabled groups on the object and its ancestors.
  static float EffectiveAlpha(const GameObject& object);
  /// False when an enabled group on the object or an ancestor is not interactable or lets pointers through.
  static bool AllowsInteraction(const GameObject& object);
};

}  // namespace engine
