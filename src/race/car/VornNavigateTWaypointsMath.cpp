/*
 * Converts positions in the pit lane into equivalent main-track waypoint indices by proportion,
 * with rounding and clamping helpers. A lane that crosses the start/finish line is split at the
 * crossing index, and each part is scaled onto its own stretch of track; other lanes are scaled in
 * one piece.
 */
#include "race/car/VornNavigateTWaypointsMath.h"

#include <algorithm>
#include <cmath>

namespace vorn::navigation {

namespace {

/// num / den kept within [0, 1]; a lane section of no length counts as already covered.
float Fraction(float num, float den) {
  if (den > 0.0f) {
    return Clamp01(num / den);
  }
  // Zero progress still gives 0, so the section's start maps to its first waypoint.
  return num > 0.0f ? 1.0f : 0.0f;
}

}  // namespace

// Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

int PitLineCrossingIndex(const PitLaneShape& lane) {
  const int a = lane.mainCount - 1 - lane.entrance;
  const int span = lane.exit + a;
  // With N = 100, E = 90, X = 6 and n = 10, a is 9 and span 15, so the crossing index is 6.
  const float f = span != 0 ? static_cast<float>(a) / static_cast<float>(span) : 0.0f;
  return RoundHalfEven(f * static_cast<float>(lane.pitSegments));
}

PitToMain MapPitToMain(const PitLaneShape& lane, int progressPit, int previousPit, int pitTarget) {
  const int n = lane.pitSegments;
  const float nf = static_cast<float>(n);
  const float entrance = static_cast<float>(lane.entrance);
  const float exit = static_cast<float>(lane.exit);
  const int lastPit = std::max(n - 1, 0);
  PitToMain result;
  if (lane.CrossesLine()) {
    const int a = lane.mainCount - 1 - lane.entrance;
    const int span = lane.exit + a;
    const float f = span != 0 ? static_cast<float>(a) / static_cast<float>(span) : 0.0f;
    const float g = span != 0 ? exit / static_cast<float>(span) : 0.0f;
    const int c = RoundHalfEven(f * nf);
    const float af = static_cast<float>(a);
    result.pitIndexUsed = progressPit;
    // With those numbers, pit index 2 maps to 90 + 9 * 2/6 = 93, and index 8 to 6 * 2/4 = 3.
    if (progressPit < c) {
      result.progress = RoundHalfEven(entrance + af * Fraction(static_cast<float>(progressPit), f * nf));
      result.previous =
          RoundHalfEven(entrance + af * Fraction(static_cast<float>(std::clamp(previousPit, 0, lastPit)), f * nf));
    } else {
      result.progress = RoundHalfEven(exit * Fraction(static_cast<float>(progressPit - c), g * nf));
      // Just after the crossing the previous index is still below c; the clamp holds it at
      // waypoint 0.
      result.previous =
          RoundHalfEven(exit * Fraction(static_cast<float>(std::clamp(previousPit - c, 0, lastPit)), g * nf));
    }
    return result;
  }
  const float length = exit - entrance;
  // Only the target counts here. With E = 20, X = 40 and n = 10, target 10 gives progress 40 and,
  // clamped to 9, previous 38.
  result.pitIndexUsed = pitTarget;
  result.progress = RoundHalfEven(entrance + length * Fraction(static_cast<float>(pitTarget), nf));
  result.previous = RoundHalfEven(entrance + length * Fraction(static_cast<float>(std::clamp(pitTarget, 0, lastPit)), nf));
  return result;
}

}  // namespace vorn::navigation
