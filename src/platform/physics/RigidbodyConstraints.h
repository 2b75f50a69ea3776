#pragma once
// Freeze flags of a Rigidbody. The bit values are the ones scene files store
// (10 freezes the position along x and z).

namespace engine {

enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 2 | 4 | 8,
  FreezeRotation = 16 | 32 | 64,
  FreezeAll = 2 | 4 | 8 | 16 | 32 | 64,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
/// True when every bit of flag is set in constraints.
constexpr bool HasConstraint(RigidbodyConstraints constraints, RigidbodyConstraints flag) {
  return (static_cast<int>(constraints) & static_cast<int>(flag)) == static_cast<int>(flag);
}

}  // namespace engine
