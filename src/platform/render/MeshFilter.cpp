/*
 * Registers the component that holds a mesh and translates its mesh field to and from scene data.
 * Built-in meshes travel by name through Primitives, so loading gives every user of a shape the
 * same shared mesh.
 */
#include "platform/render/MeshFilter.h"

#include <string>

#include "platform/data/ComponentRegistry.h"
#include "platform/render/Primitives.h"

namespace engine {

void MeshFilter::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::mesh);
}

bool FieldCodec<std::shared_ptr<const Mesh>>::Read(const DataValue& value, std::shared_ptr<const Mesh>& field,
                                                    LoadContext& context) {
  if (value.IsNull()) {
    field.reset();
    return true;
  }
  if (!value.IsString()) {
    context.TypeError("a built-in mesh name", value);
    return false;
  }
  // The match is exact, so "cube" fails where "Cube" works. A failed read reports the error and
  // leaves the field as it was.
  const std::optional<PrimitiveType> type = Primitives::FromName(value.AsString());
  if (!type) {
    context.FieldError("names no built-in mesh \"" + value.AsString() + "\" (Cube, Sphere, Plane or Quad)");
    return false;
  }
  field = Primitives::SharedMesh(*type);
  return true;
}

DataValue FieldCodec<std::shared_ptr<const Mesh>>::Write(const std::shared_ptr<const Mesh>& field, SaveContext&) {
  if (field) {
    // The name alone proves nothing: a custom mesh may also be called "Cube". Comparing pointers
    // with the cached shared mesh keeps it from being saved as the built-in one.
    if (const std::optional<PrimitiveType> type = Primitives::FromName(field->name());
        type && Primitives::SharedMesh(*type) == field) {
      return DataValue(Primitives::Name(*type));
    }
  }
  return DataValue();
}

}  // namespace engine
