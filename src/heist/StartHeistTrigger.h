#pragma once
// The robbery point: anything that drives into its trigger volume opens the accept/reject
// dialog (also while a heist runs, so the player may start over). Accepting starts the heist
// and shows the drop-point marker; rejecting closes the dialog.

#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/UiEvent.h"

namespace engine {
class Button;
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace vorn {

class HeistManager;

class StartHeistTrigger : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<HeistManager> heistManager;
  engine::Handle<engine::GameObject> RobDialog;  ///< the accept/reject dialog
  engine::Handle<engine::GameObject> EndRob;     ///< the drop-point marker, shown when the heist starts
  /// The dialog's buttons; their clicks call ProceedRob and RejectRob.
  engine::Handle<engine::Button> acceptButton;
  engine::Handle<engine::Button> rejectButton;

  void ProceedRob();
  void RejectRob();

  void OnCreate() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::EventHandlerId acceptId_;
  engine::EventHandlerId rejectId_;
};

}  // namespace vorn
