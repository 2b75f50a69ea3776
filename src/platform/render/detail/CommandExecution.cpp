/*
 * Runs a recorded command buffer against the GL context, in the order of its commands. Execute
 * keeps three things from one command to the next: the global textures set so far, the surfaces
 * now bound, and whether a usable target exists. A draw needs a target set earlier in the same
 * buffer, and it sees only the globals set before it. One colour target goes through its own
 * surface; other combinations go through MultipleTargets, whose framebuffer lasts for this one
 * run.
 */
#include "platform/render/detail/RenderServiceImpl.h"

// Command buffers: targets, global textures and clip-space mesh draws for effect passes.

#include <epoxy/gl.h>

#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/detail/GlMeshCache.h"
#include "platform/render/detail/GlProgram.h"
#include "platform/render/detail/GlSurface.h"
#include "platform/render/detail/GlTextureCache.h"

namespace engine {

namespace {

/// A framebuffer over several render textures' colour pictures and one depth buffer, for one run.
class MultipleTargets {
 public:
  MultipleTargets() = default;
  MultipleTargets(const MultipleTargets&) = delete;
  MultipleTargets& operator=(const MultipleTargets&) = delete;
  // Runs when Execute returns, after framebuffer 0 is bound again, so the context must still be
  // current then.
  ~MultipleTargets() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
  }
  /// Binds the framebuffer with these attachments; false when the driver refuses them.
  bool Bind(const std::vector<detail::GlSurface*>& colours, const detail::GlSurface* depth) {
    // Created on first use, so a run with only single targets makes no extra framebuffer.
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    std::vector<GLenum> buffers;
    for (size_t i = 0; i < colours.size(); ++i) {
      const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
      glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, colours[i]->colorTexture(), 0);
      buffers.push_back(attachment);
    }
    // The framebuffer is reused, so slots left from a larger set must be emptied: going from three
    // colours to two detaches slot 2, which would otherwise still belong to the framebuffer.
    for (size_t i = colours.size(); i < attached_; ++i) {
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i), GL_TEXTURE_2D, 0, 0);
    }
    attached_ = colours.size();
    // Renderbuffer 0 detaches the depth buffer an earlier set may have left.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth ? depth->depthBuffer() : 0);
    // Without this list a new framebuffer writes to colour attachment 0 only.
    glDrawBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

 private:
  unsigned fbo_ = 0;
  size_t attached_ = 0;
};

}  // namespace

void RenderService::Impl::Execute(const CommandBuffer& buffer) {
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> globals;
  MultipleTargets multiple;
  std::vector<detail::GlSurface*> bound;
  bool haveTarget = false;
  for (const CommandBuffer::Command& command : buffer.commands()) {
    switch (command.kind) {
      case CommandBuffer::Kind::SetGlobalTexture:
        globals[command.name] = command.texture;
        break;
      case CommandBuffer::Kind::SetRenderTarget: {
        // Surfaces being left are resolved before others are bound; the last set gets the same
        // after the loop.
        for (detail::GlSurface* surface : bound) surface->Resolve();
        bound.clear();
        // Stays false on both failure paths below, so later draws are skipped until a valid target
        // is set, rather than landing in the previous one.
        haveTarget = false;
        for (const std::shared_ptr<RenderTexture>& colour : command.colours) {
          if (colour) bound.push_back(&textures.SurfaceOf(colour));
        }
        if (bound.empty()) {
          Log::Warning("Command buffer \"" + buffer.name() + "\": a render target without a colour texture; its draws are skipped.");
          break;
        }
        // One colour with no depth, or with itself as depth, takes the simple path; colour A with
        // depth B needs the shared framebuffer.
        const bool single = bound.size() == 1 && (!command.depth || command.depth == command.colours.front());
        if (single) {
          bound.front()->BindForDrawing();
        } else {
          // Several targets are drawn without multisampling: straight into their pictures.
          const detail::GlSurface* depth = command.depth ? &textures.SurfaceOf(command.depth) : nullptr;
          if (!multiple.Bind(bound, depth)) {
            Log::Warning("Command buffer \"" + buffer.name() + "\": the driver refuses these render targets together; their draws are skipped.");
            bound.clear();
            break;
          }
        }
        // The viewport covers the whole first surface, and nothing is cleared here: draws add to
        // what the target already holds.
        glViewport(0, 0, bound.front()->width(), bound.front()->height());
        glDisable(GL_SCISSOR_TEST);
        haveTarget = true;
        break;
      }
      case CommandBuffer::Kind::DrawMesh: {
        if (!haveTarget || !command.mesh || !command.material) {
          Log::Warning("Command buffer \"" + buffer.name() + "\": a draw without a target, mesh or material is skipped.");
          break;
        }
        const Material& material = *command.material;
        // Global textures fill the slots the material leaves unset.
        MaterialPropertyBlock block;
        for (const auto& [name, texture] : globals) {
          // The material's own texture wins over a global, and names its shader does not read are
          // passed over.
          if (material.HasProperty(name) && !material.GetTexture(name)) block.SetTexture(name, texture);
        }
        detail::ShaderVariant variant;
        // A texture that comes only from the globals must select the textured variant too.
        variant.textured = SetsTexture(material.values()) || !block.isEmpty();
        detail::GlProgram* program = ProgramFor(material.shader(), variant);
        const detail::GlMesh* mesh = meshes.Get(command.mesh);
        if (!program || !mesh) break;
        program->Use();
        program->cameraStamp = 0;  // the camera uniforms below are not a camera's
        SetMatrix(program->Uniform("_ObjectToWorld"), command.matrix);
        // With an identity view-projection the command's matrix must bring vertices straight to
        // clip space, where x and y from -1 to 1 span the target.
        SetMatrix(program->Uniform("_ViewProj"), Matrix4x4::Identity());
        SetMaterialUniforms(*program, material, block.isEmpty() ? nullptr : &block);
        // Without a depth test the draws cover each other in command order, and the depth buffer
        // keeps its contents.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        const bool blend = material.shader().blend() != BlendMode::Opaque;
        if (blend) {
          glEnable(GL_BLEND);
          // A source alpha of 0.25 gives a quarter of the new colour plus three quarters of the
          // old.
          glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
          glDisable(GL_BLEND);
        }
        glBindVertexArray(mesh->vao);
        glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
        break;
      }
    }
  }
  for (detail::GlSurface* surface : bound) surface->Resolve();
  // Depth writes must be on again before anyone clears depth, because glClear obeys the depth
  // mask.
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
