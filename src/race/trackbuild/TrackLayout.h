#pragma once
// Everything a track scene holds, worked out from its description as plain geometry: the main
// path, the pit lane, the sub-tracks, the gates, the grid slots, the roads and the scenery.
// TrackSceneBuilder turns a layout into scene objects.

#include <optional>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "race/trackbuild/TrackDescription.h"
#include "race/trackbuild/TrackPath.h"

namespace vorn {

/// Samples of one road surface.
struct RoadSamples {
  std::string name;
  bool closed = false;
  std::vector<engine::Vector3> centre;
  std::vector<engine::Vector3> right;
  std::vector<float> widthLeft;
  std::vector<float> widthRight;
  float kerbWidth = 1.0f;
  float vergeWidth = 4.0f;
  float terrainWidth = 30.0f;
  /// Room outside each edge per sample where another road comes close (empty: none does).
  std::vector<float> reachLeft;
  std::vector<float> reachRight;
  bool barrierLeft = false;
  bool barrierRight = false;
};

struct GatePlacement {
  std::string name;
  std::string tag = "Untagged";
  std::string kind;
  WaypointPose pose;
  engine::Vector3 size;    ///< m
  engine::Vector3 center;  ///< m, in the gate's frame
};

struct CheckpointPlacement {
  GatePlacement gate;
  int number = 0;
  int waypoint = 0;
  float extraTime = 0.0f;
};

struct PitLaneLayout {
  std::vector<WaypointPose> waypoints;
  int firstBox = 0;  ///< pit-lane index of the first box
  int lastBox = 0;
  int entrance = 0;  ///< main-track waypoint where the lane leaves
  int exit = 0;      ///< main-track waypoint where it rejoins
  int stopSector = 2;
  float boxOffset = 0.0f;  ///< signed lateral offset of a box from its waypoint (m)
  GatePlacement entranceGate;
  GatePlacement exitGate;
  RoadSamples road;
};

struct SubTrackLayout {
  std::string name;
  PathData path;
  int initialWaypoint = 0;
  int endWaypoint = 0;
  int fromTrack = 0;
  int toTrack = 0;
  bool open = true;
  float totalDistance = 0.0f;
  float averageRadius = 0.0f;
  float averageRadiusMain = 0.0f;
  int realInitialWaypoint = 0;
  int realEndWaypoint = 0;
  int entranceWaypoint = 0;
  GatePlacement entranceGate;
  RoadSamples road;
};

struct PropPlacement {
  std::string kind;
  engine::Vector3 position;
  float yaw = 0.0f;  ///< degrees
  engine::Vector3 size;
  bool solid = true;
};

struct TrackLayout {
  TrackDescription description;
  PathData main;
  RoadSamples mainRoad;
  std::optional<PitLaneLayout> pit;
  std::vector<SubTrackLayout> subTracks;
  std::vector<CheckpointPlacement> checkpoints;
  GatePlacement lapLine;
  std::vector<WaypointPose> standingGrid;
  std::vector<WaypointPose> rollingGrid;
  std::vector<PropPlacement> props;
};

/// Radii above this count as straight when averaging radii for speed (m).
inline constexpr float kAverageRadiusCap = 1000.0f;

/// Works out a layout; every problem (a pit lane too short for its boxes, a grid off the road, ...)
/// is appended to `errors` and the layout is still returned so the checker can show the result.
TrackLayout BuildTrackLayout(const TrackDescription& description, std::vector<std::string>& errors);

}  // namespace vorn
