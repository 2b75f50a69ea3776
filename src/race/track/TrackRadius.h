#pragma once
// Curve and crest radii are infinite on straights and where the road does not crest. JSON has
// no infinity, so scene files store such a radius as kStoredInfiniteRadius and the track's
// components turn it back into infinity when they are created.

#include <vector>

namespace vorn {

/// Radius written to scene files for "infinite" (m).
inline constexpr float kStoredInfiniteRadius = 1.0e30f;

/// The value a scene file stores for a radius.
float StoredRadius(float radius);
/// Turns every stored infinite radius of the list back into infinity.
void RestoreInfiniteRadii(std::vector<float>& radii);

}  // namespace vorn
