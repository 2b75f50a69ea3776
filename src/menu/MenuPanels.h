#pragma once
// The menu's screens as panels of one canvas: one shows at a time, fading in over a quarter
// second (its CanvasGroup, when it has one). Buttons switch with the "ShowPanel" action.

#include <string>
#include <vector>

#include "platform/ui/UiActionTarget.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace vorn {

class MenuPanels final : public engine::Component, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);

  std::vector<engine::Handle<engine::GameObject>> panels;
  /// Panel shown on the first frame (by object name); empty keeps the scene's choice.
  std::string startPanel;
  /// Seconds of the fade-in.
  float fadeSeconds = 0.25f;

  /// Shows the panel with this object name and hides the others; false (logged) when none has it.
  bool Show(std::string_view panelName);
  /// Name of the panel on show (empty when none).
  std::string current() const;
  bool RunUiAction(std::string_view action, std::string_view argument) override;
  void OnStart() override;
};

}  // namespace vorn
