/*
 * Converts a material field to and from scene data. Read picks the form by the value's type: a
 * path yields the shared material from Material::Load, an inline object a new one.
 */
#include "platform/render/MaterialField.h"

namespace engine {

bool FieldCodec<std::shared_ptr<Material>>::Read(const DataValue& value, std::shared_ptr<Material>& field,
                                                  LoadContext& context) {
  if (value.IsNull()) {
    field.reset();
    return true;
  }
  if (value.IsString()) {
    std::shared_ptr<Material> loaded = Material::Load(value.AsString());
    if (!loaded) {
      context.FieldError("names no material \"" + value.AsString() + "\"");
      // The field keeps its earlier material on a failed load.
      return false;
    }
    field = std::move(loaded);
    return true;
  }
  if (value.IsObject()) {
    field = Material::FromData(value, "inline material");
    return true;
  }
  context.TypeError("a material path or an inline material", value);
  return false;
}

DataValue FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& field, SaveContext&) {
  if (!field) {
    return DataValue();
  }
  // Copies and materials made in code have no path and are written out in full.
  if (!field->resourcePath().empty()) {
    return DataValue(field->resourcePath());
  }
  return field->ToData();
}

}  // namespace engine
