/*
 * Keeps one set of GL buffers for each live mesh, keyed by the mesh's address. Get compares the
 * stored revision with the mesh's and uploads only when they differ, so an unchanged mesh costs a
 * lookup. Entries hold their mesh weakly, so the cache does not keep it alive; Collect frees the
 * buffers of meshes that are gone. Uploads and releases, including the destructor's, need the GL
 * context current.
 */
#include "platform/render/detail/GlMeshCache.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/render/Mesh.h"

namespace engine::detail {
namespace {

// One interleaved vertex is 12 floats, 48 bytes, with the fields at offsets 0, 12, 24 and 32; the
// attribute pointers in Upload follow this layout.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  float color[4];
};

void Upload(GlMesh& entry, const Mesh& mesh) {
  if (!entry.vao) {
    glGenVertexArrays(1, &entry.vao);
    glGenBuffers(1, &entry.vbo);
    glGenBuffers(1, &entry.ibo);
  }
  const auto& positions = mesh.vertices();
  const bool normals = mesh.HasNormals();
  const bool uv = mesh.HasUv();
  const bool colors = mesh.HasColors();
  std::vector<Vertex> vertices(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    Vertex& v = vertices[i];
    v.position[0] = positions[i].x;
    v.position[1] = positions[i].y;
    v.position[2] = positions[i].z;
    // Missing normals point up, missing uv is zero and missing colour is white, so every mesh fits
    // the one layout.
    const Vector3 n = normals ? mesh.normals()[i] : Vector3::Up();
    v.normal[0] = n.x;
    v.normal[1] = n.y;
    v.normal[2] = n.z;
    v.uv[0] = uv ? mesh.uv()[i].x : 0.0f;
    v.uv[1] = uv ? mesh.uv()[i].y : 0.0f;
    const Color c = colors ? mesh.colors()[i] : Color::White();
    v.color[0] = c.r;
    v.color[1] = c.g;
    v.color[2] = c.b;
    v.color[3] = c.a;
  }
  glBindVertexArray(entry.vao);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array records this index buffer binding, so it must be bound first and unbound
  // before other code binds an index buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(std::uint32_t)),
               mesh.triangles().data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  entry.indexCount = static_cast<int>(mesh.triangles().size());
  entry.revision = mesh.revision();
}

}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& [key, entry] : entries_) Release(entry);
}

const GlMesh* GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh || mesh->triangles().empty()) {
    return nullptr;
  }
  GlMesh& entry = entries_[mesh.get()];
  // A mesh freed and another made at the same address is told apart by the weak reference.
  if (entry.source.lock() != mesh) {
    entry.source = mesh;
    // A deliberate mismatch forces the upload below: a mesh at revision 7 stores 8. New entries
    // take this path too, as their weak reference is empty.
    entry.revision = mesh->revision() + 1;
  }
  if (entry.revision != mesh->revision()) {
    Upload(entry, *mesh);
  }
  return &entry;
}

void GlMeshCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      Release(it->second);
      // erase returns the next entry, so the iterator advances only in the other branch.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlMeshCache::Release(GlMesh& entry) {
  if (entry.vao) glDeleteVertexArrays(1, &entry.vao);
  if (entry.vbo) glDeleteBuffers(1, &entry.vbo);
  if (entry.ibo) glDeleteBuffers(1, &entry.ibo);
  // Clearing the names makes a second release do nothing.
  entry = GlMesh{};
}

}  // namespace engine::detail
