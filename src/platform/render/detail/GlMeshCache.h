#pragma once
// Platform-internal: GPU copies of meshes. A mesh is uploaded on first draw and
// again when its revision() changes; copies of meshes that no longer exist are
// released by Collect().

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {
class Mesh;
}

namespace engine::detail {

struct GlMesh {
  unsigned vao = 0;
  unsigned vbo = 0;
  unsigned ibo = 0;
  int indexCount = 0;
  std::uint64_t revision = 0;
  std::weak_ptr<const Mesh> source;
};

class GlMeshCache {
 public:
  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  /// The current GPU copy of a mesh (uploaded now when new or edited); nullptr for an empty mesh.
  const GlMesh* Get(const std::shared_ptr<const Mesh>& mesh);
  /// Releases the copies of meshes that were destroyed.
  void Collect();

 private:
  static void Release(GlMesh& entry);
  std::unordered_map<const Mesh*, GlMesh> entries_;
};

}  // namespace engine::detail
