/*
 * Finds the paint materials of a car by shader name and sets a colour property on each of them.
 */
#include "menu/ShowroomPaint.h"

#include <algorithm>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/GameObject.h"

namespace vorn {

std::vector<engine::Material*> ShowroomPaint::PaintMaterials(engine::GameObject& car,
                                                             const std::vector<std::string>& shaders) {
  std::vector<engine::Material*> materials;
  for (engine::MeshRenderer* renderer : car.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    if (!renderer->sharedMaterial) continue;
    const std::string& shader = renderer->sharedMaterial->shader().name();
    if (std::find(shaders.begin(), shaders.end(), shader) == shaders.end()) continue;
    // The shader is checked on the shared material, and material() is called just for a match, so
    // other renderers are not given an instance of their own. Colouring the shared material
    // instead would also repaint whatever else uses it.
    materials.push_back(&renderer->material());
  }
  return materials;
}

void ShowroomPaint::PaintShaderColor(engine::GameObject& car, const std::vector<std::string>& shaders,
                                     std::string_view property, const engine::Color& color) {
  for (engine::Material* material : PaintMaterials(car, shaders)) {
    material->SetColor(property, color);
  }
}

}  // namespace vorn
