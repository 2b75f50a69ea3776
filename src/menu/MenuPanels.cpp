/*
 * Switches a menu between panels by activating one listed object and deactivating the others.
 * OnStart and the "ShowPanel" button action both go through Show, and current reads the answer
 * back from the objects' active flags, so no separate record is kept.
 */
#include "menu/MenuPanels.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"

namespace vorn {

void MenuPanels::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<MenuPanels>("MenuPanels")
      .Field("panels", &MenuPanels::panels)
      .Field("startPanel", &MenuPanels::startPanel)
      .Field("fadeSeconds", &MenuPanels::fadeSeconds);
}

void MenuPanels::OnStart() {
  if (!startPanel.empty()) {
    Show(startPanel);
  }
}

bool MenuPanels::Show(std::string_view panelName) {
  engine::GameObject* shown = nullptr;
  // The panel is looked up before anything is hidden, so an unknown name leaves the menu as it
  // was. With duplicate names the last one listed wins.
  for (const auto& handle : panels) {
    if (engine::GameObject* panel = handle.Get(); panel && panel->name() == panelName) {
      shown = panel;
    }
  }
  if (!shown) {
    engine::Log::Warning("The menu has no panel named \"" + std::string(panelName) + "\".");
    return false;
  }
  for (const auto& handle : panels) {
    if (engine::GameObject* panel = handle.Get(); panel && panel != shown) panel->SetActive(false);
  }
  shown->SetActive(true);
  if (engine::CanvasGroup* group = shown->GetComponent<engine::CanvasGroup>(); group && fadeSeconds > 0.0f) {
    // Alpha drops to zero first so that the tween has a full range to climb.
    group->alpha = 0.0f;
    engine::TweenService::Of(world()).Alpha(*group, 1.0f, fadeSeconds).SetEase("easeOutCubic");
  }
  return true;
}

std::string MenuPanels::current() const {
  for (const auto& handle : panels) {
    if (const engine::GameObject* panel = handle.Get(); panel && panel->activeSelf()) return panel->name();
  }
  return {};
}

bool MenuPanels::RunUiAction(std::string_view action, std::string_view argument) {
  if (action != "ShowPanel") return false;
  // The action counts as handled even if Show finds no such panel.
  Show(argument);
  return true;
}

}  // namespace vorn
