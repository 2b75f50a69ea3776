#pragma once
// The pause switch: game time stops while paused.

#include "platform/ui/UiActionTarget.h"
#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class GameManager final : public engine::Component, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);

  bool GameIsPaused = false;

  void Pause();
  void Return();
  bool RunUiAction(std::string_view action, std::string_view argument) override;
};

}  // namespace vorn
