#pragma once
// The waypoint data of one driven path (the main track or a sub-track) sampled from its centre
// line: centre waypoints every few metres with their distance, radii, bank and width, and the
// left and right track-limit waypoints (own lists, own spacing along each edge) with the maps
// from each centre waypoint to its limit waypoints.

#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "race/trackbuild/CentreLine.h"

namespace vorn {

struct WaypointPose {
  engine::Vector3 position;
  engine::Quaternion rotation;
};

struct PathData {
  bool closed = true;
  /// Centre-line distance of each centre waypoint (m).
  std::vector<double> s;
  std::vector<RoadFrame> centre;
  std::vector<WaypointPose> left;
  std::vector<WaypointPose> right;
  std::vector<int> leftMap;
  std::vector<int> rightMap;
  /// Distance along the path from waypoint 0 (m); on a closed path the last entry is the lap length.
  std::vector<float> distance;
  std::vector<float> radius;      ///< m, infinite on straights
  std::vector<float> radiusHill;  ///< m, infinite where there is no crest
  std::vector<float> bank;        ///< degrees
  std::vector<float> width;       ///< full road width (m)

  size_t size() const { return centre.size(); }
  float length() const { return distance.empty() ? 0.0f : distance.back(); }
};

/// A closed loop: waypoint 0 at `start` and the rest equally spaced round the loop.
PathData SampleClosedPath(const CentreLine& line, double start, double spacing);
/// An open path from `begin` to `end` (m along the line). With `includeEnds` the first and last
/// waypoints sit at begin and end; without, they sit one spacing inside (a branch, whose ends
/// are waypoints of the tracks it joins).
PathData SampleOpenPath(const CentreLine& line, double begin, double end, double spacing, bool includeEnds);

/// Distance between two waypoints along straight chords, as the navigator measures it.
float ChordLength(const std::vector<RoadFrame>& centre, bool closed);

}  // namespace vorn
