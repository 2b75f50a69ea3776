#pragma once
// A track description (data/tracks/<name>.json, format in docs/tracks.md): the centre line,
// the style, the start line, the grid, the pit lane, the sub-tracks, the checkpoints and the
// speed traps of one track scene. Reading one collects every problem as a readable line.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/DataValue.h"
#include "platform/math/Vector3.h"

namespace vorn {

struct TrackControlPoint {
  engine::Vector3 position;  ///< m
  float width = 12.0f;       ///< full road width (m)
  float bank = 0.0f;         ///< degrees; positive: the right edge is lower
};

struct PitLaneDescription {
  float entry = 0.0f;      ///< lap distance where the lane leaves the track (m from the start line)
  float exit = 0.0f;       ///< lap distance where it rejoins (m); below entry: the lane crosses the line
  int side = 1;            ///< +1 right of the track, -1 left
  int boxes = 8;           ///< number of pit boxes
  float offset = 16.0f;    ///< lateral distance of the lane's centre from the track's centre (m)
  float width = 7.0f;      ///< lane width (m)
  float boxOffset = 4.5f;  ///< lateral distance of a box from the lane's centre (m), on the lane's outer side
};

struct TrackJunction {
  int track = 0;          ///< 0 the main track, k sub-track k
  float distance = 0.0f;  ///< distance along that track (m; lap distance on the main track)
};

struct SubTrackDescription {
  std::string name;
  TrackJunction from;
  TrackJunction to;
  std::vector<TrackControlPoint> points;  ///< the branch's own points between the junctions
  bool open = true;                       ///< false: the branch is closed to traffic
};

struct CheckpointDescription {
  float distance = 0.0f;   ///< lap distance (m)
  float extraTime = 0.0f;  ///< seconds added when passed
  bool speedTrap = false;
};

struct ReferenceCar {
  float mu = 1.1f;         ///< tyre friction coefficient
  float topSpeed = 75.0f;  ///< m/s
  float accel = 6.0f;      ///< full-throttle acceleration from rest (m/s^2)
  float brake = 10.0f;     ///< braking (m/s^2)
};

struct TrackDescription {
  std::string name;       ///< the description's file stem ("green_lands")
  std::string scene;      ///< scene name ("Green Lands Track")
  bool timeTrial = false;
  bool closed = true;
  std::string style = "countryside";  ///< mountain, countryside, city, ice, beach
  std::string surface = "asphalt";
  std::string barriers;     ///< "both", "left", "right", "none"; empty: the style's choice
  unsigned seed = 1;        ///< seed of the scenery placement
  float spacing = 4.0f;     ///< waypoint spacing (m)
  float startLine = 0.0f;   ///< distance of the start line along the centre line from the first point (m)
  float runout = 80.0f;     ///< open tracks: road beyond the finish (m)
  int gridSlots = 24;
  std::vector<TrackControlPoint> points;
  std::optional<PitLaneDescription> pitLane;
  std::vector<SubTrackDescription> subTracks;
  std::vector<CheckpointDescription> checkpoints;  ///< checkpoints and speed traps, in lap order
  ReferenceCar referenceCar;
};

/// Reads a description from its file value; problems are appended to `errors` (nullopt when any).
std::optional<TrackDescription> ParseTrackDescription(const engine::DataValue& data, const std::string& name,
                                                      std::vector<std::string>& errors);

/// Reads a description file. A description with "extends": "other" starts from data/tracks/other.json
/// in the same folder and replaces the keys it gives.
std::optional<TrackDescription> LoadTrackDescription(const std::filesystem::path& file,
                                                     std::vector<std::string>& errors);

}  // namespace vorn
