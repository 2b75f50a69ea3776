/*
 * Hands one registry to the Register function of each rendering component in turn; a new component
 * type needs its own line here, or this call leaves it out of the registry.
 */
#include "platform/render/RenderTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace engine {

void RegisterRenderTypes(ComponentRegistry& registry) {
  MeshFilter::Register(registry);
  MeshRenderer::Register(registry);
  Camera::Register(registry);
  Light::Register(registry);
  ImageEffect::Register(registry);
  LineRenderer::Register(registry);
  ParticleSystem::Register(registry);
}

}  // namespace engine
