/*
 * Gives each mesh of a road a child object that is drawn and collides. CreateTrackSurfacePieces
 * pairs every mesh with a name, picture, layer, tint and gloss, and AddPiece builds the object
 * from that pair. Render mesh and collider are fed from the same vertices and triangles, so what
 * is seen and what is hit have one shape.
 */
#include "race/track/TrackSurfacePieces.h"

#include <memory>

#include "platform/math/Color.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "visual/ProceduralTextures.h"

namespace vorn {

namespace {

// Tint and gloss come last and have defaults, so a positional initialiser may stop after the
// layer, as the kerbs and verges do.
struct PieceStyle {
  const char* name;
  std::shared_ptr<engine::Texture2D> picture;
  const char* layer;
  /// Multiplied into the picture: the terrain beyond the verges a shade darker.
  engine::Color tint = engine::Color::White();
  float gloss = 0.1f;
};

void AddPiece(engine::GameObject& road, const TrackMesh& piece, const PieceStyle& style) {
  // Kerbs can be empty on a road without tight turns, and barriers are when neither side has one;
  // such a piece gets no object at all.
  if (piece.vertices.empty() || piece.triangles.empty()) {
    return;
  }
  engine::GameObject& object = road.world().CreateGameObject(std::string(kTrackPiecePrefix) + style.name);
  object.transform().SetParent(&road.transform(), false);
  // The meshes are in world space: the piece sits at the world origin whatever the road's pose.
  object.transform().SetPositionAndRotation(engine::Vector3{}, engine::Quaternion{});
  // A negative result is skipped, so the object then keeps the layer it was created with.
  if (const int layer = engine::LayerMask::NameToLayer(style.layer); layer >= 0) {
    object.SetLayer(layer);
  }

  auto mesh = std::make_shared<engine::Mesh>(std::string(style.name));
  // The render mesh is given unsigned indices while TrackMesh and the collider use int, hence the
  // converted copy.
  std::vector<std::uint32_t> triangles(piece.triangles.begin(), piece.triangles.end());
  mesh->SetVertices(piece.vertices);
  mesh->SetTriangles(std::move(triangles));
  mesh->SetUv(piece.uv);
  mesh->RecalculateNormals();
  object.AddComponent<engine::MeshFilter>()->mesh = mesh;
  auto material = std::make_shared<engine::Material>("Standard");
  material->SetName(std::string(style.name));
  material->SetColorMain(style.tint);
  material->SetMainTexture(style.picture);
  material->SetFloat("_Glossiness", style.gloss);
  auto* renderer = object.AddComponent<engine::MeshRenderer>();
  renderer->sharedMaterial = std::move(material);
  // Flat ground under the sun: its shadow on itself is never seen, and skipping it saves the pass.
  renderer->castShadows = false;

  object.AddComponent<engine::MeshCollider>()->SetMesh(piece.vertices, piece.triangles);
}

}  // namespace

void CreateTrackSurfacePieces(engine::GameObject& road, const TrackSurfaceMeshes& meshes, const std::string& surface,
                              const std::string& ground) {
  // White is already the default tint, spelled out only because gloss follows it in the positional
  // list.
  AddPiece(road, meshes.road, {"Road", ProceduralTextures::Road(surface), "Road", engine::Color::White(), 0.25f});
  AddPiece(road, meshes.kerbs, {"Kerbs", ProceduralTextures::Kerb(), "Road"});
  AddPiece(road, meshes.verges, {"Verges", ProceduralTextures::Ground(ground), "Terrain"});
  AddPiece(road, meshes.terrain,
           {"Terrain", ProceduralTextures::Ground(ground), "Terrain", engine::Color{0.86f, 0.88f, 0.86f, 1.0f}});
  PieceStyle barrier{"Barriers", ProceduralTextures::Barrier(), "Default"};
  barrier.gloss = 0.4f;
  AddPiece(road, meshes.barriers, barrier);
}

}  // namespace vorn
