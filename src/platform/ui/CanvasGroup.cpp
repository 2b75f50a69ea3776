/*
 * Answers fade and lock questions for an object by walking from it up to the root, reading the
 * enabled groups at each level. Nothing is cached, so a changed group counts from the next call.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace engine {

void CanvasGroup::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float alpha = 1.0f;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (const CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
      if (group->enabled()) {
        // Each alpha is clamped before multiplying, so a group set to 2 cannot brighten a faded
        // parent: 0.5 under 0.5 gives 0.25.
        alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
      }
    }
  }
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (const CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
      if (group->enabled() && (!group->interactable || !group->blocksRaycasts)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace engine
