#pragma once
// The on-screen nitro button: a click fires the nitro of the SG_Nitro found on the button's object
// or its parents. An object without a UI button subscribes nothing.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvent.h"

namespace engine {
class Button;
class ComponentRegistry;
}  // namespace engine

namespace vorn {

class SG_Nitro;

class SG_Controller : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<SG_Nitro> nitroController;

  void OnNitroButtonClick();
  /// True once the click of a UI button on this object is subscribed.
  bool subscribed() const { return static_cast<bool>(button_); }

  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Button> button_;
  engine::EventHandlerId subscription_{};
};

}  // namespace vorn
