/*
 * Turns the torque curve into the torque at one engine speed, and registers the settings by name;
 * no running state is kept here.
 */
#include "platform/physics/vehicle/VehicleEngine.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"

namespace engine {

float VehicleEngine::TorqueAt(float rpm) const {
  if (torqueCurve.empty() || rpm >= maxRpm) {
    return 0.0f;
  }
  float torque = torqueCurve.back().y;
  // Without this case the search below would extrapolate the first segment to speeds left of the
  // curve.
  if (rpm <= torqueCurve.front().x) {
    torque = torqueCurve.front().y;
  } else {
    for (size_t i = 1; i < torqueCurve.size(); ++i) {
      const Vector2 a = torqueCurve[i - 1];
      const Vector2 b = torqueCurve[i];
      if (rpm <= b.x) {
        const float span = b.x - a.x;
        // At 3250 rpm the default curve gives 285 + 35 * 750 / 1500 = 302.5 N·m. Two points at the
        // same rpm have no span, so the later one's torque is taken instead of dividing by zero.
        torque = span > 0.0f ? a.y + (b.y - a.y) * (rpm - a.x) / span : b.y;
        break;
      }
    }
  }
  // With the default band, 6925 rpm leaves a factor of 75 / 150 = 0.5; a band of 0 gives a hard
  // cut at maxRpm.
  const float limiter = limiterBand > 0.0f ? std::clamp((maxRpm - rpm) / limiterBand, 0.0f, 1.0f) : 1.0f;
  return std::max(torque, 0.0f) * limiter;
}

float VehicleEngine::PeakTorque() const {
  float peak = 0.0f;
  for (const Vector2& point : torqueCurve) {
    peak = std::max(peak, point.y);
  }
  return peak;
}

void VehicleEngine::Register(ComponentRegistry& registry) {
  registry.RegisterStruct<VehicleEngine>("VehicleEngine")
      .Field("torqueCurve", &VehicleEngine::torqueCurve)
      .Field("idleRpm", &VehicleEngine::idleRpm)
      .Field("maxRpm", &VehicleEngine::maxRpm)
      .Field("limiterBand", &VehicleEngine::limiterBand)
      .Field("clutchRpm", &VehicleEngine::clutchRpm)
      .Field("engineBraking", &VehicleEngine::engineBraking)
      .Field("freeRevRate", &VehicleEngine::freeRevRate);
}

}  // namespace engine
