#pragma once
// Asks for 60 frames per second on its first frame (placed in the first scene of the game).

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class nwq : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnStart() override;

  static constexpr int kTargetFrameRate = 60;  // frames per second
};

}  // namespace vorn
