#pragma once
// Damage of one car, accumulated from the impulses of its collisions. Soft touches below
// minImpulse do nothing; above it each impulse adds (impulse - minImpulse) x damagePerImpulse.

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCarDamage : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Collisions leave no damage (race setting).
  bool disableDamage = false;
  /// Damage so far (damage points; 1000 counts as a wreck for the damage meter).
  float totalDamage = 0.0f;
  /// Impulses up to this do no damage (N·s): kerbs, touches.
  float minImpulse = 2000.0f;
  /// Damage points per N·s of impulse above minImpulse.
  float damagePerImpulse = 0.02f;
  /// Damage never exceeds this (damage points).
  float maxDamage = 1000.0f;

  void OnCollisionEnter(const engine::Collision& collision) override;
  /// Adds the damage of one impulse (N·s); returns the damage added.
  float AddImpact(float impulse);
  /// Back to an undamaged car.
  void Repair() { totalDamage = 0.0f; }
};

}  // namespace vorn
