/*
 * Holds back a menu row's animators and releases them in two separate steps. OnCreate disables
 * them and keeps handles, OnFrame frees the row's animator after the countdown, and the UI action
 * PlayIconsAnim frees the icons.
 */
#include "menu/AnimationDelay.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Animator.h"

namespace vorn {

void AnimationDelay::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<AnimationDelay>("AnimationDelay").Field("animDelay", &AnimationDelay::animDelay);
}

void AnimationDelay::OnCreate() {
  iconsAnim.clear();
  // Icons are looked up under the first child only; GetChild(0) needs this check when there are
  // none.
  if (transform().childCount() > 0) {
    for (engine::Transform* icon : transform().GetChild(0)->children()) {
      if (auto* animator = icon->gameObject().GetComponent<engine::Animator>()) {
        animator->SetEnabled(false);
        iconsAnim.emplace_back(animator);
      }
    }
  }
  if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
    animator->SetEnabled(false);
    rowAnim = engine::Handle<engine::Animator>(animator);
  }
}

void AnimationDelay::OnFrame() {
  // The default 0.1 lasts about ten frames, whatever the frame rate.
  animDelay -= 0.01f;
  if (animDelay > 0.0f) return;
  if (engine::Animator* animator = rowAnim.Get()) animator->SetEnabled(true);
  // Disabling itself ends the countdown, so the row is started once.
  SetEnabled(false);
}

void AnimationDelay::PlayIconsAnim() {
  for (const auto& icon : iconsAnim) {
    if (engine::Animator* animator = icon.Get()) animator->SetEnabled(true);
  }
}

bool AnimationDelay::RunUiAction(std::string_view action, std::string_view /*argument*/) {
  if (action != "PlayIconsAnim") return false;
  PlayIconsAnim();
  return true;
}

}  // namespace vorn
