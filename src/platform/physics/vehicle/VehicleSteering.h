#pragma once
// Steering of a platform car: the lock shrinks with speed, so full steering input turns the front
// wheels less at speed than when parking.

namespace engine {

class ComponentRegistry;

struct VehicleSteering {
  float maxSteerAngle = 35.0f;        ///< degrees of lock at a standstill
  float highSpeedSteerAngle = 8.0f;   ///< degrees of lock at highSpeed and above
  float highSpeed = 50.0f;            ///< m/s from which the lock stays at highSpeedSteerAngle
  /// Steering units per second the steering buttons (on-screen or digital) move the steering.
  float steerSpeed = 3.0f;

  /// Lock (degrees) at a car speed (m/s, either direction).
  float LockAt(float speed) const;

  static void Register(ComponentRegistry& registry);
};

}  // namespace engine
