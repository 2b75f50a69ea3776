/*
 * Records drawing steps as a list of tagged commands, in call order, for later execution. Each
 * method fills the fields its kind uses and leaves the others at their defaults, so a reader must
 * look at kind first. Shared pointers keep the recorded resources alive until the commands are
 * dropped.
 */
#include "platform/render/CommandBuffer.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace engine {

void CommandBuffer::SetRenderTarget(std::shared_ptr<RenderTexture> colour) {
  Command command;
  command.kind = Kind::SetRenderTarget;
  // A null target is still recorded as one null entry, not as an empty list; depth stays unset.
  command.colours.push_back(std::move(colour));
  commands_.push_back(std::move(command));
}

void CommandBuffer::SetRenderTarget(std::vector<std::shared_ptr<RenderTexture>> colours,
                                    std::shared_ptr<RenderTexture> depth) {
  Command command;
  command.kind = Kind::SetRenderTarget;
  command.colours = std::move(colours);
  command.depth = std::move(depth);
  commands_.push_back(std::move(command));
}

void CommandBuffer::SetGlobalTexture(std::string name, std::shared_ptr<Texture> texture) {
  Command command;
  command.kind = Kind::SetGlobalTexture;
  command.name = std::move(name);
  command.texture = std::move(texture);
  commands_.push_back(std::move(command));
}

// The matrix is copied, but mesh and material are shared, so changes made to them after recording
// are seen when the buffer runs.
void CommandBuffer::DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                             std::shared_ptr<Material> material, int pass) {
  Command command;
  command.kind = Kind::DrawMesh;
  command.mesh = std::move(mesh);
  command.matrix = matrix;
  command.material = std::move(material);
  command.pass = pass;
  commands_.push_back(std::move(command));
}

}  // namespace engine
