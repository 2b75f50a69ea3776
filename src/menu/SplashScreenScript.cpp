/*
 * Shows a login panel while a profile flag is unset and hides it on later starts; the
 * OnLoginSuccess action closes it in the current run.
 */
#include "menu/SplashScreenScript.h"

#include "profile/ProfileKeys.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/store/ProfileStore.h"

namespace vorn {

void SplashScreenScript::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<SplashScreenScript>("SplashScreenScript")
      .Field("loginPanel", &SplashScreenScript::loginPanel);
}

void SplashScreenScript::OnStart() {
  engine::ProfileStore& store = engine::ProfileStore::Default();
  engine::GameObject* panel = loginPanel.Get();
  if (store.GetInt(ProfileKeys::kHasLaunchedBefore, 0) != 0) {
    if (panel) panel->SetActive(false);
    return;
  }
  if (panel) panel->SetActive(true);
  // Saved as soon as the panel is due, not after a login, so leaving without logging in still uses
  // up the first launch. This also happens when no panel is assigned.
  store.SetInt(ProfileKeys::kHasLaunchedBefore, 1);
  store.Save();
}

void SplashScreenScript::OnLoginSuccess() {
  if (engine::GameObject* panel = loginPanel.Get()) panel->SetActive(false);
}

bool SplashScreenScript::RunUiAction(std::string_view action, std::string_view /*argument*/) {
  if (action != "OnLoginSuccess") return false;
  OnLoginSuccess();
  return true;
}

}  // namespace vorn
