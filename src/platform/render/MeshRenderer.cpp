/*
 * Supplies drawing and bounds with the mesh held by the MeshFilter on the same object. Only the
 * filter pointer is cached, so a new mesh assigned to the filter shows at the next call.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RendererFields.h"
#include "platform/scene/GameObject.h"

namespace engine {

void MeshRenderer::Register(ComponentRegistry& registry) {
  auto builder = registry.RegisterComponent<MeshRenderer>("MeshRenderer");
  AddRendererFields(builder);
}

const MeshFilter* MeshRenderer::Filter() const {
  const uint64_t at = gameObject().treeChangedAt();
  // filterKnown_ is separate because nullptr is a valid cached answer: an object without a filter
  // is not searched again until its stamp moves.
  if (!filterKnown_ || at != filterAt_) {
    filter_ = gameObject().GetComponent<MeshFilter>();
    filterAt_ = at;
    filterKnown_ = true;
  }
  return filter_;
}

const Mesh* MeshRenderer::mesh() const {
  const MeshFilter* filter = Filter();
  return filter ? filter->mesh.get() : nullptr;
}

RenderGeometry MeshRenderer::GeometryFor(const Camera& /*camera*/) {
  const MeshFilter* filter = Filter();
  return RenderGeometry{filter ? filter->mesh : nullptr, false};
}

Bounds MeshRenderer::localBounds() const {
  const Mesh* drawn = mesh();
  return drawn ? drawn->bounds() : Bounds{};
}

}  // namespace engine
