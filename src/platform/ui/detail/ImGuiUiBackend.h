#pragma once
// Platform-internal: the windowed UI back end. It paints the UI with Dear ImGui's draw lists and
// puts them on screen with its own draw of ImGui's lists (ImGuiDrawRenderer: plain panels read no
// texture), falling back to ImGui's OpenGL3 back end; ImGui's SDL2 back end keeps its display
// size and timing current. Clicks and typing reach the widgets through engine::Input (the same
// path scripted input takes), so ImGui's own widgets are not used.
//
// The window connects it after creating its GL context:
//   InstallImGuiUi(world, sdlWindow, glContext);       // once
//   backend->ProcessSdlEvent(&event);                  // for every SDL event, next to Input
// Pictures (Gui::DrawTexture, retained images) are drawn with the renderer's GPU textures
// (UseTexturesOf, which InstallImGuiUi calls when the world has a renderer).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/detail/UiBackend.h"

struct ImFont;

namespace engine {
namespace detail {
class ImGuiDrawRenderer;
}

class RenderService;
class World;

class ImGuiUiBackend final : public UiBackend {
 public:
  /// GL texture name for a picture (0 when it has none yet).
  using TextureResolver = std::function<unsigned int(const TextureRef&)>;

  /// Sets up ImGui on an SDL_Window* and its SDL_GLContext (OpenGL 3.3 core). nullptr, logged, on failure.
  static std::unique_ptr<ImGuiUiBackend> Create(void* sdlWindow, void* glContext);
  ~ImGuiUiBackend() override;

  /// Takes one SDL_Event (ImGui's view of the window).
  void ProcessSdlEvent(const void* sdlEvent);
  void SetTextureResolver(TextureResolver resolver) { resolveTexture_ = std::move(resolver); }
  /// Draws pictures with the renderer's GPU copies of them; it must outlive this back end's frames.
  void UseTexturesOf(RenderService& renderer);

  void BeginFrame(int screenWidth, int screenHeight) override;
  void EndFrame() override;
  void FillRect(const Rect& rect, const Color& color) override;
  void OutlineRect(const Rect& rect, const Color& color) override;
  void DrawText(Vector2 topLeft, std::string_view text, const UiTextLook& look) override;
  void DrawImage(const Rect& rect, const TextureRef& texture, const Rect& uv, const Color& tint) override;
  void PushClip(const Rect& rect) override;
  void PopClip() override;

 private:
  ImGuiUiBackend() = default;
  ImFont* FontFor(std::string_view path);

  struct LoadedFont {
    std::string bytes;  ///< the atlas reads the TrueType data from here
    ImFont* font = nullptr;
  };
  std::map<std::string, LoadedFont, std::less<>> fonts_;
  std::vector<std::string> pendingFonts_;  ///< added to the atlas before the next frame
  TextureResolver resolveTexture_;
  std::unique_ptr<detail::ImGuiDrawRenderer> drawRenderer_;  ///< null: ImGui's own OpenGL3 back end draws
  bool inFrame_ = false;
};

/// Creates the ImGui back end and makes it the world's UI back end; false (logged) on failure.
bool InstallImGuiUi(World& world, void* sdlWindow, void* glContext);

}  // namespace engine
