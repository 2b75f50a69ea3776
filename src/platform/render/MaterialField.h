#pragma once
// A material field in a scene file: a material resource path ("Materials/Asphalt"),
// an inline material ({"shader": "Standard", "properties": {"_Color": [1, 0, 0, 1]}}),
// or null for none.

#include <memory>

#include "platform/data/FieldCodec.h"
#include "platform/render/Material.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static bool Read(const DataValue& value, std::shared_ptr<Material>& field, LoadContext& context);
  static DataValue Write(const std::shared_ptr<Material>& field, SaveContext& context);
};

}  // namespace engine
