/*
 * Stores property values by name on top of a shader and reads and writes them as data. Each setter
 * and getter passes the name through Key, so aliases meet in one map entry; colour, float and
 * vector getters fall back to the shader's declared default and then to a fixed one. Load keeps a
 * table of living materials so that one path gives one shared object, and it leaves the parsing to
 * FromData. ToData writes the form that FromData reads.
 */
#include "platform/render/Material.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/data/DataValue.h"
#include "platform/data/Resources.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

namespace engine {
namespace {

// Keeps shader_ from starting out null when a lookup fails, since the methods use it without a
// check.
const Shader* ShaderOrStandard(const Shader* shader) { return shader ? shader : Shader::Find("Standard"); }

template <typename Map, typename T>
bool LookupInto(const Map& map, const std::string& key, T& out) {
  // On a miss `out` is left untouched; the texture scale and offset getters rely on this to keep
  // their preset defaults.
  auto found = map.find(key);
  if (found == map.end()) {
    return false;
  }
  out = found->second;
  return true;
}

// The entries are weak, so the table alone keeps no material alive: once the last holder lets go,
// the next Load reads the file again.
std::map<std::string, std::weak_ptr<Material>, std::less<>>& LoadedMaterials() {
  static std::map<std::string, std::weak_ptr<Material>, std::less<>> loaded;
  return loaded;
}

// Accepts one number fewer than `count` and leaves the last slot as the caller preset it. With
// FromData's {0, 0, 0, 1}, the colour [1, 0, 0] becomes (1, 0, 0, 1), which is opaque red. After a
// false return `out` may be partly overwritten.
bool ReadNumbers(const DataValue& value, float* out, size_t count) {
  if (!value.IsArray() || value.Size() < count - 1 || value.Size() > count) {
    return false;
  }
  for (size_t i = 0; i < value.Size(); ++i) {
    if (!value.AsArray()[i].IsNumber()) return false;
    out[i] = value.AsArray()[i].AsFloat();
  }
  return true;
}

}  // namespace

// Members initialise in declaration order, so shader_ is already set when its name is read;
// shader_ must stay declared before name_.
Material::Material(const Shader* shader) : shader_(ShaderOrStandard(shader)), name_(shader_->name()) {}

Material::Material(std::string_view shaderName) : Material(Shader::Find(shaderName)) {}

// The resource path is deliberately not copied: a copy may be edited apart from its file, and with
// an empty path the field codec saves it inline. Textures are shared with the source, not
// duplicated.
Material::Material(const Material& other) : shader_(other.shader_), name_(other.name_), values_(other.values_) {}

Material& Material::operator=(const Material& other) {
  shader_ = other.shader_;
  name_ = other.name_;
  values_ = other.values_;
  // The new values no longer stand for the file this material came from, so the path goes, as in
  // the copy constructor.
  resourcePath_.clear();
  return *this;
}

std::shared_ptr<Material> Material::Load(std::string_view resourcePath) {
  auto& loaded = LoadedMaterials();
  if (auto found = loaded.find(resourcePath); found != loaded.end()) {
    // The entry may outlive its material; a failed lock falls through to a fresh load, which
    // overwrites the entry below.
    if (auto alive = found->second.lock()) {
      return alive;
    }
  }
  const std::string path(resourcePath);
  std::string bytes;
  if (!Resources::ReadFile(path + ".json", bytes)) {
    Log::Error("There is no material \"" + path + "\" in the resources.");
    return nullptr;
  }
  std::string error;
  std::optional<DataValue> root = DataValue::Parse(bytes, &error);
  // A file that parses but holds, say, an array leaves no parser message, hence the "not an
  // object" text.
  if (!root || !root->IsObject()) {
    Log::Error("The material \"" + path + "\" is not a valid file: " + (error.empty() ? "not an object" : error) + ".");
    return nullptr;
  }
  std::shared_ptr<Material> material = FromData(*root, path);
  // "Materials/Asphalt" gives "Asphalt". Without a slash, npos + 1 wraps to 0 and the whole path
  // is the name.
  material->SetName(path.substr(path.find_last_of('/') + 1));
  material->resourcePath_ = path;
  // Stored only after success, so a failed load is tried again next time.
  loaded[path] = material;
  return material;
}

std::shared_ptr<Material> Material::FromData(const DataValue& root, std::string_view what) {
  const std::string path(what);
  const Shader* shader = Shader::Find(root.StringOr("shader", "Standard"));
  auto material = std::make_shared<Material>(shader);
  const DataValue* properties = root.Find("properties");
  if (!properties || !properties->IsObject()) {
    return material;
  }
  for (const auto& [name, value] : properties->AsObject()) {
    const ShaderProperty* declared = material->shader().FindProperty(name);
    float numbers[4] = {0, 0, 0, 1};
    // Tested before the plain arrays, or four tiling numbers would be stored as a colour.
    // "_MainTex_ST" with [2, 2, 0.5, 0] gives "_MainTex" a scale of (2, 2) and an offset of (0.5,
    // 0).
    if (name.size() > 3 && name.ends_with("_ST") && ReadNumbers(value, numbers, 4)) {
      const std::string texture = name.substr(0, name.size() - 3);
      material->SetTextureScale(texture, {numbers[0], numbers[1]});
      material->SetTextureOffset(texture, {numbers[2], numbers[3]});
    } else if (value.IsNumber()) {
      material->SetFloat(name, value.AsFloat());
    } else if (value.IsString()) {
      // A picture that does not load leaves the property unset, so the other properties still
      // apply.
      if (auto texture = Texture2D::Load(value.AsString())) material->SetTexture(name, texture);
    } else if (ReadNumbers(value, numbers, 4)) {
      // Colours and vectors look alike in the file, so the shader's declaration decides; an
      // undeclared name is taken as a colour.
      if (declared && declared->type == ShaderPropertyType::Vector) {
        material->SetVector(name, {numbers[0], numbers[1], numbers[2], numbers[3]});
      } else {
        material->SetColor(name, {numbers[0], numbers[1], numbers[2], numbers[3]});
      }
    } else {
      Log::Error("The material \"" + path + "\" has a property \"" + name +
                 "\" that is not a number, a colour, a vector or a picture path.");
    }
  }
  return material;
}

// Writes only values set here, under the names Key resolved, so shader defaults are left out of
// the data.
DataValue Material::ToData() const {
  DataValue root = DataValue::MakeObject();
  root.Set("shader", shader_->name());
  DataValue properties = DataValue::MakeObject();
  auto numbers = [](std::initializer_list<float> list) {
    DataValue array = DataValue::MakeArray();
    for (float v : list) array.Push(v);
    return array;
  };
  for (const auto& [name, c] : values_.colors) properties.Set(name, numbers({c.r, c.g, c.b, c.a}));
  for (const auto& [name, f] : values_.floats) properties.Set(name, f);
  for (const auto& [name, v] : values_.vectors) properties.Set(name, numbers({v.x, v.y, v.z, v.w}));
  for (const auto& [name, t] : values_.textures) {
    // A texture is stored by its name, so an empty slot or a nameless texture has nothing to
    // write.
    if (t && !t->name().empty()) properties.Set(name, t->name());
  }
  for (const auto& [name, st] : values_.textureScaleOffset) properties.Set(name + "_ST", numbers({st.x, st.y, st.z, st.w}));
  root.Set("properties", std::move(properties));
  return root;
}

void Material::SetShader(const Shader* shader) {
  if (!shader) {
    Log::Error("The material \"" + name_ + "\" cannot take an empty shader.");
    return;
  }
  shader_ = shader;
}

// Turns an alias into the shader's own name, so "_BaseColor" and "_Color" on Standard share one
// entry.
std::string Material::Key(std::string_view name) const { return std::string(shader_->Resolve(name)); }

bool Material::HasProperty(std::string_view name) const { return shader_->HasProperty(name); }

void Material::SetColor(std::string_view name, Color value) { values_.colors[Key(name)] = value; }

Color Material::GetColor(std::string_view name) const {
  Color value = Color::White();
  // A value set here wins even if the shader does not declare the property.
  if (LookupInto(values_.colors, Key(name), value)) return value;
  const ShaderProperty* declared = shader_->FindProperty(name);
  return declared ? declared->defaultColor : Color::White();
}

void Material::SetFloat(std::string_view name, float value) { values_.floats[Key(name)] = value; }

float Material::GetFloat(std::string_view name) const {
  float value = 0.0f;
  if (LookupInto(values_.floats, Key(name), value)) return value;
  const ShaderProperty* declared = shader_->FindProperty(name);
  return declared ? declared->defaultFloat : 0.0f;
}

void Material::SetVector(std::string_view name, Vector4 value) { values_.vectors[Key(name)] = value; }

Vector4 Material::GetVector(std::string_view name) const {
  Vector4 value;
  if (LookupInto(values_.vectors, Key(name), value)) return value;
  const ShaderProperty* declared = shader_->FindProperty(name);
  return declared ? declared->defaultVector : Vector4::Zero();
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  values_.textures[Key(name)] = std::move(texture);
}

// Null means that no texture was set or that null was set; the shader's declaration is not
// consulted.
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  std::shared_ptr<Texture> value;
  LookupInto(values_.textures, Key(name), value);
  return value;
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
  // Inserts the neutral (1, 1, 0, 0) only when there is no entry, so an offset set earlier
  // survives. Scale (2, 2) and then offset (0.5, 0) end as (2, 2, 0.5, 0), in either order.
  Vector4& st = values_.textureScaleOffset.try_emplace(Key(name), Vector4{1, 1, 0, 0}).first->second;
  st.x = scale.x;
  st.y = scale.y;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
  Vector4 st{1, 1, 0, 0};
  LookupInto(values_.textureScaleOffset, Key(name), st);
  return {st.x, st.y};
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
  Vector4& st = values_.textureScaleOffset.try_emplace(Key(name), Vector4{1, 1, 0, 0}).first->second;
  st.z = offset.x;
  st.w = offset.y;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  Vector4 st{1, 1, 0, 0};
  LookupInto(values_.textureScaleOffset, Key(name), st);
  return {st.z, st.w};
}

}  // namespace engine
