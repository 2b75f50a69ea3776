/*
 * Keeps override values in maps of its own, one per kind of value. A block has no shader, so names
 * are stored exactly as given, without the alias step of Material::Key, and a getter returns the
 * caller's fallback, not a shader default.
 */
#include "platform/render/MaterialPropertyBlock.h"

#include <string>

namespace engine {
namespace {
template <typename Map, typename T>
T Lookup(const Map& map, std::string_view name, T fallback) {
  // The maps compare with std::less<>, so a lookup needs no temporary string; the setters do build
  // one, as operator[] takes the key type.
  auto found = map.find(name);
  return found == map.end() ? fallback : found->second;
}
}  // namespace

void MaterialPropertyBlock::SetColor(std::string_view name, Color value) { values_.colors[std::string(name)] = value; }
void MaterialPropertyBlock::SetFloat(std::string_view name, float value) { values_.floats[std::string(name)] = value; }
void MaterialPropertyBlock::SetVector(std::string_view name, Vector4 value) {
  values_.vectors[std::string(name)] = value;
}
void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  values_.textures[std::string(name)] = std::move(texture);
}
// Replaces all four numbers at once, unlike Material, which sets scale and offset apart.
void MaterialPropertyBlock::SetTextureScaleOffset(std::string_view name, Vector4 scaleOffset) {
  values_.textureScaleOffset[std::string(name)] = scaleOffset;
}

Color MaterialPropertyBlock::GetColor(std::string_view name, Color fallback) const {
  return Lookup(values_.colors, name, fallback);
}
float MaterialPropertyBlock::GetFloat(std::string_view name, float fallback) const {
  return Lookup(values_.floats, name, fallback);
}
Vector4 MaterialPropertyBlock::GetVector(std::string_view name, Vector4 fallback) const {
  return Lookup(values_.vectors, name, fallback);
}
// Null comes back both for a missing entry and for one set to null.
std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(std::string_view name) const {
  return Lookup(values_.textures, name, std::shared_ptr<Texture>());
}

}  // namespace engine
