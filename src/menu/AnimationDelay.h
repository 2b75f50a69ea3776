#pragma once
// Starts a row of icons a moment after the menu appears: the icons' animators wait until
// PlayIconsAnim, the row's own animator until `animDelay` has counted down (0.01 a frame).

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/UiActionTarget.h"

namespace engine {
class Animator;
class ComponentRegistry;
}  // namespace engine

namespace vorn {

class AnimationDelay final : public engine::Component, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Counted down by 0.01 each frame (frames, not seconds).
  float animDelay = 0.1f;
  std::vector<engine::Handle<engine::Animator>> iconsAnim;
  engine::Handle<engine::Animator> rowAnim;

  void PlayIconsAnim();
  bool RunUiAction(std::string_view action, std::string_view argument) override;
  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace vorn
