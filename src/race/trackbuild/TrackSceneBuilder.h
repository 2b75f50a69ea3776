#pragma once
// Turns a track layout into the objects of a race scene, in the scene file format:
//
//   VornManager                       race manager, waypoint manager and the waypoint objects
//     Waypoints/WP_0000 ...           centre waypoints
//     WaypointsLeft/L_0000 ...        left track-limit waypoints
//     WaypointsRight/R_0000 ...       right track-limit waypoints
//     PitLane/PitWP_000, PitBox_01 .. pit-lane waypoints (pit boxes carry their box as a TrackGate)
//     SubTracks/SubTrack_1/...        each branch's waypoints and its "myEntrance" gate
//   Track                             TrackInfo
//     StartFinishLine                 the lap line at waypoint 0
//     CheckPoints/CheckPoint_00 ...   checkpoint and speed-trap gates
//     Pits/PitEntrance, Pits/PitExit  tagged pit gates
//     Grid/GridPositionsCars/Slot_00 ...              standing start
//     Grid/GridPositionsCarsRollingStart/Slot_00 ...  rolling start
//     Roads/MainRoad, PitLaneRoad, SubTrackRoad_1 ... road surfaces
//     RacingLine/RacingLine_0000 ...  one racing-line piece per centre waypoint
//     MiniMap/Point_000 ...           minimap outline points along the centre line
//     Scenery/Prop_000 ...            scenery
//
// The race-scene base file's objects follow the track's; a base object may refer to track
// objects by these paths.

#include <string>
#include <vector>

#include "platform/data/DataValue.h"
#include "race/trackbuild/ReferenceLap.h"
#include "race/trackbuild/TrackLayout.h"

namespace vorn {

/// Names of the root objects the builder writes (the checker reads only these).
inline constexpr const char* kManagerRootName = "VornManager";
inline constexpr const char* kTrackRootName = "Track";

/// The track's objects ({"objects": [...]}) with the reference lap stored in TrackInfo.
engine::DataValue BuildTrackObjects(const TrackLayout& layout, const ReferenceLapResult& referenceLap);

/// The reference path of a layout's main track.
ReferencePath ReferencePathOf(const PathData& path);

/// The whole scene: the track's objects followed by the base file's. A base root named like a
/// track root is an error (appended to `errors`) and is left out.
engine::DataValue MergeWithBase(engine::DataValue track, const engine::DataValue& base, std::vector<std::string>& errors);

}  // namespace vorn
