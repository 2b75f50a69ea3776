#pragma once
// Built-in shapes: shared meshes, and objects that draw them.
//
//   Cube    1 x 1 x 1, centred at the origin
//   Sphere  diameter 1, centred at the origin
//   Plane   10 x 10 in the x-z plane, facing +y
//   Quad    1 x 1 in the x-y plane, facing -z (towards a camera looking along +z)
//
// Physics gives new primitives their default collider through SetColliderFactory, so this
// file needs nothing from physics.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/render/Mesh.h"

namespace engine {

class GameObject;
class World;

enum class PrimitiveType { Cube, Sphere, Plane, Quad };

/// Whether CreatePrimitive asks the collider factory for the shape's default collider.
enum class PrimitiveCollider { Default, None };

class Primitives {
 public:
  using ColliderFactory = std::function<void(GameObject& object, PrimitiveType type)>;

  Primitives() = delete;

  /// A new active root object at the origin named after the shape ("Cube", "Sphere", ...)
  /// with a MeshFilter holding the shared mesh and a MeshRenderer; then, unless `collider`
  /// is None, the collider factory (when one is set) adds the default collider.
  static GameObject& CreatePrimitive(World& world, PrimitiveType type,
                                     PrimitiveCollider collider = PrimitiveCollider::Default);

  /// The one mesh of a shape, built on first use and shared by every primitive.
  static std::shared_ptr<const Mesh> SharedMesh(PrimitiveType type);
  /// The shape's name: "Cube", "Sphere", "Plane" or "Quad".
  static std::string_view Name(PrimitiveType type);
  /// The shape with this exact name, or nothing.
  static std::optional<PrimitiveType> FromName(std::string_view name);

  /// Installs (or, with an empty function, removes) the hook that adds default colliders.
  static void SetColliderFactory(ColliderFactory factory);
};

}  // namespace engine
