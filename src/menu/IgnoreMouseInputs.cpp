/*
 * Runs one frame of key-driven input for the selected widget, trying update, move and submit in
 * that order and going on only while the step before was not used.
 */
#include "menu/IgnoreMouseInputs.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/ui/EventSystem.h"

namespace vorn {

void IgnoreMouseInputs::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<IgnoreMouseInputs>("IgnoreMouseInputs");
}

void IgnoreMouseInputs::Process(engine::EventSystem& events) {
  const bool used = events.SendUpdateEventToSelectedObject();
  if (!events.sendNavigationEvents || used) {
    return;
  }
  if (!events.SendMoveEventToSelectedObject()) {
    events.SendSubmitEventToSelectedObject();
  }
}

}  // namespace vorn
