#pragma once
// Draws the mesh of its object's MeshFilter.

#include "platform/render/Renderer.h"

namespace engine {

class ComponentRegistry;
class Mesh;

class MeshRenderer final : public Renderer {
 public:
  static void Register(ComponentRegistry& registry);

  /// The mesh's box; a zero box at the origin when the object has no MeshFilter or mesh.
  Bounds localBounds() const override;
  /// The mesh of the object's MeshFilter, or nullptr.
  const Mesh* mesh() const;
  RenderGeometry GeometryFor(const Camera& camera) override;
};

}  // namespace engine
