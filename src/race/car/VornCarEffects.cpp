/*
 * Drives a car's exhaust and tyre smoke from its input component and wheels. OnStart finds the
 * input and stops the smoke emitters. After that, OnFrame sets the exhaust rate from the throttle
 * and lets Smokes decide, wheel by wheel, whether the paired emitter runs.
 */
#include "race/car/VornCarEffects.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornWheel.h"

namespace vorn {

void VornCarEffects::Register(engine::ComponentRegistry& registry) {
  using E = VornCarEffects;
  registry.RegisterComponent<E>("VornCarEffects")
      .Field("exhaust", &E::exhaust)
      .Field("exhaustIdleRate", &E::exhaustIdleRate)
      .Field("exhaustFullRate", &E::exhaustFullRate)
      .Field("tyreSmoke", &E::tyreSmoke)
      .Field("wheels", &E::wheels)
      .Field("slideSlip", &E::slideSlip)
      .Field("minSmokeSpeed", &E::minSmokeSpeed);
}

bool VornCarEffects::Smokes(bool grounded, float unitSlip, float unitAngle, float speedKmh) const {
  // Either slip is enough: at the defaults, unitSlip 0.4 with unitAngle 1.5 smokes from 10 km/h.
  return grounded && speedKmh >= minSmokeSpeed && std::max(unitSlip, unitAngle) >= slideSlip;
}

void VornCarEffects::OnStart() {
  input_ = gameObject().GetComponentInParent<VornCarControllInput>(true);
  for (auto& smoke : tyreSmoke) {
    if (smoke) {
      smoke->Stop();
    }
  }
}

void VornCarEffects::OnFrame() {
  const VornCarControllInput* input = input_.Get();
  const float throttle = input ? std::clamp(input->actualInputTorque, 0.0f, 1.0f) : 0.0f;
  for (auto& pipe : exhaust) {
    if (pipe) {
      // Half throttle at the defaults gives 6 + 34 x 0.5 = 23; without an input the pipes stay at
      // idle.
      pipe->emissionRate = exhaustIdleRate + (exhaustFullRate - exhaustIdleRate) * throttle;
    }
  }
  const float speed = input ? input->carSpeed : 0.0f;
  // Emitters and wheels pair up only as far as the shorter list reaches.
  const size_t count = std::min(tyreSmoke.size(), wheels.size());
  for (size_t i = 0; i < count; ++i) {
    engine::ParticleSystem* smoke = tyreSmoke[i].Get();
    const VornWheel* wheel = wheels[i].Get();
    if (!smoke || !wheel) {
      continue;
    }
    const bool on = Smokes(wheel->isGrounded(), wheel->unitSlip, wheel->unitAngle, speed);
    // Acts only when the state changes, so a playing emitter is not started again every frame.
    if (on && !smoke->isPlaying()) {
      smoke->Play();
    } else if (!on && smoke->isPlaying()) {
      smoke->Stop();
    }
  }
}

}  // namespace vorn
