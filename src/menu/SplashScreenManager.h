#pragma once
// The main menu's splash: played once per profile ("HasShownSplashScreen"); afterwards the menu
// opens straight on its main panels. The animators and the blur are optional scene parts.

#include "platform/ui/UiActionTarget.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class Animator;
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace vorn {

class SplashScreenManager final : public engine::Component, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<engine::GameObject> splashScreen;
  engine::Handle<engine::GameObject> mainPanels;
  engine::Handle<engine::GameObject> homePanel;
  engine::Handle<engine::Animator> backgroundAnimator;
  engine::Handle<engine::Animator> splashScreenAnimator;
  engine::Handle<engine::Animator> mainPanelsAnimator;
  engine::Handle<engine::Animator> homePanelAnimator;
  bool disableSplashScreen = false;
  bool enableLoginScreen = false;

  /// Plays "Login Screen In" when the login screen is on, else "Loading".
  void LoginScreenCheck();
  /// Leaves the splash for the main panels.
  void ProceedToMainPanels();
  bool RunUiAction(std::string_view action, std::string_view argument) override;
  void OnStart() override;

 private:
  static void Play(engine::Animator* animator, const char* state);
};

}  // namespace vorn
