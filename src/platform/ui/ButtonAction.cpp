/*
 * Hooks itself to the click event of the Button on its own object, then on each click offers the
 * action to the target's components until one accepts it. Target, action and argument are read at
 * click time, so later changes to them take effect.
 */
#include "platform/ui/ButtonAction.h"

#include "platform/ui/UiActionTarget.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace engine {

void ButtonAction::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<ButtonAction>("ButtonAction")
      .Field("target", &ButtonAction::target)
      .Field("action", &ButtonAction::action)
      .Field("argument", &ButtonAction::argument);
}

void ButtonAction::OnCreate() {
  Button* button = gameObject().GetComponent<Button>();
  if (!button) {
    Log::Warning("The button \"" + name() + "\" has no button to click.");
    return;
  }
  // The listener keeps a handle instead of a bare pointer, so a click after this component is gone
  // does nothing.
  button->onClick.AddListener([handle = Handle<ButtonAction>(this)] {
    if (ButtonAction* self = handle.Get()) self->Run();
  });
}

bool ButtonAction::Run() {
  GameObject* object = target ? target.Get() : &gameObject();
  if (!object) {
    Log::Warning("The button \"" + name() + "\" lost its target.");
    return false;
  }
  for (Component* component : object->AllComponents()) {
    if (auto* actions = dynamic_cast<UiActionTarget*>(component); actions && component->IsAlive()) {
      // A component that returns false passes the action on to the next one.
      if (actions->RunUiAction(action, argument)) {
        return true;
      }
    }
  }
  Log::Warning("The button \"" + name() + "\" calls \"" + action + "\", which \"" + object->name() +
                       "\" does not offer.");
  return false;
}

}  // namespace engine
