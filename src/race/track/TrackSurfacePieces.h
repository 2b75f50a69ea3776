#pragma once
// Turns the meshes of one road into scene objects: each piece (road, kerbs,
// verges, terrain, barriers) is drawn with a picture of the road's style and,
// except for nothing, collides as a static triangle mesh on its physics layer.

#include <string>

#include "race/track/TrackSurfaceMesh.h"

namespace engine {
class GameObject;
}

namespace vorn {

/// Creates one child object per non-empty piece under `road`, at the world origin (the meshes
/// are in world space). `surface` picks the road's picture ("asphalt", "concrete", "cobbles", "snow"),
/// `ground` that of the verges and terrain ("grass", "sand", "snow", "pavement").
void CreateTrackSurfacePieces(engine::GameObject& road, const TrackSurfaceMeshes& meshes, const std::string& surface,
                              const std::string& ground);

/// Name of the child objects CreateTrackSurfacePieces makes, so a rebuild can remove them.
inline constexpr const char* kTrackPiecePrefix = "Piece ";

}  // namespace vorn
