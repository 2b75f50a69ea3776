#pragma once
// Platform-internal: puts Dear ImGui's draw lists on the window with OpenGL 3.3. It draws what
// ImGui's own OpenGL3 back end would, in the same order and with the same blending, with one
// difference that matters on a software rasteriser: commands whose texture is kPlainTexture
// (the UI's filled and outlined rectangles) use a program that reads no texture, so a panel costs
// a blend per pixel and no filtered fetch of the font atlas's white pixel. The HUD's panels cover
// about a third of the window, so this is most of the UI's fill cost.
//
// Needs the window's GL context current; the font atlas texture stays ImGui's back end's.

#include <memory>

struct ImDrawData;

namespace engine::detail {

class GlProgram;

class ImGuiDrawRenderer {
 public:
  /// Texture id the UI gives draw commands that are plain colour.
  static void* PlainTexture();

  /// Compiles the two programs and makes the buffers; valid() is false (logged) on failure.
  ImGuiDrawRenderer();
  ~ImGuiDrawRenderer();
  ImGuiDrawRenderer(const ImGuiDrawRenderer&) = delete;
  ImGuiDrawRenderer& operator=(const ImGuiDrawRenderer&) = delete;

  bool valid() const;
  /// Draws one frame's lists over the bound framebuffer; the GL state it changes is put back.
  void Draw(const ImDrawData& data);

 private:
  void SetUpState(const ImDrawData& data, int framebufferWidth, int framebufferHeight);

  std::unique_ptr<GlProgram> textured_;
  std::unique_ptr<GlProgram> plain_;
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
};

}  // namespace engine::detail
