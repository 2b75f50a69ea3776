#pragma once
// A nitro flame effect that starts switched off: its particle effect is stopped on the first frame
// (SG_Nitro plays it while a boost burns).

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace vorn {

class NosEffect : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Not read.
  engine::Handle<engine::GameObject> NOS;
  /// The flames (this object's own when empty).
  engine::Handle<engine::ParticleSystem> particle;

  void OnStart() override;
};

}  // namespace vorn
