#pragma once

namespace engine {

/// How Rigidbody::AddForce and AddTorque interpret their argument.
enum class ForceMode {
  Force,           ///< continuous force (N; torque N·m), uses the mass, acts over the next step
  Acceleration,    ///< continuous acceleration (m/s²; rad/s²), ignores the mass
  Impulse,         ///< instant change of momentum (N·s; N·m·s), uses the mass
  VelocityChange,  ///< instant change of velocity (m/s; rad/s), ignores the mass
};

}  // namespace engine
