/*
 * Checks and stores triangle data, then hands it out as a ColliderShape. Both setters end in the
 * shared-pointer overload, so the index check covers them both, and Shape() shares the mesh
 * instead of copying it.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace engine {

void MeshCollider::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<MeshCollider>("MeshCollider")
      .Field<bool>("isTrigger", &MeshCollider::isTrigger)
      .Field("convex", &MeshCollider::convex);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
  auto data = std::make_shared<PhysicsMeshData>();
  data->vertices = std::move(vertices);
  data->indices = std::move(indices);
  SetMesh(std::move(data));
}

void MeshCollider::SetMesh(std::shared_ptr<const PhysicsMeshData> mesh) {
  // A null mesh skips the check and clears the stored one.
  if (mesh) {
    const int vertexCount = static_cast<int>(mesh->vertices.size());
    bool valid = mesh->indices.size() % 3 == 0;
    for (int index : mesh->indices) {
      // With 4 vertices the indices may run from 0 to 3; a single 4 rejects the whole mesh.
      valid = valid && index >= 0 && index < vertexCount;
    }
    if (!valid) {
      Log::Error("MeshCollider on \"" + name() +
                 "\": the mesh needs three indices per triangle, each naming a vertex; the mesh is not used.");
      // Leaves mesh_ as it was, so an earlier mesh stays in use.
      return;
    }
  }
  mesh_ = std::move(mesh);
}

ColliderShape MeshCollider::Shape() const {
  ColliderShape shape;
  if (!mesh_ || mesh_->vertices.empty()) {
    return shape;  // nothing to build until a mesh is given
  }
  shape.kind = convex ? ColliderShape::Kind::ConvexMesh : ColliderShape::Kind::TriangleMesh;
  shape.mesh = mesh_;
  return shape;
}

}  // namespace engine
