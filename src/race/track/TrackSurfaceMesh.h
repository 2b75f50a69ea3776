#pragma once
// Builds the meshes of one road from its centre-line samples: the road itself, kerbs on the
// edges where it turns, verges, terrain, and barriers. Meshes are triangle lists in world space.

#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace vorn {

struct TrackMesh {
  std::vector<engine::Vector3> vertices;
  /// Three vertex indices per triangle, clockwise seen from above.
  std::vector<int> triangles;
  /// One texture coordinate per vertex (see ProceduralTextures for each piece's mapping).
  std::vector<engine::Vector2> uv;
};

struct TrackSurfaceMeshes {
  TrackMesh road;
  TrackMesh kerbs;
  TrackMesh verges;
  TrackMesh terrain;
  TrackMesh barriers;
};

struct TrackSurfaceShape {
  bool closed = true;
  float kerbWidth = 1.0f;      ///< m
  float vergeWidth = 4.0f;     ///< m
  float terrainWidth = 30.0f;  ///< m
  /// Per sample, the most room (m) outside the left and right edge the kerb, verge and terrain
  /// take (another road is near); null: no limit. Same length as the samples.
  const std::vector<float>* reachLeft = nullptr;
  const std::vector<float>* reachRight = nullptr;
  bool barrierLeft = false;
  bool barrierRight = false;
  float barrierHeight = 1.0f;  ///< m
  float barrierOffset = 3.0f;  ///< m outside the road edge
};

/// Kerbs are laid where the centre line turns tighter than this radius (m).
inline constexpr float kKerbRadius = 250.0f;

/// Expects equally long lists (one entry per sample).
TrackSurfaceMeshes BuildTrackSurfaceMeshes(const std::vector<engine::Vector3>& centre,
                                           const std::vector<engine::Vector3>& right,
                                           const std::vector<float>& widthLeft,
                                           const std::vector<float>& widthRight, const TrackSurfaceShape& shape);

}  // namespace vorn
