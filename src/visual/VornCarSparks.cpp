/*
 * Creates one idle particle system as a child of the car and fires it in bursts from collisions.
 * OnCreate sets its look once; OnCollisionEnter then moves it to the contact, turns it along the
 * normal and emits a number of sparks that grows with the impulse.
 */
#include "visual/VornCarSparks.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace vorn {

void VornCarSparks::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornCarSparks>("VornCarSparks")
      .Field("minImpulse", &VornCarSparks::minImpulse)
      .Field("sparksPerImpulse", &VornCarSparks::sparksPerImpulse)
      .Field("maxSparks", &VornCarSparks::maxSparks);
}

void VornCarSparks::OnCreate() {
  engine::GameObject& object = world().CreateGameObject("Sparks");
  object.transform().SetParent(&transform(), false);
  auto* sparks = object.AddComponent<engine::ParticleSystem>();
  sparks->playOnAwake = false;
  sparks->loop = false;
  // No continuous emission: particles come only from the Emit call in OnCollisionEnter.
  sparks->emissionRate = 0.0f;
  sparks->startLifetime = 0.35f;
  sparks->startSpeed = 7.0f;
  sparks->startSize = 0.07f;
  sparks->startColor = {1.0f, 0.85f, 0.35f, 1.0f};
  sparks->endColor = {1.0f, 0.3f, 0.05f, 0.0f};
  sparks->gravityModifier = 1.2f;
  sparks->coneAngle = 55.0f;
  sparks->maxParticles = 200;
  sparks->castShadows = false;
  sparks->Stop();
  emitter_ = sparks;
}

void VornCarSparks::OnCollisionEnter(const engine::Collision& collision) {
  engine::ParticleSystem* sparks = emitter_.Get();
  const float impulse = collision.impulse.Magnitude();
  // The contact list is checked because front() on an empty one is undefined.
  if (!sparks || impulse < minImpulse || collision.contacts.empty()) return;
  const engine::ContactPoint& contact = collision.contacts.front();
  // Thrown back off the surface that was hit, from the point of contact.
  engine::Transform& at = sparks->transform();
  at.SetPosition(contact.point);
  at.SetRotation(engine::Quaternion::LookRotation(contact.normal));
  // A hit right at the minimum gives 8 sparks. With the default settings an impulse of 2500 gives
  // 8 + 12 = 20, and the cap of 60 is reached at about 5830.
  const int count = std::min(maxSparks, 8 + static_cast<int>((impulse - minImpulse) / 1000.0f * sparksPerImpulse));
  sparks->Emit(count);
}

}  // namespace vorn
