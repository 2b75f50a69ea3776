/*
 * Passes an entry into the drop point's volume on to HeistManager::EndHeist.
 */
#include "heist/DropPointTrigger.h"

#include "heist/HeistManager.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

namespace vorn {

void DropPointTrigger::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<DropPointTrigger>("DropPointTrigger").Field("heistManager", &DropPointTrigger::heistManager);
}

// The entering collider is not looked at. EndHeist clears isHeistActive, so further colliders
// entering after the first return early and a heist pays out once.
void DropPointTrigger::OnTriggerEnter(engine::Collider& /*other*/) {
  HeistManager* manager = heistManager.Get();
  if (!manager || !manager->isHeistActive) {
    return;
  }
  engine::Log::Message("Object entered DropPointTrigger - Heist ended");
  manager->EndHeist();
}

}  // namespace vorn
