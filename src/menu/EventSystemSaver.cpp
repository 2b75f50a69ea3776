/*
 * Each instance claims its world's kept slot in OnCreate, or destroys its own object when another
 * live instance holds it.
 */
#include "menu/EventSystemSaver.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace vorn {

void EventSystemSaver::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<EventSystemSaver>("EventSystemSaver");
}

void EventSystemSaver::OnCreate() {
  engine::Handle<EventSystemSaver>& kept = Kept(world());
  // The second test keeps the holder from destroying itself.
  if (kept && kept.Get() != this) {
    world().Destroy(gameObject());
    return;
  }
  kept = engine::Handle<EventSystemSaver>(this);
  world().DontDestroyOnLoad(gameObject());
}

}  // namespace vorn
