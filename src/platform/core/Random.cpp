#include "platform/core/Random.h"

#include <cstdint>

namespace engine {

Random::Random(std::uint32_t seed) : engine_(seed) {}

void Random::SetSeed(std::uint32_t seed) { engine_.seed(seed); }

std::uint32_t Random::NextUInt() { return static_cast<std::uint32_t>(engine_()); }

std::uint32_t Random::Below(std::uint32_t n) {
  // Reject the lowest (2^32 mod n) outputs so every residue is equally likely.
  const std::uint32_t threshold = (0u - n) % n;
  for (;;) {
    const std::uint32_t r = NextUInt();
    if (r >= threshold) return r % n;
  }
}

int Random::Range(int a, int b) {
  if (a == b) return a;
  if (a < b) {
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(static_cast<std::int64_t>(a) + Below(span));
  }
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(a) - b);
  return static_cast<int>(static_cast<std::int64_t>(a) - Below(span));
}

float Random::MapStep(float a, float b, std::uint32_t k) {
  if (k == 0) return a;
  if (k >= kFloatSteps) return b;
  // Double precision keeps the step exact; rounding to float cannot leave [a, b].
  const double t = static_cast<double>(k) / static_cast<double>(kFloatSteps);
  return static_cast<float>(static_cast<double>(a) +
                            (static_cast<double>(b) - static_cast<double>(a)) * t);
}

float Random::Range(float a, float b) { return MapStep(a, b, UpTo(kFloatSteps)); }

float Random::Value() { return Range(0.0f, 1.0f); }

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::OnUnitSphere() {
  for (;;) {
    const Vector3 p = InsideUnitSphere();
    // Tiny vectors would amplify rounding when normalised and skew the distribution.
    if (p.SqrMagnitude() >= 1e-4f) return p.Normalized();
  }
}

}  // namespace engine
