#pragma once
// The nitro boost: a single forward push at the moment of the press (nitroForce as an impulse
// along this object's forward direction, so the speed gain is nitroForce / the car's mass) with a
// two-second flame effect, during which further presses are ignored.
//
// On the human-driven car this is the one boost the player's button fires: the nitro press the
// player's controls leave in the car's input adapter (key, controller button, on-screen button)
// is taken here, one boost per press, and cleared so the drivetrain's own continuous nitro never
// pushes for it. Each boost spends kBoostFuel seconds of the drivetrain's nitro fuel, once, at the
// press; with less than that left the press does nothing (a car whose race has nitro switched off
// has none). On computer-driven cars the drivetrain boosts by itself and the flames only show
// while it does.

#include <vector>

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class ParticleSystem;
}  // namespace engine

namespace vorn {

class VornCarControllInput;

class SG_Nitro : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Seconds the flames burn and presses are ignored after a boost.
  static constexpr float kBoostSeconds = 2.0f;
  /// Seconds of the drivetrain's nitro fuel one boost spends.
  static constexpr float kBoostFuel = 2.0f;

  /// Every particle effect on this object and below it, inactive ones included.
  std::vector<engine::Handle<engine::ParticleSystem>> nitroParticles;
  /// Impulse of one boost (N·s).
  float nitroForce = 1000.0f;
  bool isNitroActive = false;
  /// Boosts fired so far (read back).
  int boostCount = 0;

  /// One boost, unless one is burning (or the fuel is short).
  void ToggleNitro();
  void ActivateNitro();
  void DeactivateNitro();
  engine::Routine DeactivateNitroAfterDelay();

  void OnStart() override;
  void OnLateFrame() override;

 private:
  /// The car's input adapter, found above this object once.
  VornCarControllInput* CarInput();
  bool SpendFuel();

  engine::Handle<VornCarControllInput> carInput_;
  bool pressedLastFrame_ = false;
  bool showingDrivetrainBoost_ = false;
};

}  // namespace vorn
