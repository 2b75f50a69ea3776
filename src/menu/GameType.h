#pragma once
// The game-mode buttons: race or time trial, saved under "GameMode" for the race set-up and the
// finish screen.

#include "platform/ui/UiActionTarget.h"
#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class GameType final : public engine::Component, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void SetToTimeTrackMode();
  void SetToRacingMode();
  bool RunUiAction(std::string_view action, std::string_view argument) override;
};

}  // namespace vorn
