/*
 * Builds the table of built-in shaders on first use and answers lookups by shader name and by
 * property name. Find and All both read the one table behind Owned(), so they hand out the same
 * Shader objects. Each shader carries its properties with their default values, plus aliases that
 * let one property answer to a second name. Property lookups pass through Resolve first, then
 * search the shader's own list.
 */
#include "platform/render/Shader.h"

#include <memory>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Like the two helpers below, sets only the default that matches the type; the other default
// fields keep their initial values.
ShaderProperty ColorProperty(std::string name, Color value) {
  ShaderProperty p;
  p.name = std::move(name);
  p.type = ShaderPropertyType::Color;
  p.defaultColor = value;
  return p;
}
ShaderProperty FloatProperty(std::string name, float value) {
  ShaderProperty p;
  p.name = std::move(name);
  p.type = ShaderPropertyType::Float;
  p.defaultFloat = value;
  return p;
}
ShaderProperty TextureProperty(std::string name, DefaultTexture value) {
  ShaderProperty p;
  p.name = std::move(name);
  p.type = ShaderPropertyType::Texture;
  p.defaultTexture = value;
  return p;
}

// Shaders are held by pointer, so their addresses stay the same while the vector grows. The
// position in this list is also the order All() reports.
std::vector<std::unique_ptr<Shader>> BuildShaders() {
  std::vector<std::unique_ptr<Shader>> shaders;
  auto standard = std::make_unique<Shader>(
      "Standard",
      std::vector<ShaderProperty>{ColorProperty("_Color", Color::White()),
                                  TextureProperty("_MainTex", DefaultTexture::White),
                                  ColorProperty("_EmissionColor", Color::Black()),
                                  FloatProperty("_Glossiness", 0.5f), FloatProperty("_Metallic", 0.0f)},
      BlendMode::Opaque, true);
  // Aliases go on before the push_back below, because the move leaves the local pointer empty.
  standard->AddAlias("_BaseColor", "_Color");
  standard->AddAlias("_BaseMap", "_MainTex");
  shaders.push_back(std::move(standard));

  auto paint = std::make_unique<Shader>(
      "Vorn/Car Paint",
      std::vector<ShaderProperty>{
          ColorProperty("_BaseColor", Color(0.8f, 0.1f, 0.1f)), ColorProperty("_FresnelColor", Color(1, 1, 1)),
          ColorProperty("_FresnelColor2", Color(0.2f, 0.2f, 0.6f)),
          ColorProperty("_PearlescentColor", Color(0, 0, 0, 0)), TextureProperty("_Decal", DefaultTexture::Black),
          ColorProperty("_DecalColor", Color::White()), FloatProperty("_DecalUVScale", 1.0f),
          FloatProperty("_Glossiness", 0.8f)},
      BlendMode::Opaque, true);
  // The reverse of Standard: here _BaseColor is the real property and _Color the alias. A material
  // that sets either name therefore reaches the main colour under both shaders.
  paint->AddAlias("_Color", "_BaseColor");
  shaders.push_back(std::move(paint));

  shaders.push_back(std::make_unique<Shader>(
      "Vorn/Mirror Surface",
      std::vector<ShaderProperty>{TextureProperty("_ReflectionTex", DefaultTexture::Black),
                                  ColorProperty("_Color", Color::White())}));
  shaders.push_back(std::make_unique<Shader>("Unlit/Color",
                                             std::vector<ShaderProperty>{ColorProperty("_Color", Color::White())}));
  auto unlitTexture = std::make_unique<Shader>(
      "Unlit/Texture", std::vector<ShaderProperty>{TextureProperty("_MainTex", DefaultTexture::White),
                                                   ColorProperty("_Color", Color::White())});
  unlitTexture->AddAlias("_BaseMap", "_MainTex");
  shaders.push_back(std::move(unlitTexture));
  // The same properties as Unlit/Texture, but blended by alpha and without the _BaseMap alias, so
  // looking up _BaseMap here finds nothing.
  shaders.push_back(std::make_unique<Shader>(
      "Unlit/Transparent",
      std::vector<ShaderProperty>{TextureProperty("_MainTex", DefaultTexture::White),
                                  ColorProperty("_Color", Color::White())},
      BlendMode::AlphaBlend));
  shaders.push_back(std::make_unique<Shader>(
      "Skybox/Procedural",
      std::vector<ShaderProperty>{ColorProperty("_SkyTint", Color(0.25f, 0.45f, 0.85f)),
                                  ColorProperty("_HorizonColor", Color(0.75f, 0.85f, 0.95f)),
                                  ColorProperty("_GroundColor", Color(0.35f, 0.33f, 0.3f)),
                                  FloatProperty("_SunSize", 0.04f), FloatProperty("_Exposure", 1.0f),
                                  TextureProperty("_CloudTex", DefaultTexture::Black),
                                  ColorProperty("_CloudColor", Color(1.0f, 1.0f, 1.0f)),
                                  FloatProperty("_CloudScale", 0.6f)}));
  shaders.push_back(std::make_unique<Shader>(
      "Hidden/Brightness", std::vector<ShaderProperty>{TextureProperty("_MainTex", DefaultTexture::Black),
                                                       FloatProperty("_Brightness", 1.0f)}));
  return shaders;
}

const std::vector<std::unique_ptr<Shader>>& Owned() {
  // A function-local static is built once, at the first call, and nothing adds to it later. Raw
  // pointers taken from it therefore stay valid until the program's statics are destroyed.
  static const std::vector<std::unique_ptr<Shader>> shaders = BuildShaders();
  return shaders;
}

}  // namespace

Shader::Shader(std::string name, std::vector<ShaderProperty> properties, BlendMode blend, bool lit)
    : name_(std::move(name)), properties_(std::move(properties)), blend_(blend), lit_(lit) {}

// Names must match exactly, including case. An unknown name logs a warning on every call and
// returns null, so callers have to be ready for null.
const Shader* Shader::Find(std::string_view name) {
  for (const auto& shader : Owned()) {
    if (shader->name() == name) {
      return shader.get();
    }
  }
  Log::Warning("There is no shader named \"" + std::string(name) + "\".");
  return nullptr;
}

const std::vector<const Shader*>& Shader::All() {
  static const std::vector<const Shader*> all = [] {
    std::vector<const Shader*> list;
    for (const auto& shader : Owned()) list.push_back(shader.get());
    return list;
  }();
  return all;
}

// On Standard, "_BaseColor" resolves to "_Color" and returns that property, so the result's name
// can differ from the one asked for. A name the shader lacks gives null without a log line.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  const std::string_view resolved = Resolve(name);
  for (const ShaderProperty& property : properties_) {
    if (property.name == resolved) {
      return &property;
    }
  }
  return nullptr;
}

void Shader::AddAlias(std::string alias, std::string target) {
  aliases_.emplace_back(std::move(alias), std::move(target));
}

// Takes a single step: the first matching alias wins and its target is not resolved again, so a
// target must be a real property name. The returned view points into the alias list or at the
// caller's own text, so it must not outlive either, nor be kept across AddAlias, which may move
// the stored strings.
std::string_view Shader::Resolve(std::string_view name) const {
  for (const auto& [alias, target] : aliases_) {
    if (alias == name) {
      return target;
    }
  }
  return name;
}

}  // namespace engine
