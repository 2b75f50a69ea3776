#pragma once
// Keeps exactly one UI event system across scene loads: the first one survives, later ones
// destroy their own object.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class EventSystemSaver final : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
  static inline engine::Handle<EventSystemSaver> instance;
  void OnCreate() override;
};

}  // namespace vorn
