#pragma once
// The track builder's operations, as the track-builder tool runs them: build a scene from a
// description and the race-scene base, compute a scene's reference lap and store it.

#include <optional>
#include <string>
#include <vector>

#include "platform/data/DataValue.h"
#include "race/trackbuild/ReferenceLap.h"
#include "race/trackbuild/TrackDescription.h"

namespace engine {
class World;
}

namespace vorn {

/// Registers every type a track scene holds (the track builder's own registry set-up).
void RegisterTrackTypes();

/// The complete scene of a description: the track's objects, then the base file's objects (when
/// given), without default-valued keys. Problems are appended to `errors`; the scene is still
/// returned so it can be inspected.
engine::DataValue BuildTrackScene(const TrackDescription& description, const engine::DataValue* base,
                                  std::vector<std::string>& errors);

/// The reference lap of the main track in the world (loaded with LoadTrackRoots).
std::optional<ReferenceLapResult> ReferenceLapOfTrack(engine::World& world, const ReferenceCar& car);

/// Writes the reference lap and its car into the scene's TrackInfo. False when the scene has none.
bool StoreReferenceLap(engine::DataValue& scene, const ReferenceLapResult& lap, const ReferenceCar& car);

/// "1:52.34".
std::string LapTimeText(float seconds);

}  // namespace vorn
