#pragma once
// The first-launch login panel: shown on the very first launch only ("HasLaunchedBefore").

#include "platform/ui/UiActionTarget.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace vorn {

class SplashScreenScript final : public engine::Component, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<engine::GameObject> loginPanel;

  /// Hides the login panel.
  void OnLoginSuccess();
  bool RunUiAction(std::string_view action, std::string_view argument) override;
  void OnStart() override;
};

}  // namespace vorn
