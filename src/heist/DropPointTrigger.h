#pragma once
// The drop point: anything entering its trigger volume while a heist runs ends it and pays out.

#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class HeistManager;

class DropPointTrigger : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<HeistManager> heistManager;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace vorn
