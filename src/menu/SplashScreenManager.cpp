/*
 * Decides at start whether the menu opens on the splash or on its main panels. OnStart completes
 * the animator handles and reads a profile flag: when it is set, control goes straight to
 * ProceedToMainPanels, otherwise the splash is shown, the panels are hidden and the flag is saved.
 * From the splash, the UI actions LoginScreenCheck and ProceedToMainPanels carry the player
 * onwards.
 */
#include "menu/SplashScreenManager.h"

#include "profile/ProfileKeys.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Animator.h"

namespace vorn {

void SplashScreenManager::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<SplashScreenManager>("SplashScreenManager")
      .Field("splashScreen", &SplashScreenManager::splashScreen)
      .Field("mainPanels", &SplashScreenManager::mainPanels)
      .Field("homePanel", &SplashScreenManager::homePanel)
      .Field("backgroundAnimator", &SplashScreenManager::backgroundAnimator)
      .Field("splashScreenAnimator", &SplashScreenManager::splashScreenAnimator)
      .Field("mainPanelsAnimator", &SplashScreenManager::mainPanelsAnimator)
      .Field("homePanelAnimator", &SplashScreenManager::homePanelAnimator)
      .Field("disableSplashScreen", &SplashScreenManager::disableSplashScreen)
      .Field("enableLoginScreen", &SplashScreenManager::enableLoginScreen);
}

// A scene may leave out an animator; its state change is then skipped.
void SplashScreenManager::Play(engine::Animator* animator, const char* state) {
  if (animator) animator->Play(state);
}

void SplashScreenManager::OnStart() {
  if (engine::GameObject* splash = splashScreen.Get()) {
    // A handle that is already set wins; the animator on the splash object itself is just the
    // fallback.
    if (!splashScreenAnimator) splashScreenAnimator = engine::Handle<engine::Animator>(splash->GetComponent<engine::Animator>());
  }
  if (engine::GameObject* panels = mainPanels.Get(); panels && !mainPanelsAnimator) {
    mainPanelsAnimator = engine::Handle<engine::Animator>(panels->GetComponent<engine::Animator>());
  }
  if (engine::GameObject* home = homePanel.Get(); home && !homePanelAnimator) {
    homePanelAnimator = engine::Handle<engine::Animator>(home->GetComponent<engine::Animator>());
  }
  engine::ProfileStore& store = engine::ProfileStore::Default();
  if (store.GetInt(ProfileKeys::kHasShownSplashScreen, 0) != 0) {
    ProceedToMainPanels();
    return;
  }
  // Both branches end with the splash active and the main panels "Invisible"; the login variant
  // also puts the home panel in "Wait".
  if (enableLoginScreen) {
    if (engine::GameObject* splash = splashScreen.Get()) splash->SetActive(true);
    Play(mainPanelsAnimator.Get(), "Invisible");
    Play(homePanelAnimator.Get(), "Wait");
  } else {
    Play(mainPanelsAnimator.Get(), "Invisible");
    if (engine::GameObject* splash = splashScreen.Get()) splash->SetActive(true);
  }
  // The main panels wait behind the splash until the player goes on.
  if (engine::GameObject* panels = mainPanels.Get()) panels->SetActive(false);
  // Set when the splash appears, not when the player leaves it, so quitting during the splash
  // still counts as having seen it.
  store.SetInt(ProfileKeys::kHasShownSplashScreen, 1);
  store.Save();
}

// Runs from OnStart as well as from the UI, so it sets the state of both objects itself and does
// not depend on the splash having been shown.
void SplashScreenManager::ProceedToMainPanels() {
  if (engine::GameObject* splash = splashScreen.Get()) splash->SetActive(false);
  if (engine::GameObject* panels = mainPanels.Get()) panels->SetActive(true);
  Play(mainPanelsAnimator.Get(), "Start");
  Play(homePanelAnimator.Get(), "Panel In");
  Play(backgroundAnimator.Get(), "Switch");
}

void SplashScreenManager::LoginScreenCheck() {
  // Changes the animation only; the splash object stays active until ProceedToMainPanels.
  Play(splashScreenAnimator.Get(), enableLoginScreen ? "Login Screen In" : "Loading");
}

bool SplashScreenManager::RunUiAction(std::string_view action, std::string_view /*argument*/) {
  if (action == "LoginScreenCheck") {
    LoginScreenCheck();
  } else if (action == "ProceedToMainPanels") {
    ProceedToMainPanels();
  } else {
    return false;
  }
  return true;
}

}  // namespace vorn
