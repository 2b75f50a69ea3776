#include "race/track/TrackProp.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"

namespace vorn {

void TrackProp::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<TrackProp>("TrackProp")
      .Field("kind", &TrackProp::kind)
      .Field("size", &TrackProp::size)
      .Field("solid", &TrackProp::solid);
}

namespace {
engine::Color PropColour(const std::string& kind) {
  if (kind == "tree") return {0.18f, 0.40f, 0.16f, 1.0f};
  if (kind == "palm") return {0.35f, 0.55f, 0.20f, 1.0f};
  if (kind == "rock") return {0.45f, 0.43f, 0.40f, 1.0f};
  if (kind == "snowbank") return {0.93f, 0.95f, 0.98f, 1.0f};
  if (kind == "roadBlock") return {0.90f, 0.55f, 0.10f, 1.0f};
  if (kind == "grandstand") return {0.60f, 0.60f, 0.66f, 1.0f};
  if (kind == "lamp") return {0.30f, 0.30f, 0.32f, 1.0f};
  return {0.68f, 0.64f, 0.58f, 1.0f};  // buildings and towers
}
}  // namespace

void TrackProp::OnCreate() {
  // Drawn as a box of its size standing on the object's origin.
  const engine::Vector3 middle{0.0f, size.y * 0.5f, 0.0f};
  engine::GameObject& shape =
      engine::Primitives::CreatePrimitive(world(), engine::PrimitiveType::Cube, engine::PrimitiveCollider::None);
  shape.SetName("Shape");
  shape.transform().SetParent(&transform(), false);
  shape.transform().SetLocalPosition(middle);
  shape.transform().SetLocalScale(size);
  if (auto* renderer = shape.GetComponent<engine::MeshRenderer>()) {
    auto material = std::make_shared<engine::Material>("Standard");
    material->SetColorMain(PropColour(kind));
    renderer->sharedMaterial = std::move(material);
  }
  if (solid && !gameObject().GetComponent<engine::BoxCollider>()) {
    auto* box = gameObject().AddComponent<engine::BoxCollider>();
    box->center = middle;
    box->size = size;
  }
}

}  // namespace vorn
