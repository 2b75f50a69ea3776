/*
 * Polls the car's input adapter late in each frame and takes one of two paths. On a human-driven
 * car a fresh press passes the burn and fuel checks, then lights the flames, plays the burst
 * sound, pushes the body and starts a routine that ends the effect. On a computer-driven car the
 * flames follow the drivetrain's flag, and no push or fuel is spent here. Both paths share
 * isNitroActive.
 */
#include "race/car/SG_Nitro.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarSounds.h"
#include "race/car/VornDrivetrain.h"

namespace vorn {

void SG_Nitro::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<SG_Nitro>("SG_Nitro")
      .Field("nitroParticles", &SG_Nitro::nitroParticles)
      .Field("nitroForce", &SG_Nitro::nitroForce)
      .Field("isNitroActive", &SG_Nitro::isNitroActive);
}

void SG_Nitro::OnStart() {
  nitroParticles.clear();
  for (engine::ParticleSystem* particles : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
    nitroParticles.emplace_back(particles);
  }
  // Also resets isNitroActive, a registered field: left true, it would make ToggleNitro ignore
  // presses.
  DeactivateNitro();
  CarInput();
}

VornCarControllInput* SG_Nitro::CarInput() {
  if (!carInput_) {
    carInput_ = gameObject().GetComponentInParent<VornCarControllInput>(true);
  }
  return carInput_.Get();
}

void SG_Nitro::ActivateNitro() {
  for (auto& particles : nitroParticles) {
    if (particles) {
      particles->Play();
    }
  }
  isNitroActive = true;
}

void SG_Nitro::DeactivateNitro() {
  for (auto& particles : nitroParticles) {
    if (particles) {
      particles->Stop();
    }
  }
  isNitroActive = false;
}

engine::Routine SG_Nitro::DeactivateNitroAfterDelay() {
  co_await engine::WaitForSeconds{kBoostSeconds};
  DeactivateNitro();
}

bool SG_Nitro::SpendFuel() {
  VornCarControllInput* input = CarInput();
  // With an adapter present, a car on external physics gets a null drivetrain here, so its boosts
  // are free.
  VornDrivetrain* train = input ? input->Drivetrain() : gameObject().GetComponentInParent<VornDrivetrain>(true);
  if (!train) {
    return true;  // a car without the racing drivetrain keeps no nitro fuel
  }
  // Exactly kBoostFuel is still enough: 5 s of fuel gives two boosts (5, 3, 1), and the third
  // press is refused.
  if (train->nitroFuel < kBoostFuel) {
    return false;
  }
  train->nitroFuel -= kBoostFuel;
  return true;
}

void SG_Nitro::ToggleNitro() {
  // The burning test comes first, so a press during a boost costs no fuel.
  if (isNitroActive || !SpendFuel()) {
    return;
  }
  ActivateNitro();
  ++boostCount;
  if (auto* sounds = gameObject().GetComponentInParent<VornCarSounds>(true)) {
    sounds->PlayNitroBurst();
  }
  if (auto* body = gameObject().GetComponentInParent<engine::Rigidbody>(true)) {
    body->AddForce(transform().forward() * nitroForce, engine::ForceMode::Impulse);
  }
  StartRoutine(DeactivateNitroAfterDelay());
}

void SG_Nitro::OnLateFrame() {
  VornCarControllInput* input = CarInput();
  if (!input) {
    return;
  }
  if (input->carPilot) {
    const bool pressed = input->nitroInput;
    input->nitroInput = false;  // the drivetrain never boosts the player's car by itself
    if (pressed && !pressedLastFrame_) {
      ToggleNitro();
    }
    // Stored even when the boost was refused, so a held button must be let go before it can fire
    // again.
    pressedLastFrame_ = pressed;
    return;
  }
  // Computer-driven car: show the drivetrain's own boost.
  const VornDrivetrain* train = input->Drivetrain();
  const bool boosting = train && train->nitroActive;
  if (boosting && !isNitroActive) {
    ActivateNitro();
    showingDrivetrainBoost_ = true;
  } else if (!boosting && showingDrivetrainBoost_) {
    // Reached only for flames lit by this branch; a boost from ToggleNitro is left to its own
    // routine.
    DeactivateNitro();
    showingDrivetrainBoost_ = false;
  }
}

}  // namespace vorn
