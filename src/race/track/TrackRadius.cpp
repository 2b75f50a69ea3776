/*
 * Converts radii between their in-memory form and the finite form kept in scene files.
 */
#include "race/track/TrackRadius.h"

#include <cmath>
#include <limits>

namespace vorn {

float StoredRadius(float radius) {
  // NaN and both infinities fail isfinite, so they too become kStoredInfiniteRadius.
  return std::isfinite(radius) && radius < kStoredInfiniteRadius ? radius : kStoredInfiniteRadius;
}

void RestoreInfiniteRadii(std::vector<float>& radii) {
  for (float& radius : radii) {
    if (radius >= kStoredInfiniteRadius) {
      radius = std::numeric_limits<float>::infinity();
    }
  }
}

}  // namespace vorn
