/*
 * Turns saved paint keys into colours and a decal texture and writes them to a car's materials.
 * ApplySaved runs the full path: Read gathers the keys into a Saved value, PaintMaterials picks
 * materials by shader name, and Apply writes body and decal to each. Paint uses the same selection
 * but writes one given colour without the profile store. The hue functions feed the pearl layer:
 * Apply passes the body colour through PureHueOf, and PaintBody hands the result to
 * PearlescentColor.
 */
#include "race/setup/PlayerCarPaint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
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

/// Where the paint shop's decal pictures live, numbered from 0.
constexpr std::string_view kDecalFolder = "Textures/Menu/Decals/Decal";
/// Decal pictures are drawn at this size (pixels a side).
constexpr int kDecalPictureSize = 256;

}  // namespace

const engine::Color& PlayerCarPaint::HueColor(int i) {
  static const std::array<engine::Color, 6> hues = {
      engine::Color(1, 0, 0, 1), engine::Color(1, 0.92156863f, 0.015686275f, 1), engine::Color(0, 1, 0, 1),
      engine::Color(0, 1, 1, 1), engine::Color(0, 0, 1, 1),                      engine::Color(1, 0, 1, 1)};
  // In C++ the remainder keeps the sign of i, so 6 is added before the second remainder: -1 gives
  // -1, then 5, which is magenta.
  return hues[static_cast<size_t>(((i % 6) + 6) % 6)];
}

