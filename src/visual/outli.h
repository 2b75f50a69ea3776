#pragma once
// A button target that goes to the game's garage scene ("Game").

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class outli : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void ChangeToLevel();
};

}  // namespace vorn
