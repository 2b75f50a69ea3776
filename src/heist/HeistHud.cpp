/*
 * Polls HeistManager every frame and sets the timer panel, the timer's colour and the objective
 * line from what it finds, so the manager needs no knowledge of this component. The one thing that
 * doesn't wait for a frame is the close button, whose listener is added in OnCreate and taken off
 * in OnDestroy.
 */
#include "heist/HeistHud.h"

#include "heist/HeistManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace vorn {

void HeistHud::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<HeistHud>("HeistHud")
      .Field("heistManager", &HeistHud::heistManager)
      .Field("timerPanel", &HeistHud::timerPanel)
      .Field("objectiveText", &HeistHud::objectiveText)
      .Field("closeDialogButton", &HeistHud::closeDialogButton)
      .Field("warningSeconds", &HeistHud::warningSeconds)
      .Field("timerColor", &HeistHud::timerColor)
      .Field("warningColor", &HeistHud::warningColor);
}

void HeistHud::OnCreate() {
  if (engine::Button* close = closeDialogButton.Get()) {
    // The manager and its dialog are looked up at the click, not now, so either may be set later.
    closeId_ = close->onClick.AddListener([this] {
      if (HeistManager* manager = heistManager.Get()) {
        if (engine::GameObject* dialog = manager->dialoguePanel.Get()) {
          dialog->SetActive(false);
        }
      }
    });
  }
}

void HeistHud::OnDestroy() {
  if (engine::Button* close = closeDialogButton.Get()) {
    // The listener holds a bare pointer to this component, so it must not outlive it on the
    // button.
    close->onClick.RemoveListener(closeId_);
  }
}

void HeistHud::OnFrame() {
  const HeistManager* manager = heistManager.Get();
  if (!manager) {
    return;
  }
  const bool running = manager->isHeistActive;
  // Stays true after the first heist; it tells "not robbed yet" from "heist over", as
  // isHeistActive is false in both.
  everStarted_ = everStarted_ || running;
  if (engine::GameObject* panel = timerPanel.Get(); panel && panel->activeSelf() != running) {
    panel->SetActive(running);
  }
  if (engine::Text* timer = manager->timerText.Get()) {
    // Exactly warningSeconds left already counts as a warning. Once the heist ends the normal
    // colour returns, however little time was left.
    timer->color = running && manager->timeLeft <= warningSeconds ? warningColor : timerColor;
  }
  if (engine::Text* objective = objectiveText.Get()) {
    objective->text = running ? kDropObjective : everStarted_ ? kDoneObjective : kRobObjective;
  }
}

}  // namespace vorn
