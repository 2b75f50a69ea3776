#include "race/track/TrackProp.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "visual/ProceduralTextures.h"
#include "visual/PropMeshes.h"

namespace vorn {

void TrackProp::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<TrackProp>("TrackProp")
      .Field("kind", &TrackProp::kind)
      .Field("size", &TrackProp::size)
      .Field("solid", &TrackProp::solid);
}

namespace {

/// Props at least this large (m) are drawn at any distance.
constexpr float kAlwaysDrawnSize = 12.0f;
/// Metres of cull distance per metre of a prop's largest side.
constexpr float kCullDistancePerMetre = 45.0f;

/// Props carry their colours in their vertices: one white material for all of them.
const std::shared_ptr<engine::Material>& SceneryMaterial() {
  static const auto material = [] {
    auto m = std::make_shared<engine::Material>("Standard");
    m->SetName("Scenery");
    m->SetFloat("_Glossiness", 0.15f);
    return m;
  }();
  return material;
}

const std::shared_ptr<engine::Material>& BuildingMaterial() {
  static const auto material = [] {
    auto m = std::make_shared<engine::Material>("Standard");
    m->SetName("Building");
    m->SetMainTexture(ProceduralTextures::Windows());
    m->SetFloat("_Glossiness", 0.35f);
    return m;
  }();
  return material;
}

/// Tall narrow trees are pines, the others broad-leaved.
std::string MeshKind(const std::string& kind, engine::Vector3 size) {
  if (kind == "tree" && size.y > 2.2f * std::max(size.x, size.z)) return "pine";
  return kind;
}

}  // namespace

void TrackProp::OnCreate() {
  // Drawn as its low-poly model standing on the object's origin.
  const engine::Vector3 middle{0.0f, size.y * 0.5f, 0.0f};
  engine::GameObject& shape = world().CreateGameObject("Shape");
  shape.transform().SetParent(&transform(), false);
  shape.SetLayer(gameObject().layer());
  auto* filter = shape.AddComponent<engine::MeshFilter>();
  auto* renderer = shape.AddComponent<engine::MeshRenderer>();
  if (kind == "building" || kind == "tower") {
    filter->mesh = PropMeshes::Building(size, kind == "tower");
    renderer->sharedMaterial = BuildingMaterial();
  } else if (auto unit = PropMeshes::Unit(MeshKind(kind, size))) {
    filter->mesh = unit;
    shape.transform().SetLocalScale(size);
    renderer->sharedMaterial = SceneryMaterial();
  } else {
    // A kind without a model of its own: a box of its size.
    filter->mesh = engine::Primitives::SharedMesh(engine::PrimitiveType::Cube);
    shape.transform().SetLocalPosition(middle);
    shape.transform().SetLocalScale(size);
    auto material = std::make_shared<engine::Material>("Standard");
    material->SetColorMain({0.68f, 0.64f, 0.58f, 1.0f});
    renderer->sharedMaterial = std::move(material);
  }
  // Small things go sooner than large ones: a 2 m rock at 90 m, a 6 m tree at 270 m (at the
  // default quality level); buildings and grandstands stay.
  const float largest = std::max({size.x, size.y, size.z});
  if (largest < kAlwaysDrawnSize) renderer->cullDistance = largest * kCullDistancePerMetre;
  if (solid && !gameObject().GetComponent<engine::BoxCollider>()) {
    auto* box = gameObject().AddComponent<engine::BoxCollider>();
    box->center = middle;
    box->size = size;
  }
}

}  // namespace vorn
