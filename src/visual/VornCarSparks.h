#pragma once
// Sparks where the car hits something hard: a burst of short-lived bright particles at the
// contact point, thrown off along the contact normal, more of them the harder the hit.

#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace vorn {

class VornCarSparks : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnCreate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  /// Weakest hit that throws sparks (N·s of contact impulse).
  float minImpulse = 1500.0f;
  /// Sparks per 1000 N·s above the weakest, and at most this many in one burst.
  float sparksPerImpulse = 12.0f;
  int maxSparks = 60;

  /// The emitter (a child "Sparks" of the car).
  engine::ParticleSystem* emitter() const { return emitter_.Get(); }

 private:
  engine::Handle<engine::ParticleSystem> emitter_;
};

}  // namespace vorn
