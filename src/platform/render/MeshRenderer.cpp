#include "platform/render/MeshRenderer.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"

namespace engine {

void MeshRenderer::Register(ComponentRegistry& registry) { registry.RegisterComponent<MeshRenderer>("MeshRenderer"); }

const Mesh* MeshRenderer::mesh() const {
  const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
  return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::localBounds() const {
  const Mesh* drawn = mesh();
  return drawn ? drawn->bounds() : Bounds{};
}

}  // namespace engine
