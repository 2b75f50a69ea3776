#pragma once
// Tyre grip against slip: rises linearly from (0, 0) to the extremum, falls
// linearly to the asymptote and stays there. The value is a friction
// coefficient: force = value · stiffness · wheel load.

namespace engine {

class ComponentRegistry;

struct WheelFrictionCurve {
  float extremumSlip = 0.4f;    ///< slip of the peak grip
  float extremumValue = 1.0f;   ///< peak grip coefficient
  float asymptoteSlip = 0.8f;   ///< slip from which grip stays at asymptoteValue
  float asymptoteValue = 0.5f;  ///< sliding grip coefficient
  float stiffness = 1.0f;       ///< multiplier of the whole curve (surface grip)

  /// Grip coefficient (stiffness included) at a slip magnitude >= 0.
  float Evaluate(float slip) const;
  /// Slope of the curve at zero slip (stiffness included).
  float InitialSlope() const;

  static void Register(ComponentRegistry& registry);
};

/// Suspension spring of a wheel.
struct JointSpring {
  float spring = 35000.0f;      ///< N/m
  float damper = 4500.0f;       ///< N·s/m
  float targetPosition = 0.5f;  ///< rest point along the travel: 0 fully extended, 1 fully compressed

  static void Register(ComponentRegistry& registry);
};

}  // namespace engine
