#pragma once
// A collider made of triangles: a static triangle mesh (roads, terrain) or, with
// `convex`, the convex hull of the vertices (the only kind a moving body may use).

#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsMeshData.h"

namespace engine {

class ComponentRegistry;

class MeshCollider final : public Collider {
 public:
  static void Register(ComponentRegistry& registry);

  /// Use the convex hull of the vertices instead of the triangles.
  bool convex = false;

  /// Replaces the triangles; the shape is rebuilt at the next step.
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
  void SetMesh(std::shared_ptr<const PhysicsMeshData> mesh);
  const std::shared_ptr<const PhysicsMeshData>& mesh() const { return mesh_; }

  ColliderShape Shape() const override;

 private:
  std::shared_ptr<const PhysicsMeshData> mesh_;
};

}  // namespace engine
