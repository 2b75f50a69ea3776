/*
 * Fetches a world's look settings from its services, adding a default set when none is found.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/scene/World.h"

namespace engine {

RenderSettings& RenderSettings::Of(World& world) {
  if (RenderSettings* settings = world.GetService<RenderSettings>()) {
    return *settings;
  }
  return world.AddService<RenderSettings>();
}

std::shared_ptr<Material> RenderSettings::DefaultSkybox() {
  // Made on the first call and then shared, so editing it changes every world that draws it.
  static const std::shared_ptr<Material> sky = std::make_shared<Material>(Shader::Find("Skybox/Procedural"));
  return sky;
}

}  // namespace engine
