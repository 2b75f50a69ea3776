#pragma once
// Validates a built track scene and says what is wrong, one line per problem: distances
// strictly increasing, the lap length equal to the measured centre line, limit waypoints on
// their side, index maps and radii, pit and sub-track indices, gates and grid slots on the road,
// grid slots behind the line and facing the track.

#include <string>
#include <vector>

#include "platform/data/DataValue.h"

namespace engine {
class World;
}

namespace vorn {

/// Builds the scene's track roots (VornManager, Track) into the world without running their life
/// cycle. False, with the reason appended, when the scene has none.
bool LoadTrackRoots(engine::World& world, const engine::DataValue& scene, const std::string& label,
                    std::vector<std::string>& problems);

/// Every problem of the track now in the world (empty when it is sound).
std::vector<std::string> CheckTrack(engine::World& world);

class TrackSurface;
class TrackProp;
/// Appends a line for every road sample (a few per road at most) with another road's verge,
/// terrain, kerb or barrier, or a far stretch of its own, over its driving surface.
void CheckRoadClearance(const std::vector<TrackSurface*>& roads, std::vector<std::string>& problems);

/// Appends a line for every solid prop standing in the run-off beside a road (the ground a car that
/// runs wide can reach, wider outside tight bends and on their exits), with its place.
void CheckRunOff(const std::vector<TrackSurface*>& roads, const std::vector<TrackProp*>& props,
                 std::vector<std::string>& problems);

/// Every reference of the whole scene, each problem naming what is missing: every {"ref"} names an
/// object of the file holding what the field needs, every template exists under data/resources,
/// the car set-up names grid containers with slots, and every type and field is known.
/// The scene is built into `world` without its life cycle.
std::vector<std::string> CheckSceneReferences(engine::World& world, const engine::DataValue& scene,
                                              const std::string& label);

}  // namespace vorn
