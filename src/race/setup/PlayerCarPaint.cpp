#include "race/setup/PlayerCarPaint.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/store/ProfileStore.h"
#include "profile/ArrayPrefsCodec.h"
#include "profile/ProfileKeys.h"

namespace vorn {

namespace {

/// The car's own copies of its materials drawn with one of the paint shaders.
std::vector<engine::Material*> PaintMaterials(engine::GameObject& car, const std::vector<std::string>& paintShaders) {
  std::vector<engine::Material*> materials;
  for (engine::MeshRenderer* renderer : car.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    // The material as the template shares it decides; the paint goes on this renderer's own copy.
    const std::shared_ptr<engine::Material>& shared = renderer->sharedMaterial;
    if (!shared) {
      continue;
    }
    const std::string& shaderName = shared->shader().name();
    if (std::any_of(paintShaders.begin(), paintShaders.end(),
                    [&](const std::string& paint) { return !paint.empty() && paint == shaderName; })) {
      materials.push_back(&renderer->material());
    }
  }
  return materials;
}

}  // namespace

std::optional<engine::Color> PlayerCarPaint::SavedBodyColor(const engine::ProfileStore& store) {
  if (!store.HasKey(ProfileKeys::kCarColor)) {
    return std::nullopt;
  }
  engine::Color paint = ArrayPrefsCodec::GetColor(store, ProfileKeys::kCarColor);
  if (paint.a <= 0.0f) {
    return std::nullopt;
  }
  paint.a = 1.0f;
  return paint;
}

void PlayerCarPaint::Paint(engine::GameObject& car, const std::vector<std::string>& paintShaders,
                           const std::vector<std::string>& properties, engine::Color color) {
  static const std::vector<std::string> kDefaultProperty = {kDefaultColorProperty};
  const std::vector<std::string>& painted = properties.empty() ? kDefaultProperty : properties;
  for (engine::Material* material : PaintMaterials(car, paintShaders)) {
    for (const std::string& property : painted) {
      material->SetColor(property, color);
    }
  }
}

bool PlayerCarPaint::ApplySavedDecal(engine::GameObject& car, const std::vector<std::string>& paintShaders,
                                     const std::vector<engine::TextureRef>& decals, const engine::ProfileStore& store) {
  const int index = store.GetInt(ProfileKeys::kDecalId);
  if (index < 0 || index >= static_cast<int>(decals.size())) {
    if (!decals.empty()) {
      engine::Log::Warning("There is no decal " + std::to_string(index) + "; the car shows none.");
    }
    return false;
  }
  std::shared_ptr<engine::Texture2D> picture = engine::Texture2D::Load(decals[static_cast<size_t>(index)].path);
  if (!picture) {
    engine::Log::Warning("The decal picture \"" + decals[static_cast<size_t>(index)].path + "\" could not be loaded.");
    return false;
  }
  const engine::Color decalColor =
      store.HasKey(ProfileKeys::kDecalColor) ? ArrayPrefsCodec::GetColor(store, ProfileKeys::kDecalColor) : engine::Color::White();
  for (engine::Material* material : PaintMaterials(car, paintShaders)) {
    material->SetTexture("_Decal", picture);
    material->SetColor("_DecalColor", decalColor);
  }
  return true;
}

}  // namespace vorn
