#pragma once
// Shows and hides a particle effect object from scene events (buttons, timeline signals).

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class Particle : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void ActivateParticleEffect();
  void DeactivateParticleEffect();

  engine::Handle<engine::GameObject> particleEffect;
};

}  // namespace vorn
