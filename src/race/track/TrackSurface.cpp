/*
 * Turns a road's stored samples into meshes and into child objects that carry them. Rebuild checks
 * the sample lists, has BuildMeshes compute the geometry, removes the pieces of an earlier build
 * and creates new ones. BuildMeshes changes nothing in the component, so it can also be called by
 * itself.
 */
#include "race/track/TrackSurface.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/track/TrackSurfacePieces.h"

namespace vorn {

void TrackSurface::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<TrackSurface>("TrackSurface")
      .Field("surface", &TrackSurface::surface)
      .Field("closed", &TrackSurface::closed)
      .Field("centre", &TrackSurface::centre)
      .Field("right", &TrackSurface::right)
      .Field("widthLeft", &TrackSurface::widthLeft)
      .Field("widthRight", &TrackSurface::widthRight)
      .Field("ground", &TrackSurface::ground)
      .Field("kerbWidth", &TrackSurface::kerbWidth)
      .Field("vergeWidth", &TrackSurface::vergeWidth)
      .Field("terrainWidth", &TrackSurface::terrainWidth)
      .Field("reachLeft", &TrackSurface::reachLeft)
      .Field("reachRight", &TrackSurface::reachRight)
      .Field("barrierLeft", &TrackSurface::barrierLeft)
      .Field("barrierRight", &TrackSurface::barrierRight)
      .Field("barrierHeight", &TrackSurface::barrierHeight)
      .Field("barrierOffset", &TrackSurface::barrierOffset);
}

void TrackSurface::OnCreate() { Rebuild(); }

TrackSurfaceMeshes TrackSurface::BuildMeshes() const {
  const size_t count = centre.size();
  // Checked here as well as in Rebuild because callers may come straight to this method. The lists
  // are read in parallel, one entry of each per centre sample.
  if (right.size() != count || widthLeft.size() != count || widthRight.size() != count) {
    return {};
  }
  TrackSurfaceShape shape;
  shape.closed = closed;
  shape.kerbWidth = kerbWidth;
  shape.vergeWidth = vergeWidth;
  shape.terrainWidth = terrainWidth;
  // Reaches are used for both sides or not at all. The shape only points at the member lists,
  // which is enough because it is used within this call.
  if (reachLeft.size() == count && reachRight.size() == count) {
    shape.reachLeft = &reachLeft;
    shape.reachRight = &reachRight;
  }
  shape.barrierLeft = barrierLeft;
  shape.barrierRight = barrierRight;
  shape.barrierHeight = barrierHeight;
  shape.barrierOffset = barrierOffset;
  return BuildTrackSurfaceMeshes(centre, right, widthLeft, widthRight, shape);
}

void TrackSurface::Rebuild() {
  const size_t count = centre.size();
  if (right.size() != count || widthLeft.size() != count || widthRight.size() != count) {
    engine::Log::Error("The road \"" + gameObject().name() + "\" has " + std::to_string(count) +
                       " centre samples but " + std::to_string(right.size()) + " side vectors and " +
                       std::to_string(widthLeft.size()) + "/" + std::to_string(widthRight.size()) +
                       " widths; it gets no mesh.");
    meshes_ = {};
    return;
  }
  // Two empty lists are the normal case and give no warning. With 100 centre samples, 100 left
  // reaches and no right ones, the warning appears and BuildMeshes ignores both lists.
  if ((reachLeft.size() != count || reachRight.size() != count) && (!reachLeft.empty() || !reachRight.empty())) {
    engine::Log::Warning("The road \"" + gameObject().name() + "\" has " + std::to_string(count) +
                         " centre samples but " + std::to_string(reachLeft.size()) + "/" +
                         std::to_string(reachRight.size()) + " apron reaches; its aprons keep their full widths.");
  }
  meshes_ = BuildMeshes();

  // Pieces of an earlier build go first, so a rebuild never doubles the road.
  const std::vector<engine::Transform*> children = gameObject().transform().children();  // a copy: destroying edits it
  for (engine::Transform* child : children) {
    // True only when the name starts with the prefix, so other children of the road survive a
    // rebuild.
    if (child->gameObject().name().rfind(kTrackPiecePrefix, 0) == 0) {
      // Removed at once, so the old pieces are gone before the new ones are created below.
      world().DestroyImmediate(child->gameObject());
    }
  }
  // An empty ground follows the surface: "snow" gives "snow", while "asphalt" or "cobbles" gives
  // "grass". The field itself stays empty, so the choice is made afresh on each rebuild.
  CreateTrackSurfacePieces(gameObject(), meshes_, surface, ground.empty() ? (surface == "snow" ? "snow" : "grass") : ground);
}

}  // namespace vorn
