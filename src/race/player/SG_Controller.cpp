/*
 * Ties a UI button to a nitro component: OnStart finds both and subscribes, and each click is
 * passed on to ToggleNitro.
 */
#include "race/player/SG_Controller.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "race/car/SG_Nitro.h"

namespace vorn {

void SG_Controller::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<SG_Controller>("SG_Controller").Field("nitroController", &SG_Controller::nitroController);
}

void SG_Controller::OnStart() {
  if (!nitroController) {
    nitroController = gameObject().GetComponentInParent<SG_Nitro>(true);
  }
  if (auto* button = gameObject().GetComponent<engine::Button>()) {
    button_ = button;
    subscription_ = button->onClick.AddListener([this] { OnNitroButtonClick(); });
  }
}

// The listener captures this component, so it must not outlive it. Emptying the handle makes
// subscribed() report false again.
void SG_Controller::OnDestroy() {
  if (auto* button = button_.Get()) {
    button->onClick.RemoveListener(subscription_);
  }
  button_ = {};
}

// The handle is resolved at every click, so a click without a nitro does nothing.
void SG_Controller::OnNitroButtonClick() {
  if (auto* nitro = nitroController.Get()) {
    nitro->ToggleNitro();
  }
}

}  // namespace vorn
