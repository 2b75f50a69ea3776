#pragma once
// A recorded list of drawing commands for effect passes, run later by the render service
// (RenderService::ExecuteCommandBuffer): choose the targets, bind a texture for every material
// that leaves that slot unset, draw a mesh with a material. Recording needs no graphics card, so
// headless code and tests build buffers alike.
//
// Meshes drawn by a buffer go straight to clip space through `matrix` (no camera): a quad with
// corners at x, y = +-1 covers the target. They draw without depth test, depth writes or face
// culling, as full-screen passes do.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Matrix4x4.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;

class CommandBuffer {
 public:
  enum class Kind { SetRenderTarget, SetGlobalTexture, DrawMesh };

  struct Command {
    Kind kind = Kind::DrawMesh;
    /// SetRenderTarget: the colour targets (several for multiple targets) and the depth target
    /// (none: the first colour target's own depth).
    std::vector<std::shared_ptr<RenderTexture>> colours;
    std::shared_ptr<RenderTexture> depth;
    /// SetGlobalTexture: the slot name and the texture (a picture or a render target).
    std::string name;
    std::shared_ptr<Texture> texture;
    /// DrawMesh.
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 matrix;
    std::shared_ptr<Material> material;
    int pass = 0;
  };

  CommandBuffer() = default;
  explicit CommandBuffer(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  void SetRenderTarget(std::shared_ptr<RenderTexture> colour);
  void SetRenderTarget(std::vector<std::shared_ptr<RenderTexture>> colours, std::shared_ptr<RenderTexture> depth);
  void SetGlobalTexture(std::string name, std::shared_ptr<Texture> texture);
  void DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix, std::shared_ptr<Material> material,
                int pass = 0);
  /// Forgets every command.
  void Clear() { commands_.clear(); }

  const std::vector<Command>& commands() const { return commands_; }

 private:
  std::string name_;
  std::vector<Command> commands_;
};

}  // namespace engine
