#pragma once
// Draws the mesh of its object's MeshFilter.

#include <cstdint>

#include "platform/render/Renderer.h"

namespace engine {

class ComponentRegistry;
class Mesh;
class MeshFilter;

class MeshRenderer final : public Renderer {
 public:
  static void Register(ComponentRegistry& registry);

  /// The mesh's box; a zero box at the origin when the object has no MeshFilter or mesh.
  Bounds localBounds() const override;
  /// The mesh of the object's MeshFilter, or nullptr.
  const Mesh* mesh() const;
  RenderGeometry GeometryFor(const Camera& camera) override;

 private:
  /// The object's MeshFilter (nullptr: none), looked up again only after the object's component
  /// list (or activity, parent or life) changed: the drawing asks for it several times a frame.
  const MeshFilter* Filter() const;
  mutable const MeshFilter* filter_ = nullptr;
  mutable uint64_t filterAt_ = 0;  ///< GameObject::treeChangedAt() when filter_ was looked up
  mutable bool filterKnown_ = false;
};

}  // namespace engine
