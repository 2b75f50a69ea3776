#include "menu/EventSystemSaver.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace vorn {

void EventSystemSaver::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<EventSystemSaver>("EventSystemSaver");
}

void EventSystemSaver::OnCreate() {
  if (instance && instance.Get() != this) {
    world().Destroy(gameObject());
    return;
  }
  instance = engine::Handle<EventSystemSaver>(this);
  world().DontDestroyOnLoad(gameObject());
}

}  // namespace vorn
