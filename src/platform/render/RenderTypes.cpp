#include "platform/render/RenderTypes.h"

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

void RegisterRenderTypes(ComponentRegistry& registry) {
  MeshFilter::Register(registry);
  MeshRenderer::Register(registry);
}

}  // namespace engine
