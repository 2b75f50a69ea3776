/*
 * Puts a question between entering the trigger and starting the heist. Entering opens the dialog,
 * and the two button listeners, attached in OnCreate, close it again; accepting also starts the
 * heist through HeistManager and shows the EndRob object.
 */
#include "heist/StartHeistTrigger.h"

#include "heist/HeistManager.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace vorn {

void StartHeistTrigger::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<StartHeistTrigger>("StartHeistTrigger")
      .Field("heistManager", &StartHeistTrigger::heistManager)
      .Field("RobDialog", &StartHeistTrigger::RobDialog)
      .Field("EndRob", &StartHeistTrigger::EndRob)
      .Field("acceptButton", &StartHeistTrigger::acceptButton)
      .Field("rejectButton", &StartHeistTrigger::rejectButton);
}

void StartHeistTrigger::OnCreate() {
  if (engine::Button* accept = acceptButton.Get()) {
    // The id is kept because OnDestroy needs it to detach this listener.
    acceptId_ = accept->onClick.AddListener([this] { ProceedRob(); });
  }
  if (engine::Button* reject = rejectButton.Get()) {
    rejectId_ = reject->onClick.AddListener([this] { RejectRob(); });
  }
}

// The listeners hold a bare pointer to this object, so a button that outlives it would call into a
// destroyed component if they stayed attached.
void StartHeistTrigger::OnDestroy() {
  if (engine::Button* accept = acceptButton.Get()) {
    accept->onClick.RemoveListener(acceptId_);
  }
  if (engine::Button* reject = rejectButton.Get()) {
    reject->onClick.RemoveListener(rejectId_);
  }
}

// The heist itself waits for ProceedRob, which the accept button calls.
void StartHeistTrigger::OnTriggerEnter(engine::Collider& /*other*/) {
  if (engine::GameObject* dialog = RobDialog.Get()) {
    dialog->SetActive(true);
  }
  engine::Log::Message("Player entered StartHeistTrigger - Heist started");
}

void StartHeistTrigger::ProceedRob() {
  if (engine::GameObject* dialog = RobDialog.Get()) {
    dialog->SetActive(false);
  }
  if (HeistManager* manager = heistManager.Get()) {
    manager->StartHeist();
  } else {
    engine::Log::Error("StartHeistTrigger on \"" + name() + "\" has no heist manager; the heist cannot start.");
  }
  if (engine::GameObject* marker = EndRob.Get()) {
    marker->SetActive(true);
  }
}

// Leaves the heist and the EndRob object untouched; entering the trigger again brings the dialog
// back.
void StartHeistTrigger::RejectRob() {
  if (engine::GameObject* dialog = RobDialog.Get()) {
    dialog->SetActive(false);
  }
}

}  // namespace vorn
