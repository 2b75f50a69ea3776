#pragma once
// Keeps exactly one UI event system across scene loads: the first one survives, later ones
// destroy their own object.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/World.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class EventSystemSaver final : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
  void OnCreate() override;

 private:
  // The instance kept for each world: a second world in the process finds its own.
  struct KeptInstance {
    engine::Handle<EventSystemSaver> handle;
  };
  static engine::Handle<EventSystemSaver>& Kept(const engine::World& world) { return world.State<KeptInstance>().handle; }
};

}  // namespace vorn
