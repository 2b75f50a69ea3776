/*
 * Draws the UI's ImDrawData with OpenGL into the framebuffer bound at the time, using one program
 * that samples a texture and one that outputs plain vertex colour. The constructor builds the
 * programs, then a vertex array that remembers the vertex layout and index buffer. Draw saves the
 * GL state, calls SetUpState, uploads each draw list in turn and issues its commands, then puts
 * the saved state back. Which program runs is decided per command, by comparing its texture id
 * with PlainTexture(). Construction, drawing and destruction all need a current GL context.
 */
#include "platform/ui/detail/ImGuiDrawRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstddef>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/render/detail/GlProgram.h"

namespace engine::detail {
namespace {

const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec2 Position;
layout(location = 1) in vec2 UV;
layout(location = 2) in vec4 Color;
uniform mat4 ProjMtx;
out vec2 Frag_UV;
out vec4 Frag_Color;
void main() {
  Frag_UV = UV;
  Frag_Color = Color;
  gl_Position = ProjMtx * vec4(Position.xy, 0, 1);
}
)";

const char* const kTexturedFragmentSource = R"(#version 330 core
in vec2 Frag_UV;
in vec4 Frag_Color;
uniform sampler2D Texture;
layout(location = 0) out vec4 Out_Color;
void main() { Out_Color = Frag_Color * texture(Texture, Frag_UV.st); }
)";

// Shares the vertex shader with the textured program, so Frag_UV is still declared, but nothing is
// sampled and no texture needs to be bound.
const char* const kPlainFragmentSource = R"(#version 330 core
in vec2 Frag_UV;
in vec4 Frag_Color;
layout(location = 0) out vec4 Out_Color;
void main() { Out_Color = Frag_Color; }
)";

char gPlainTextureTag = 0;  // its address is the plain texture id: no GL name can equal it

// The GL state the UI pass changes, put back afterwards so the renderer's next frame sees its own.
struct SavedState {
  GLint program = 0;
  // The 2D binding of texture unit 0, which need not be the unit held in activeTexture.
  GLint texture = 0;
  GLint activeTexture = 0;
  GLint arrayBuffer = 0;
  GLint vertexArray = 0;
  GLint viewport[4] = {};
  GLint scissorBox[4] = {};
  GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
  GLint blendEquationRgb = 0, blendEquationAlpha = 0;
  GLboolean blend = GL_FALSE, cullFace = GL_FALSE, depthTest = GL_FALSE, stencilTest = GL_FALSE,
            scissorTest = GL_FALSE;

  // Must run before SetUpState, which overwrites these values. The index buffer binding has no
  // field because it belongs to the vertex array object and comes back with it.
  void Save() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    // Texture bindings are kept per unit, so unit 0 is selected before its binding is read. The
    // caller's active unit has to be read before this switch.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquationRgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEquationAlpha);
    blend = glIsEnabled(GL_BLEND);
    cullFace = glIsEnabled(GL_CULL_FACE);
    depthTest = glIsEnabled(GL_DEPTH_TEST);
    stencilTest = glIsEnabled(GL_STENCIL_TEST);
    scissorTest = glIsEnabled(GL_SCISSOR_TEST);
  }

  static void Set(GLenum capability, GLboolean on) {
    if (on) {
      glEnable(capability);
    } else {
      glDisable(capability);
    }
  }

  void Restore() const {
    glUseProgram(static_cast<GLuint>(program));
    // Unit 0 is still active here, so the binding returns to the unit it was read from; switching
    // the active unit first would put it on the wrong one.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glActiveTexture(static_cast<GLenum>(activeTexture));
    glBindVertexArray(static_cast<GLuint>(vertexArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    glBlendEquationSeparate(static_cast<GLenum>(blendEquationRgb), static_cast<GLenum>(blendEquationAlpha));
    glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                        static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
    Set(GL_BLEND, blend);
    Set(GL_CULL_FACE, cullFace);
    Set(GL_DEPTH_TEST, depthTest);
    Set(GL_STENCIL_TEST, stencilTest);
    Set(GL_SCISSOR_TEST, scissorTest);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
  }
};

}  // namespace

// Draw compares this address and never dereferences it. The tag is one file-level object, so the
// id is the same for every renderer.
void* ImGuiDrawRenderer::PlainTexture() { return &gPlainTextureTag; }

ImGuiDrawRenderer::ImGuiDrawRenderer()
    : textured_(std::make_unique<GlProgram>("UI textured", kVertexSource, kTexturedFragmentSource)),
      plain_(std::make_unique<GlProgram>("UI plain", kVertexSource, kPlainFragmentSource)) {
  if (!valid()) return;  // the program's failure is logged
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  // The caller's bindings are noted before setup replaces them, so building the renderer leaves
  // them as they were.
  GLint vertexArray = 0;
  GLint arrayBuffer = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Binding the index buffer while vertexArray_ is bound stores it in that array, so SetUpState
  // need not bind it again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  // Each attribute pointer captures the buffer bound to GL_ARRAY_BUFFER at this moment, so
  // vertexBuffer_ must already be bound. Locations 0, 1 and 2 match the vertex shader's layout.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
  // Colour is four bytes, normalized so that 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
  // The vertex array is switched away as a whole, which keeps its index buffer attached.
  glBindVertexArray(static_cast<GLuint>(vertexArray));
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
}

