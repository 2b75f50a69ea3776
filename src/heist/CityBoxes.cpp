/*
 * Turns the list of boxes into a single mesh when the component is created, and adds a collider
 * for each solid box. OnCreate reads the list once, so later changes to it reach neither the mesh
 * nor the colliders.
 */
#include "heist/CityBoxes.h"

#include <cmath>

#include "heist/CityMeshPieces.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace vorn {

namespace {
/// Matt walls and pavements: below the gloss where a highlight could show at all, so the renderer
/// leaves the highlight's work out of every pixel of the city.
constexpr float kGlossiness = 0.1f;
}  // namespace

void CityBoxes::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<CityBox>("CityBox")
      .Field("base", &CityBox::base)
      .Field("size", &CityBox::size)
      .Field("color", &CityBox::color)
      .Field("solid", &CityBox::solid)
      .Field("storeyHeight", &CityBox::storeyHeight);
  registry.RegisterComponent<CityBoxes>("CityBoxes")
      .Field("boxes", &CityBoxes::boxes)
      .Field("castShadows", &CityBoxes::castShadows)
      .Field("cullDistance", &CityBoxes::cullDistance);
}

void CityBoxes::OnCreate() {
  city_mesh::MeshParts parts;
  bool facades = false;
  for (const CityBox& box : boxes) {
    if (box.storeyHeight > 0.0f) {
      city_mesh::AddFacadeBox(parts, box.base, box.size, box.color, box.storeyHeight);
      // One box with storeys gives the whole mesh the window texture; plain boxes sample a white
      // wall texel of it and so keep their own colour.
      facades = true;
    } else {
      city_mesh::AddBox(parts, box.base, box.size, box.color);
    }
    if (box.solid) {
      auto* collider = gameObject().AddComponent<engine::BoxCollider>();
      // The base is the middle of the bottom face, so the centre lies half the height above it:
      // base y 0 and height 12 give y 6.
      collider->center = box.base + engine::Vector3{0.0f, box.size.y * 0.5f, 0.0f};
      collider->size = box.size;
    }
  }
  city_mesh::Attach(gameObject(), std::move(parts), "CityBoxes", kGlossiness, castShadows, facades);
  // An empty list attaches nothing, so there may be no renderer.
  if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>()) {
    renderer->cullDistance = cullDistance;
  }
}

}  // namespace vorn
