#include "platform/render/RenderSettings.h"

#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace engine {

Color RenderSettings::ambientLight{0.35f, 0.38f, 0.42f, 1.0f};
std::shared_ptr<Material> RenderSettings::skybox;
bool RenderSettings::fog = false;
Color RenderSettings::fogColor{0.7f, 0.75f, 0.8f, 1.0f};
float RenderSettings::fogDensity = 0.005f;

std::shared_ptr<Material> RenderSettings::DefaultSkybox() {
  static const std::shared_ptr<Material> sky = std::make_shared<Material>(Shader::Find("Skybox/Procedural"));
  return sky;
}

void RenderSettings::Reset() {
  ambientLight = Color{0.35f, 0.38f, 0.42f, 1.0f};
  skybox.reset();
  fog = false;
  fogColor = Color{0.7f, 0.75f, 0.8f, 1.0f};
  fogDensity = 0.005f;
}

}  // namespace engine
