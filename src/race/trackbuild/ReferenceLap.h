#pragma once
// The reference lap: the minimum lap time of a point mass driven along the centre line.
//
// Model (per waypoint i, segment length ds to the next waypoint):
//   cornering limit   v^2 <= g R (sin b + mu cos b) / (cos b - mu sin b), b the bank into the turn;
//   over a crest      grip falls with the lift v^2 / Rh: v^2 <= mu g / (1/R + mu/Rh), and v^2 <= g Rh;
//   through a dip     the springs take v^2 / Rd on top of g: v^2 <= kDipLoad g Rd (0.5 g, the
//                     driver's, race/car/RoadDip.h), Rd measured over the road 8 m either side;
//   top speed         v <= topSpeed.
// Driving: the engine gives accel (1 - v^2 / topSpeed^2) (drag grows with v^2 and equals the
// engine's push at top speed), less g sin(slope); braking gives brake plus the same drag, plus
// g sin(slope). Both are capped by the grip the corner leaves over (friction circle:
// mu g' sqrt(1 - (v^2 / R / (mu g'))^2), with g' = g - v^2 / Rh over a crest, where the lift takes
// weight off the tyres: a car brakes less over a crest). A forward pass (accelerating) and a backward pass
// (braking) give the profile; the lap time sums ds over the mean speed of each segment.
// A closed track is timed as a flying lap (the profile repeats each lap), an open one from a
// standing start at waypoint 0 to the last waypoint.

#include <vector>

#include "platform/math/Vector3.h"
#include "race/trackbuild/TrackDescription.h"

namespace vorn {

struct ReferencePath {
  bool closed = true;
  std::vector<engine::Vector3> positions;  ///< centre waypoints (m)
  std::vector<float> radius;               ///< m, infinite on straights
  std::vector<float> radiusHill;           ///< m, infinite without a crest
  std::vector<float> bank;                 ///< degrees, positive: the right edge is lower
};

struct ReferenceLapResult {
  float lapTime = 0.0f;   ///< s
  float topSpeed = 0.0f;  ///< highest speed reached (m/s)
  float minSpeed = 0.0f;  ///< lowest speed in a corner (m/s)
  std::vector<float> speed;  ///< speed at each waypoint (m/s)
};

inline constexpr float kGravity = 9.81f;  ///< m/s^2

ReferenceLapResult ComputeReferenceLap(const ReferencePath& path, const ReferenceCar& car);

}  // namespace vorn
