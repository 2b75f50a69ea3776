/*
 * Picks a collider component for each primitive type and passes that choice to Primitives as its
 * collider factory, so primitives get colliders through a callback.
 */
#include "platform/physics/PrimitiveColliders.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"

namespace engine {

namespace {
void AddDefaultCollider(GameObject& object, PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube:
      object.AddComponent<BoxCollider>();  // unit box, as the mesh
      return;
    case PrimitiveType::Sphere:
      object.AddComponent<SphereCollider>();  // radius 0.5 m, as the mesh
      return;
    case PrimitiveType::Plane:
    case PrimitiveType::Quad: {
      const auto mesh = Primitives::SharedMesh(type);
      // The mesh is shared between primitives, so its triangle indices are copied here and only
      // the copy is moved into the collider.
      std::vector<int> indices(mesh->triangles().begin(), mesh->triangles().end());
      object.AddComponent<MeshCollider>()->SetMesh(mesh->vertices(), std::move(indices));
      return;
    }
  }
}
}  // namespace

void InstallPrimitiveColliders() { Primitives::SetColliderFactory(AddDefaultCollider); }

}  // namespace engine
