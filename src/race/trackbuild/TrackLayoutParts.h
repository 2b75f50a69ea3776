#pragma once
// Shared by the parts of the layout builder (main track, pit lane, sub-tracks): the main track's
// centre line with lap-distance lookups.

#include <string>
#include <vector>

#include "race/trackbuild/CentreLine.h"
#include "race/trackbuild/TrackLayout.h"

namespace vorn {

struct MainTrack {
  const TrackDescription& description;
  const CentreLine& line;
  const PathData& path;
  double start = 0.0;  ///< centre-line distance of the start line (m)

  double length() const { return path.length(); }
  /// Centre-line distance at a lap distance (m from the start line).
  double LineDistance(double lapDistance) const;
  /// Nearest centre waypoint to a lap distance.
  int WaypointAt(double lapDistance) const;
};

/// Road samples every `spacing` metres of a centre line between two distances.
RoadSamples SampleRoad(const std::string& name, const CentreLine& line, double begin, double end, double spacing,
                       bool closed);

/// Kerb, verge, terrain and barrier choices of a style.
void ApplyStyle(const TrackDescription& description, RoadSamples& road);

/// Shortens each road's aprons where another road (or another stretch of the same road) comes
/// close, so no verge or terrain lies over or through another road's surface.
void CutAprons(std::vector<RoadSamples*> roads);

std::optional<PitLaneLayout> BuildPitLane(const MainTrack& main, std::vector<std::string>& errors);
std::vector<SubTrackLayout> BuildSubTracks(const MainTrack& main, std::vector<std::string>& errors);

/// Smooth 0..1 step.
inline double SmoothStep(double t) {
  t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
  return t * t * (3.0 - 2.0 * t);
}

}  // namespace vorn
