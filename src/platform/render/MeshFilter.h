#pragma once
// Holds the mesh its object's MeshRenderer draws. Several filters may share one mesh.
// In scene files the "mesh" field names a built-in mesh ("Cube", "Sphere", "Plane", "Quad").

#include <memory>

#include "platform/data/FieldCodec.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace engine {

class ComponentRegistry;

class MeshFilter final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  /// The mesh drawn, or none. Shared: edit a mesh of your own, never a built-in one.
  std::shared_ptr<const Mesh> mesh;
};

/// A mesh field in a file is the name of a built-in mesh, or null for none. Meshes that are
/// not built in are written as null.
template <>
struct FieldCodec<std::shared_ptr<const Mesh>> {
  static bool Read(const DataValue& value, std::shared_ptr<const Mesh>& field, LoadContext& context);
  static DataValue Write(const std::shared_ptr<const Mesh>& field, SaveContext& context);
};

}  // namespace engine
