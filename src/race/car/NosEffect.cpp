/*
 * Silences a flame effect at start, falling back to the particle system on its own object when
 * none is assigned.
 */
#include "race/car/NosEffect.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"

namespace vorn {

void NosEffect::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<NosEffect>("NosEffect")
      .Field("NOS", &NosEffect::NOS)
      .Field("particle", &NosEffect::particle);
}

void NosEffect::OnStart() {
  if (!particle) {
    particle = gameObject().GetComponent<engine::ParticleSystem>();
  }
  // With no particle system on the object either, nothing is done.
  if (auto* flames = particle.Get()) {
    flames->Stop();
    flames->Clear();
  }
}

}  // namespace vorn
