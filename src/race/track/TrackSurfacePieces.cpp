#include "race/track/TrackSurfacePieces.h"

#include <memory>

#include "platform/math/Color.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace vorn {

namespace {

engine::Color RoadColour(const std::string& surface) {
  if (surface == "concrete") return {0.55f, 0.55f, 0.53f, 1.0f};
  if (surface == "cobbles") return {0.38f, 0.33f, 0.30f, 1.0f};
  if (surface == "snow") return {0.80f, 0.82f, 0.86f, 1.0f};
  return {0.20f, 0.20f, 0.22f, 1.0f};  // asphalt
}

struct PieceStyle {
  const char* name;
  engine::Color colour;
  const char* layer;
};

void AddPiece(engine::GameObject& road, const TrackMesh& piece, const PieceStyle& style) {
  if (piece.vertices.empty() || piece.triangles.empty()) {
    return;
  }
  engine::GameObject& object = road.world().CreateGameObject(std::string(kTrackPiecePrefix) + style.name);
  object.transform().SetParent(&road.transform(), false);
  // The meshes are in world space: the piece sits at the world origin whatever the road's pose.
  object.transform().SetPositionAndRotation(engine::Vector3{}, engine::Quaternion{});
  if (const int layer = engine::LayerMask::NameToLayer(style.layer); layer >= 0) {
    object.SetLayer(layer);
  }

  auto mesh = std::make_shared<engine::Mesh>(std::string(style.name));
  std::vector<std::uint32_t> triangles(piece.triangles.begin(), piece.triangles.end());
  mesh->SetVertices(piece.vertices);
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateNormals();
  object.AddComponent<engine::MeshFilter>()->mesh = mesh;
  auto material = std::make_shared<engine::Material>("Standard");
  material->SetName(std::string(style.name));
  material->SetColorMain(style.colour);
  object.AddComponent<engine::MeshRenderer>()->sharedMaterial = std::move(material);

  object.AddComponent<engine::MeshCollider>()->SetMesh(piece.vertices, piece.triangles);
}

}  // namespace

void CreateTrackSurfacePieces(engine::GameObject& road, const TrackSurfaceMeshes& meshes, const std::string& surface) {
  const bool snowy = surface == "snow";
  AddPiece(road, meshes.road, {"Road", RoadColour(surface), "Road"});
  AddPiece(road, meshes.kerbs, {"Kerbs", {0.78f, 0.16f, 0.12f, 1.0f}, "Road"});
  AddPiece(road, meshes.verges,
           {"Verges", snowy ? engine::Color{0.92f, 0.94f, 0.97f, 1.0f} : engine::Color{0.33f, 0.52f, 0.22f, 1.0f},
            "Terrain"});
  AddPiece(road, meshes.terrain,
           {"Terrain", snowy ? engine::Color{0.85f, 0.88f, 0.92f, 1.0f} : engine::Color{0.26f, 0.42f, 0.18f, 1.0f},
            "Terrain"});
  AddPiece(road, meshes.barriers, {"Barriers", {0.75f, 0.75f, 0.72f, 1.0f}, "Default"});
}

}  // namespace vorn
