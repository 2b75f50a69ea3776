/*
 * Switches a linked object on or off when called, resolving the handle afresh each time; if it
 * resolves to null, the call does nothing.
 */
#include "visual/Particle.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

void Particle::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<Particle>("Particle").Field("particleEffect", &Particle::particleEffect);
}

void Particle::ActivateParticleEffect() {
  if (engine::GameObject* effect = particleEffect.Get()) {
    effect->SetActive(true);
  }
}

void Particle::DeactivateParticleEffect() {
  if (engine::GameObject* effect = particleEffect.Get()) {
    effect->SetActive(false);
  }
}

}  // namespace vorn
