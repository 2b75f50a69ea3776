/*
 * Narrows the steering lock linearly as the car gets faster, and registers the steering settings
 * by name.
 */
#include "platform/physics/vehicle/VehicleSteering.h"

#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/math/Mathf.h"

namespace engine {

float VehicleSteering::LockAt(float speed) const {
  // At 25 m/s the defaults give a share of 0.5 and 21.5 degrees. A highSpeed of 0 selects the
  // high-speed lock at any speed, without dividing.
  const float share = highSpeed > 0.0f ? Mathf::Clamp01(std::fabs(speed) / highSpeed) : 1.0f;
  return Mathf::Lerp(maxSteerAngle, highSpeedSteerAngle, share);
}

void VehicleSteering::Register(ComponentRegistry& registry) {
  registry.RegisterStruct<VehicleSteering>("VehicleSteering")
      .Field("maxSteerAngle", &VehicleSteering::maxSteerAngle)
      .Field("highSpeedSteerAngle", &VehicleSteering::highSpeedSteerAngle)
      .Field("highSpeed", &VehicleSteering::highSpeed)
      .Field("steerSpeed", &VehicleSteering::steerSpeed);
}

}  // namespace engine
