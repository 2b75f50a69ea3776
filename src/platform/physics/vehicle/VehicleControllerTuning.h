#pragma once
// Fixed tuning of VehicleController shared by its two source files (not part of its interface).

#include "platform/math/Mathf.h"

namespace engine::vehicle_tuning {

inline constexpr float kRadPerSecToRpm = 60.0f / (2.0f * kPi);
/// Below this speed (m/s) the automatic changes between forward and reverse instead of braking.
inline constexpr float kDirectionChangeSpeed = 1.0f;
/// The automatic holds a gear at least this long after a shift ends (s), so it never hunts.
inline constexpr float kShiftHold = 0.4f;
/// Anti-lock brakes leave a wheel alone below this car speed (m/s): a locked wheel should stop the car.
inline constexpr float kAbsMinSpeed = 2.0f;
// The aids ease off fast and give back slower, so they pulse like real systems instead of
// switching fully on and off every step.
inline constexpr float kAidCutRate = 8.0f;      ///< share per second taken while a wheel slips past its limit
inline constexpr float kAidRecoverRate = 3.0f;  ///< share per second given back once it grips
inline constexpr float kAidFloor = 0.1f;
/// Stability control reaches its full share this many degrees past its drift angle.
inline constexpr float kStabilityRampAngle = 10.0f;
/// Below this speed along the heading (m/s) stability control leaves the car alone: a slide there is a
/// turn on the spot, not a spin.
inline constexpr float kStabilityMinSpeed = 5.0f;
/// At its full share stability control halves the throttle and brakes the outer front wheel with half
/// of that wheel's full brake torque.
inline constexpr float kStabilityThrottleCut = 0.5f;
inline constexpr float kStabilityBrake = 0.5f;
/// A pedal counts as pressed from this travel (0..1).
inline constexpr float kPedalThreshold = 0.1f;

inline float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

}  // namespace engine::vehicle_tuning
