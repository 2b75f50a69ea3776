#pragma once
// The run-off a car that runs wide can reach: a band outside each road edge kept free of solid
// scenery. On straights the verge is enough; on the outside of a tight bend, and for a stretch
// after it where a car that missed the apex carries on wide, the band grows so a car sliding off
// the road finds open ground instead of a rock or a tree. A hairpin's exit is kept clear on both
// sides: a car that gets it wrong there runs wide, cuts the inside or spins, and carries on at exit
// speed for a good way. A side with a barrier needs none: the barrier holds the car.

#include <vector>

#include "platform/math/Vector3.h"

namespace vorn {

/// Run-off kept clear outside the edge of a bend this tight or tighter (m of radius).
inline constexpr float kHairpinRadius = 40.0f;
/// Clear run-off (m from the road edge) outside a hairpin and on its exit.
inline constexpr float kHairpinRunOff = 12.0f;
/// Bends wider than this (m of radius) need no more than the verge.
inline constexpr float kOpenBendRadius = 120.0f;
/// How far past a bend (m along the road) its full run-off still stands: a car that missed the
/// apex carries on wide well beyond the end of the bend.
inline constexpr float kExitRunOffLength = 60.0f;
/// And over how many metres after that it fades to nothing.
inline constexpr float kExitRunOffFade = 40.0f;
/// How far before a bend (m) its run-off starts, for a car that brakes too late and goes straight on.
inline constexpr float kEntryRunOffLength = 20.0f;

/// One road as its centre-line samples, in driving order.
struct RunOffRoad {
  const std::vector<engine::Vector3>* centre = nullptr;
  const std::vector<engine::Vector3>* right = nullptr;
  const std::vector<float>* widthLeft = nullptr;
  const std::vector<float>* widthRight = nullptr;
  bool closed = true;
  bool barrierLeft = false;
  bool barrierRight = false;
};

/// Clear run-off (m from the road edge) each sample needs on each side.
struct RunOffNeed {
  std::vector<float> left;
  std::vector<float> right;
  /// Plan radius (m) of the bend each side's run-off comes from (large where none is needed).
  std::vector<float> radiusLeft;
  std::vector<float> radiusRight;
};

RunOffNeed RunOffNeeded(const RunOffRoad& road);

/// A solid prop's plan footprint: a box turned about the vertical.
struct PropFootprint {
  engine::Vector3 centre;
  engine::Vector3 axisX;  ///< unit, horizontal
  engine::Vector3 axisZ;  ///< unit, horizontal
  float halfX = 0.0f;     ///< m
  float halfZ = 0.0f;     ///< m
};

/// Where a prop stands inside a road's run-off.
struct RunOffIntrusion {
  size_t sample = 0;
  float need = 0.0f;     ///< m of clear run-off the sample needs on the prop's side
  float clear = 0.0f;    ///< m from the road edge to the prop
  float radius = 0.0f;   ///< m, radius of the bend the run-off belongs to
  bool leftSide = false;
  float shortfall() const { return need - clear; }
};

/// The worst place the footprint stands inside the run-off (shortfall > 0), if any.
bool FindRunOffIntrusion(const RunOffRoad& road, const RunOffNeed& need, const PropFootprint& prop,
                         RunOffIntrusion& worst);

}  // namespace vorn
