/*
 * Turns the impulse of each collision into damage points that pile up in totalDamage, up to
 * maxDamage, until Repair clears them.
 */
#include "race/car/VornCarDamage.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collision.h"

namespace vorn {

void VornCarDamage::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornCarDamage>("VornCarDamage")
      .Field("disableDamage", &VornCarDamage::disableDamage)
      .Field("totalDamage", &VornCarDamage::totalDamage)
      .Field("minImpulse", &VornCarDamage::minImpulse)
      .Field("damagePerImpulse", &VornCarDamage::damagePerImpulse)
      .Field("maxDamage", &VornCarDamage::maxDamage);
}

void VornCarDamage::OnCollisionEnter(const engine::Collision& collision) { AddImpact(collision.impulse.Magnitude()); }

float VornCarDamage::AddImpact(float impulse) {
  if (disableDamage || impulse <= minImpulse) {
    return 0.0f;
  }
  const float before = totalDamage;
  // With the defaults, 12000 N·s adds (12000 - 2000) x 0.02 = 200 points; at 900 points the cap
  // leaves room for 100, and 100 is returned.
  totalDamage = std::min(totalDamage + (impulse - minImpulse) * damagePerImpulse, maxDamage);
  return totalDamage - before;
}

}  // namespace vorn
