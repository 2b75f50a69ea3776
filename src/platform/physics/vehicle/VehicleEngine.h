#pragma once
// The engine of a platform car: a full-throttle torque curve over engine speed, idle and rev limit,
// the clutch speed the automatic clutch holds while pulling away, and engine braking. Settings
// only: the car controller keeps the running engine speed.

#include <vector>

#include "platform/math/Vector2.h"

namespace engine {

class ComponentRegistry;

struct VehicleEngine {
  /// Full-throttle torque curve: points (engine speed in rpm, torque in N·m), in rising rpm order.
  /// Linear between points, flat before the first and after the last (up to maxRpm).
  std::vector<Vector2> torqueCurve{{1000.0f, 220.0f}, {2500.0f, 285.0f}, {4000.0f, 320.0f},
                                   {5500.0f, 305.0f}, {7000.0f, 250.0f}};
  float idleRpm = 900.0f;       ///< rpm
  float maxRpm = 7000.0f;       ///< rev limit (rpm): the torque fades to 0 over the last limiterBand rpm
  float limiterBand = 150.0f;   ///< rpm
  /// Engine speed the automatic clutch lets the engine reach while the car pulls away (rpm).
  float clutchRpm = 2500.0f;
  /// Engine braking with the throttle closed at maxRpm (N·m), falling linearly to 0 at idle.
  float engineBraking = 60.0f;
  /// Revving rate with the clutch open (rpm per second at full throttle).
  float freeRevRate = 9000.0f;

  /// Full-throttle torque (N·m) at an engine speed (rpm), limiter included; 0 at and above maxRpm.
  float TorqueAt(float rpm) const;
  /// The highest torque of the curve (N·m).
  float PeakTorque() const;

  static void Register(ComponentRegistry& registry);
};

}  // namespace engine
