/*
 * Records full-target draws into a command buffer: each blit sets its targets, then draws one
 * shared quad with the given material pass. The overloads with a source bind it first and hand
 * over to the overload without one, so each kind of blit sets its targets in a single place. The
 * order of recording matters, since the draw uses the targets and the texture set before it.
 */
#include "visual/GraphicsUtility.h"

#include "platform/math/Matrix4x4.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"

namespace vorn {

// The first call builds the mesh in the static local and later calls return a reference to the
// same one, so a caller need not keep its own copy.
const std::shared_ptr<const engine::Mesh>& GraphicsUtility::Quad() {
  static const std::shared_ptr<const engine::Mesh> quad = [] {
    auto mesh = std::make_shared<engine::Mesh>("Blit Quad");
    mesh->SetVertices({{-1.0f, -1.0f, 0.5f}, {-1.0f, 1.0f, 0.5f}, {1.0f, 1.0f, 0.5f}, {1.0f, -1.0f, 0.5f}});
    mesh->SetUv({{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}});
    // The quad's four corners as two triangles (the engine draws triangles only).
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
  }();
  return quad;
}

void GraphicsUtility::BlitSRT(engine::CommandBuffer& buffer, const std::shared_ptr<engine::RenderTexture>& destination,
                              const std::shared_ptr<engine::Material>& material, int pass) {
  buffer.SetRenderTarget(destination);
  buffer.DrawMesh(Quad(), engine::Matrix4x4::Identity(), material, pass);
}

void GraphicsUtility::BlitSRT(engine::CommandBuffer& buffer, const std::shared_ptr<engine::Texture>& source,
                              const std::shared_ptr<engine::RenderTexture>& destination,
                              const std::shared_ptr<engine::Material>& material, int pass) {
  // The binding is global and is not undone here, so later draws that read "_MainTex" see this
  // source until it is set again.
  buffer.SetGlobalTexture("_MainTex", source);
  BlitSRT(buffer, destination, material, pass);
}

void GraphicsUtility::BlitMRT(engine::CommandBuffer& buffer,
                              const std::vector<std::shared_ptr<engine::RenderTexture>>& colours,
                              const std::shared_ptr<engine::RenderTexture>& depth,
                              const std::shared_ptr<engine::Material>& material, int pass) {
  // The order of the list decides which shader output lands in which target.
  buffer.SetRenderTarget(colours, depth);
  buffer.DrawMesh(Quad(), engine::Matrix4x4::Identity(), material, pass);
}

void GraphicsUtility::BlitMRT(engine::CommandBuffer& buffer, const std::shared_ptr<engine::Texture>& source,
                              const std::vector<std::shared_ptr<engine::RenderTexture>>& colours,
                              const std::shared_ptr<engine::RenderTexture>& depth,
                              const std::shared_ptr<engine::Material>& material, int pass) {
  buffer.SetGlobalTexture("_MainTex", source);
  BlitMRT(buffer, colours, depth, material, pass);
}

void GraphicsUtility::BlitStencil(engine::CommandBuffer& buffer, const std::shared_ptr<engine::Texture>& colourSource,
                                  const std::shared_ptr<engine::RenderTexture>& colour,
                                  const std::shared_ptr<engine::RenderTexture>& depthStencil,
                                  const std::shared_ptr<engine::Material>& material, int pass) {
  buffer.SetGlobalTexture("_MainTex", colourSource);
  BlitStencil(buffer, colour, depthStencil, material, pass);
}

void GraphicsUtility::BlitStencil(engine::CommandBuffer& buffer, const std::shared_ptr<engine::RenderTexture>& colour,
                                  const std::shared_ptr<engine::RenderTexture>& depthStencil,
                                  const std::shared_ptr<engine::Material>& material, int pass) {
  // The braces make a list of one colour target, the same form BlitMRT uses. Nothing here sets a
  // stencil state, so a stencil test has to come from the material's pass.
  buffer.SetRenderTarget({colour}, depthStencil);
  buffer.DrawMesh(Quad(), engine::Matrix4x4::Identity(), material, pass);
}

}  // namespace vorn
