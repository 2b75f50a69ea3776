#pragma once
// Seeded random numbers built on mt19937. Every value is derived from the raw 32-bit outputs
// by the engine itself, so a seed gives the same sequence with any standard library.

#include <cstdint>
#include <random>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class Random {
 public:
  explicit Random(std::uint32_t seed);

  /// Restarts the sequence as if newly constructed with seed.
  void SetSeed(std::uint32_t seed);

  /// Uniform in [a, b); a when a == b; in (b, a] when b < a.
  int Range(int a, int b);
  /// Uniform in [a, b] (either order), both bounds reachable: 2^24 + 1 evenly spaced values.
  float Range(float a, float b);
  /// Uniform in [0, 1], both ends included.
  float Value();
  /// Uniform point inside (or on) the unit sphere.
  Vector3 InsideUnitSphere();
  /// Uniform point inside (or on) the unit circle.
  Vector2 InsideUnitCircle();
  /// Uniform direction of length 1.
  Vector3 OnUnitSphere();
  /// The next raw 32-bit output.
  std::uint32_t NextUInt();

  /// Maps a step k in [0, 2^24] onto [a, b] the way Range(float, float) does (k = 0 gives a,
  /// k = 2^24 gives b exactly).
  static float MapStep(float a, float b, std::uint32_t k);
  static constexpr std::uint32_t kFloatSteps = 1u << 24;

 private:
  /// Uniform in [0, n) for n > 0, without modulo bias.
  std::uint32_t Below(std::uint32_t n);
  /// Uniform in [0, n] for n < 2^32 - 1.
  std::uint32_t UpTo(std::uint32_t n) { return Below(n + 1); }

  std::mt19937 engine_;
};

}  // namespace engine