ImGuiDrawRenderer::~ImGuiDrawRenderer() {
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

// Both programs must have built, since one draw list may mix plain and textured commands.
bool ImGuiDrawRenderer::valid() const { return textured_->valid() && plain_->valid(); }

// Run at the start of Draw and again whenever a command asks for a state reset. It ends with
// textured_ in use, which callers must match by setting plainBound to false.
void ImGuiDrawRenderer::SetUpState(const ImDrawData& data, int framebufferWidth, int framebufferHeight) {
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Colour uses ordinary alpha blending, while alpha accumulates coverage: 0.5 drawn over 0.5
  // gives 0.5 + 0.5 * 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, framebufferWidth, framebufferHeight);
  // Screen pixels (origin top left) to clip space.
  const float left = data.DisplayPos.x;
  const float right = data.DisplayPos.x + data.DisplaySize.x;
  const float top = data.DisplayPos.y;
  const float bottom = data.DisplayPos.y + data.DisplaySize.y;
  // Column-major, so each inner row is a matrix column and the last holds the translation. With
  // DisplayPos (0, 0) and size 800 x 600, x = 800 maps to 2 - 1 = 1, y = 0 to 1 and y = 600 to -2
  // + 1 = -1, which turns the downward y axis into GL's upward one.
  const float projection[4][4] = {
      {2.0f / (right - left), 0.0f, 0.0f, 0.0f},
      {0.0f, 2.0f / (top - bottom), 0.0f, 0.0f},
      {0.0f, 0.0f, -1.0f, 0.0f},
      {(right + left) / (left - right), (top + bottom) / (bottom - top), 0.0f, 1.0f},
  };
  // Uniforms belong to a program, so both need the matrix before Draw can switch between them.
  for (GlProgram* program : {textured_.get(), plain_.get()}) {
    program->Use();
    glUniformMatrix4fv(program->Uniform("ProjMtx"), 1, GL_FALSE, &projection[0][0]);
  }
  textured_->Use();
  glUniform1i(textured_->Uniform("Texture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
}

void ImGuiDrawRenderer::Draw(const ImDrawData& data) {
  const int framebufferWidth = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
  const int framebufferHeight = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
  // Returning before Save means an empty frame or a zero-sized framebuffer touches no GL state.
  if (!valid() || framebufferWidth <= 0 || framebufferHeight <= 0 || data.TotalVtxCount == 0) return;

  SavedState saved;
  saved.Save();
  SetUpState(data, framebufferWidth, framebufferHeight);
  const ImVec2 clipOffset = data.DisplayPos;
  const ImVec2 clipScale = data.FramebufferScale;
  const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  bool plainBound = false;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    // Replaces the previous list's vertices. The attribute pointers refer to the buffer object, so
    // they stay valid when its storage is reallocated.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                 list.VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                 list.IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& command : list.CmdBuffer) {
      if (command.UserCallback) {
        if (command.UserCallback == ImDrawCallback_ResetRenderState) {
          SetUpState(data, framebufferWidth, framebufferHeight);
          // SetUpState has just put textured_ back in use, so the flag must follow or the next
          // plain command could skip its program switch.
          plainBound = false;
        } else {
          command.UserCallback(&list, &command);
        }
        continue;
      }
      // Clip rectangles are in display coordinates; removing the display origin and scaling gives
      // framebuffer pixels.
      const float minX = (command.ClipRect.x - clipOffset.x) * clipScale.x;
      const float minY = (command.ClipRect.y - clipOffset.y) * clipScale.y;
      const float maxX = (command.ClipRect.z - clipOffset.x) * clipScale.x;
      const float maxY = (command.ClipRect.w - clipOffset.y) * clipScale.y;
      if (maxX <= minX || maxY <= minY || command.ElemCount == 0) continue;
      // GL measures scissor boxes from the bottom left, so the box starts at the flipped bottom
      // edge: in a framebuffer 600 high, a clip from y = 100 to 150 starts at 600 - 150 = 450 with
      // height 50.
      glScissor(static_cast<GLint>(minX), static_cast<GLint>(static_cast<float>(framebufferHeight) - maxY),
                static_cast<GLsizei>(maxX - minX), static_cast<GLsizei>(maxY - minY));
      const bool plain = command.GetTexID() == PlainTexture();
      // The program changes just when the kind of command does, so runs of the same kind share one
      // binding.
      if (plain != plainBound) {
        (plain ? plain_ : textured_)->Use();
        plainBound = plain;
      }
      if (!plain) {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(command.GetTexID())));
      }
      // IdxOffset counts indices and becomes a byte offset: 300 two-byte indices give 600.
      // VtxOffset is added to each index, so index 5 with offset 70000 reads vertex 70005, beyond
      // what a 16-bit index could reach alone.
      glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount), indexType,
                               reinterpret_cast<const void*>(static_cast<std::uintptr_t>(command.IdxOffset) * sizeof(ImDrawIdx)),
                               static_cast<GLint>(command.VtxOffset));
    }
  }
  saved.Restore();
}

}  // namespace engine::detail
