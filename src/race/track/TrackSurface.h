#pragma once
// One road of the track (main track, pit lane or a sub-track) stored as its centre line
// samples; the road, kerb, verge, terrain and barrier meshes are rebuilt from them when the
// component is created, so a scene file holds a few numbers per sample instead of meshes.
// Barriers are plain data here until the physics layer makes colliders of them.

#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "race/track/TrackSurfaceMesh.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class TrackSurface : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnCreate() override;

  /// Rebuilds the meshes from the samples (also run on creation).
  void Rebuild();
  /// The meshes built last.
  const TrackSurfaceMeshes& meshes() const { return meshes_; }
  /// The meshes of the fields as they are now (empty when the sample lists disagree), without
  /// making pieces of them: for checks of a scene that is not running.
  TrackSurfaceMeshes BuildMeshes() const;

  /// Road surface: "asphalt", "concrete", "cobbles", "snow".
  std::string surface = "asphalt";
  /// Ground of the verges and terrain: "grass", "sand", "snow", "pavement"; empty: snow beside a
  /// snow road, else grass.
  std::string ground;
  /// The last sample joins the first.
  bool closed = true;
  /// Centre-line samples in driving order (world space, m).
  std::vector<engine::Vector3> centre;
  /// Unit vector to the right along the (banked) road surface at each sample.
  std::vector<engine::Vector3> right;
  /// Distance from the centre to the left and right road edge at each sample (m).
  std::vector<float> widthLeft;
  std::vector<float> widthRight;
  /// Kerb strip outside each edge where the road turns (m; 0 for none).
  float kerbWidth = 1.0f;
  /// Grass or gravel strip outside the kerbs (m).
  float vergeWidth = 4.0f;
  /// Terrain strip outside the verges (m).
  float terrainWidth = 30.0f;
  /// Where another road comes close: the room outside the left and right edge at each sample (m)
  /// that kerb, verge and terrain may take, half the gap to the other road, so no apron ever lies
  /// over or through another road. Empty: the full widths everywhere.
  std::vector<float> reachLeft;
  std::vector<float> reachRight;
  /// Barriers along the left and right edges.
  bool barrierLeft = false;
  bool barrierRight = false;
  /// Barrier height (m) and its distance outside the road edge (m).
  float barrierHeight = 1.0f;
  float barrierOffset = 3.0f;

 private:
  TrackSurfaceMeshes meshes_;
};

}  // namespace vorn