engine::Color PlayerCarPaint::HueAt(float h) {
  // The clamp lets h = 6 close the circle: i0 stays 5, i1 wraps to 0 and t becomes 1, which gives
  // red. In between, h = 1.5 blends yellow and green half and half.
  const int i0 = std::clamp(static_cast<int>(std::floor(h)), 0, 5);
  const int i1 = (i0 + 1) % 6;
  const float t = std::clamp(h - static_cast<float>(i0), 0.0f, 1.0f);
  const engine::Color& a = HueColor(i0);
  const engine::Color& b = HueColor(i1);
  return engine::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

void PlayerCarPaint::ToHsv(const engine::Color& color, float& h, float& s, float& v) {
  const float maxC = std::max({color.r, color.g, color.b});
  const float minC = std::min({color.r, color.g, color.b});
  v = maxC;
  const float delta = maxC - minC;
  s = maxC > 0.0f ? delta / maxC : 0.0f;
  // Greys, black and white have no hue, and dividing by delta would be a division by zero. They
  // report hue 0, so PureHueOf returns red for them.
  if (delta <= 0.0f) {
    h = 0.0f;
    return;
  }
  // The exact comparison works because maxC is a copy of one of the channels. On a tie the earlier
  // branch wins: (1, 1, 0) takes the red one and gets 1 + 6 = 7, wrapped to 1.
  if (maxC == color.r) {
    // Adding 6 keeps hues between magenta and red from going negative: (1, 0, 0.5) gives -0.5 + 6
    // = 5.5. With -0.5, HueAt would clamp to plain red.
    h = std::fmod((color.g - color.b) / delta + 6.0f, 6.0f);
  } else if (maxC == color.g) {
    h = (color.b - color.r) / delta + 2.0f;
  } else {
    h = (color.r - color.g) / delta + 4.0f;
  }
}

engine::Color PlayerCarPaint::PureHueOf(const engine::Color& color) {
  float h = 0.0f, s = 0.0f, v = 0.0f;
  ToHsv(color, h, s, v);
  // The answer is a colour of the strip, not a saturated copy of the input: (1, 1, 0) has hue 1
  // and comes back as the strip's yellow, with green at about 0.92.
  return HueAt(h);
}

engine::Color PlayerCarPaint::PearlescentColor(bool pearl, const engine::Color& body, const engine::Color& hue) {
  // A red hue (1, 0, 0) gives a cyan pearl (0, 1, 1).
  return pearl ? engine::Color(1.0f - hue.r, 1.0f - hue.g, 1.0f - hue.b, 1.0f) : body;
}

std::optional<engine::Color> PlayerCarPaint::SavedBodyColor(const engine::ProfileStore& store) {
  if (!store.HasKey(ProfileKeys::kCarColor)) {
    return std::nullopt;
  }
  engine::Color paint = ArrayPrefsCodec::GetColor(store, ProfileKeys::kCarColor);
  if (paint.a <= 0.0f) {
    return std::nullopt;
  }
  // Alpha only tells saved from unsaved, so a stored alpha of 0.3 still yields opaque paint.
  paint.a = 1.0f;
  return paint;
}

std::vector<engine::TextureRef> PlayerCarPaint::ShippedDecals() {
  std::vector<engine::TextureRef> decals;
  // Stops at the first number without a file, so a gap hides every later picture. This keeps each
  // list position equal to the number in the file name, which Read relies on when it indexes this
  // list.
  for (int i = 0;; ++i) {
    std::string path(kDecalFolder);
    path += std::to_string(i) + ".png";
    std::error_code error;
    // With the error_code overload a failed lookup returns false instead of throwing, and so ends
    // the list too.
    if (!std::filesystem::is_regular_file(engine::Resources::PathOf(path), error)) {
      break;
    }
    decals.push_back({std::move(path), kDecalPictureSize, kDecalPictureSize});
  }
  return decals;
}

PlayerCarPaint::Saved PlayerCarPaint::Read(const engine::ProfileStore& store, const std::vector<engine::TextureRef>& decals) {
  Saved paint;
  paint.body = SavedBodyColor(store);
  paint.pearl = store.GetInt(ProfileKeys::kCarPearl, 0) != 0;
  paint.decalSize = store.GetFloat(ProfileKeys::kDecalSize, ProfileKeys::kDefaultDecalSize);
  if (store.HasKey(ProfileKeys::kDecalColor)) {
    paint.decalColor = ArrayPrefsCodec::GetColor(store, ProfileKeys::kDecalColor);
  }
  const bool decalChosen = store.HasKey(ProfileKeys::kDecalId) || store.HasKey(ProfileKeys::kDecalColor) ||
                           store.HasKey(ProfileKeys::kDecalSize);
  // Leaving here keeps a player who never touched the decals from getting a picture or a warning.
  if (!decalChosen) {
    return paint;
  }
  const int index = store.GetInt(ProfileKeys::kDecalId);
  // The size is cast to int so that a negative index compares correctly. With an empty list every
  // index ends up here.
  if (index < 0 || index >= static_cast<int>(decals.size())) {
    engine::Log::Warning("There is no decal " + std::to_string(index) + "; the car shows none.");
    return paint;
  }
  const std::string& path = decals[static_cast<size_t>(index)].path;
  paint.decal = engine::Texture2D::Load(path);
  // Body, pearl and decal settings are still returned; the null decal makes Apply skip PaintDecal.
  if (!paint.decal) {
    engine::Log::Warning("The decal picture \"" + path + "\" could not be loaded; the car shows none.");
  }
  return paint;
}

void PlayerCarPaint::PaintBody(engine::Material& material, const engine::Color& body, bool pearl,
                               const engine::Color& hue, const std::vector<std::string>& extraProperties) {
  material.SetColor("_FresnelColor", body);
  material.SetColor("_FresnelColor2", body);
  material.SetColor("_BaseColor", body);
  material.SetColor("_Color", body);
  for (const std::string& property : extraProperties) {
    if (!property.empty()) material.SetColor(property, body);
  }
  // Written last, so the pearl colour stands even if an extra property names the same slot.
  material.SetColor("_PearlescentColor", PearlescentColor(pearl, body, hue));
}

void PlayerCarPaint::PaintDecal(engine::Material& material, std::shared_ptr<engine::Texture2D> decal,
                                const engine::Color& color, float size) {
  material.SetTexture("_Decal", std::move(decal));
  material.SetColor("_DecalColor", color);
  material.SetFloat("_DecalUVScale", size);
}

void PlayerCarPaint::Apply(engine::Material& material, const Saved& paint, const std::vector<std::string>& extraProperties) {
  // Pearl is only written along with a body colour; a saved pearl flag alone changes nothing.
  if (paint.body) {
    PaintBody(material, *paint.body, paint.pearl, PureHueOf(*paint.body), extraProperties);
  }
  if (paint.decal) {
    PaintDecal(material, paint.decal, paint.decalColor, paint.decalSize);
  }
}

void PlayerCarPaint::ApplySaved(engine::GameObject& car, const std::vector<std::string>& paintShaders,
                                const std::vector<std::string>& colorProperties,
                                const std::vector<engine::TextureRef>& decals, const engine::ProfileStore& store) {
  // Read once for the whole car, so all its materials share one loaded decal texture.
  const Saved paint = Read(store, decals);
  if (!paint.body && !paint.decal) {
    return;  // nothing chosen: the car keeps its own materials (no copies made)
  }
  for (engine::Material* material : PaintMaterials(car, paintShaders)) {
    Apply(*material, paint, colorProperties);
  }
}

std::vector<engine::Material*> PlayerCarPaint::PaintMaterials(engine::GameObject& car,
                                                              const std::vector<std::string>& paintShaders) {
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
      // Only a match asks for the renderer's own copy, so other renderers go on sharing theirs.
      // The pointers do not own the materials.
      materials.push_back(&renderer->material());
    }
  }
  return materials;
}

void PlayerCarPaint::Paint(engine::GameObject& car, const std::vector<std::string>& paintShaders,
                           const std::vector<std::string>& properties, engine::Color color) {
  static const std::vector<std::string> kDefaultProperty = {kDefaultColorProperty};
  // Both choices are existing vectors, so the reference binds without a copy.
  const std::vector<std::string>& painted = properties.empty() ? kDefaultProperty : properties;
  for (engine::Material* material : PaintMaterials(car, paintShaders)) {
    for (const std::string& property : painted) {
      material->SetColor(property, color);
    }
  }
}

}  // namespace vorn
