#pragma once
// Blits for effect passes recorded into a command buffer: a full-target quad drawn with a
// material into one target, several targets with one depth target, or colour and depth-stencil
// targets, optionally with a source texture bound as "_MainTex" first.

#include <memory>
#include <vector>

namespace engine {
class CommandBuffer;
class Material;
class Mesh;
class RenderTexture;
class Texture;
}  // namespace engine

namespace vorn {

class GraphicsUtility {
 public:
  GraphicsUtility() = delete;

  /// The quad, built once: corners (-1, -1, 0.5), (-1, 1, 0.5), (1, 1, 0.5), (1, -1, 0.5) with
  /// texture coordinates (0, 1), (0, 0), (1, 0), (1, 1) (turned upside down), one quad of two
  /// triangles.
  static const std::shared_ptr<const engine::Mesh>& Quad();

  static void BlitSRT(engine::CommandBuffer& buffer, const std::shared_ptr<engine::RenderTexture>& destination,
                      const std::shared_ptr<engine::Material>& material, int pass);
  static void BlitSRT(engine::CommandBuffer& buffer, const std::shared_ptr<engine::Texture>& source,
                      const std::shared_ptr<engine::RenderTexture>& destination,
                      const std::shared_ptr<engine::Material>& material, int pass);
  static void BlitMRT(engine::CommandBuffer& buffer, const std::vector<std::shared_ptr<engine::RenderTexture>>& colours,
                      const std::shared_ptr<engine::RenderTexture>& depth,
                      const std::shared_ptr<engine::Material>& material, int pass);
  static void BlitMRT(engine::CommandBuffer& buffer, const std::shared_ptr<engine::Texture>& source,
                      const std::vector<std::shared_ptr<engine::RenderTexture>>& colours,
                      const std::shared_ptr<engine::RenderTexture>& depth,
                      const std::shared_ptr<engine::Material>& material, int pass);
  static void BlitStencil(engine::CommandBuffer& buffer, const std::shared_ptr<engine::Texture>& colourSource,
                          const std::shared_ptr<engine::RenderTexture>& colour,
                          const std::shared_ptr<engine::RenderTexture>& depthStencil,
                          const std::shared_ptr<engine::Material>& material, int pass);
  static void BlitStencil(engine::CommandBuffer& buffer, const std::shared_ptr<engine::RenderTexture>& colour,
                          const std::shared_ptr<engine::RenderTexture>& depthStencil,
                          const std::shared_ptr<engine::Material>& material, int pass);
};

}  // namespace vorn
