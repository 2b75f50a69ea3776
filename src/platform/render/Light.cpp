/*
 * Registers the light's fields by name and picks the sun by scanning the lights of a world.
 */
#include "platform/render/Light.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace engine {

void Light::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<Light>("Light")
      .Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("shadowBias", &Light::shadowBias);
}

// With several suns on offer, the order of FindObjectsOfType decides; disabled and point lights
// are passed over.
Light* Light::sun(const World& world) {
  for (Light* light : world.FindObjectsOfType<Light>()) {
    if (light->enabled() && light->type == LightType::Directional) {
      return light;
    }
  }
  return nullptr;
}

}  // namespace engine
