/*
 * Turns the UI's paint calls into Dear ImGui draw commands and submits them once per frame.
 * BeginFrame adds any newly requested fonts and opens the ImGui frame, the paint methods append to
 * ImGui's background draw list, and EndFrame renders that list. Paint calls therefore belong
 * between the two. Whether drawRenderer_ exists decides both how rectangles are tagged and who
 * draws the list, so the two choices must stay in step. Text reaches its font through fonts_, and
 * pictures reach their GL name through resolveTexture_.
 */
#include "platform/ui/detail/ImGuiUiBackend.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/render/RenderService.h"
#include "platform/scene/World.h"
#include "platform/ui/UiService.h"
#include "platform/ui/detail/ImGuiDrawRenderer.h"

namespace engine {
namespace {

constexpr float kAtlasPixelSize = 32.0f;  // fonts are rasterised once at this height and scaled

// Packs to 8 bits a channel, so an alpha below about 0.002 (0.5 / 255) becomes 0 and the rectangle
// methods skip it.
ImU32 ToImColor(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

}  // namespace

std::unique_ptr<ImGuiUiBackend> ImGuiUiBackend::Create(void* sdlWindow, void* glContext) {
  if (!sdlWindow || !glContext) {
    Log::Error("The ImGui UI needs a window and its OpenGL context; the UI is not drawn.");
    return nullptr;
  }
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // window layouts are the game's, not a file's
  if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(sdlWindow), glContext) ||
      !ImGui_ImplOpenGL3_Init("#version 330")) {
    Log::Error("Dear ImGui could not start on the window's OpenGL context; the UI is not drawn.");
    ImGui::DestroyContext();
    return nullptr;
  }
  // The first font in the atlas is the one ImGui falls back on, so DrawText has something to draw
  // with while a requested font is pending or could not be read.
  io.Fonts->AddFontDefault();
  std::unique_ptr<ImGuiUiBackend> backend(new ImGuiUiBackend());
  backend->drawRenderer_ = std::make_unique<detail::ImGuiDrawRenderer>();
  // Without the renderer the back end still works: the null pointer makes EndFrame use ImGui's own
  // drawing and stops the rectangle methods from pushing PlainTexture(), an id meant for
  // drawRenderer_.
  if (!backend->drawRenderer_->valid()) {
    Log::Warning("The UI's own draw programs could not be made; ImGui's OpenGL3 back end draws the UI.");
    backend->drawRenderer_.reset();
  }
  return backend;
}

// Tears down in the reverse order of Create. fonts_ is a member and so goes after this body, which
// keeps the font bytes alive until the atlas that points into them is gone.
ImGuiUiBackend::~ImGuiUiBackend() {
  drawRenderer_.reset();  // its GL objects go while the context is still there
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiUiBackend::ProcessSdlEvent(const void* sdlEvent) {
  ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(sdlEvent));
}

// Looks a font up by path and queues it on first request. The atlas cannot change in the middle of
// a frame, so loading is split: the file is read here and rasterised in the next BeginFrame.
ImFont* ImGuiUiBackend::FontFor(std::string_view path) {
  auto it = fonts_.find(path);
  if (it != fonts_.end()) {
    return it->second.font;  // null until the atlas is rebuilt before the next frame
  }
  // The entry is made before the read, so a missing file leaves one with a null font: later
  // requests return at the lookup above, with no second read or log line.
  LoadedFont& loaded = fonts_[std::string(path)];
  if (!Resources::ReadFile(path, loaded.bytes)) {
    Log::Error("Font \"" + std::string(path) + "\" was not found under the resources; the default font is used.");
    return nullptr;
  }
  pendingFonts_.emplace_back(path);
  return nullptr;
}

void ImGuiUiBackend::BeginFrame(int screenWidth, int screenHeight) {
  // This has to come before ImGui::NewFrame, which locks the atlas until the frame ends.
  if (!pendingFonts_.empty()) {
    ImGuiIO& io = ImGui::GetIO();
    for (const std::string& path : pendingFonts_) {
      LoadedFont& loaded = fonts_[path];
      ImFontConfig config;
      // The bytes belong to the LoadedFont; if the atlas owned them it would free memory held by a
      // std::string. Map entries do not move when others are added, so the pointer stays good.
      config.FontDataOwnedByAtlas = false;
      loaded.font = io.Fonts->AddFontFromMemoryTTF(loaded.bytes.data(), static_cast<int>(loaded.bytes.size()),
                                                   kAtlasPixelSize, &config);
    }
    pendingFonts_.clear();
    io.Fonts->Build();
    // The rebuilt atlas has a new layout, so the old texture would no longer match the glyph
    // coordinates.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // Must follow the SDL2 back end's NewFrame, which writes its own display size, and precede
  // ImGui::NewFrame, which reads it.
  ImGui::GetIO().DisplaySize = ImVec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  ImGui::NewFrame();
  inFrame_ = true;
}

void ImGuiUiBackend::EndFrame() {
  if (!inFrame_) {
    return;
  }
  // Render closes the frame and fills the draw data, which stays valid until the next NewFrame.
  ImGui::Render();
  if (drawRenderer_) {
    drawRenderer_->Draw(*ImGui::GetDrawData());
  } else {
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  }
  inFrame_ = false;
}

void ImGuiUiBackend::FillRect(const Rect& rect, const Color& color) {
  const ImU32 colour = ToImColor(color);
  if ((colour & IM_COL32_A_MASK) == 0) return;  // invisible: not even a command switch
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  // Plain colour, drawn without a texture; consecutive panels share one command.
  if (drawRenderer_) list->PushTextureID(detail::ImGuiDrawRenderer::PlainTexture());
  list->AddRectFilled(ImVec2(rect.x, rect.y), ImVec2(rect.XMax(), rect.YMax()), colour);
  if (drawRenderer_) list->PopTextureID();
}

void ImGuiUiBackend::OutlineRect(const Rect& rect, const Color& color) {
  const ImU32 colour = ToImColor(color);
  if ((colour & IM_COL32_A_MASK) == 0) return;
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  if (drawRenderer_) list->PushTextureID(detail::ImGuiDrawRenderer::PlainTexture());
  list->AddRect(ImVec2(rect.x, rect.y), ImVec2(rect.XMax(), rect.YMax()), colour);
  if (drawRenderer_) list->PopTextureID();
}

void ImGuiUiBackend::DrawText(Vector2 topLeft, std::string_view text, const UiTextLook& look) {
  ImFont* font = FontFor(look.fontPath);
  if (!font) {
    font = ImGui::GetFont();
  }
  ImGui::GetBackgroundDrawList()->AddText(font, look.pixelSize, ImVec2(topLeft.x, topLeft.y), ToImColor(look.color),
                                          text.data(), text.data() + text.size(), look.wrapWidth);
}

// Example: a uv running from 0 to 0.25 down from the top is passed to ImGui as v from 1 to 0.75,
// the top quarter of a picture stored bottom row first.
void ImGuiUiBackend::DrawImage(const Rect& rect, const TextureRef& texture, const Rect& uv, const Color& tint) {
  const unsigned int name = resolveTexture_ ? resolveTexture_(texture) : 0u;
  if (name == 0u) {
    // No picture by that name (logged by the renderer) or no renderer: show where it goes.
    OutlineRect(rect, tint);
    return;
  }
  // GPU textures keep their bottom row first (v = 0): the UI's v runs from the top.
  ImGui::GetBackgroundDrawList()->AddImage(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(name)),
                                           ImVec2(rect.x, rect.y), ImVec2(rect.XMax(), rect.YMax()),
                                           ImVec2(uv.x, 1.0f - uv.y), ImVec2(uv.XMax(), 1.0f - uv.YMax()),
                                           ToImColor(tint));
}

void ImGuiUiBackend::PushClip(const Rect& rect) {
  // The last argument intersects with the clip already in force, so a nested clip can narrow the
  // visible area but not widen it.
  ImGui::GetBackgroundDrawList()->PushClipRect(ImVec2(rect.x, rect.y), ImVec2(rect.XMax(), rect.YMax()), true);
}

void ImGuiUiBackend::PopClip() { ImGui::GetBackgroundDrawList()->PopClipRect(); }

void ImGuiUiBackend::UseTexturesOf(RenderService& renderer) {
  resolveTexture_ = [&renderer](const TextureRef& texture) { return renderer.UiTextureName(texture); };
}

bool InstallImGuiUi(World& world, void* sdlWindow, void* glContext) {
  std::unique_ptr<ImGuiUiBackend> backend = ImGuiUiBackend::Create(sdlWindow, glContext);
  if (!backend) {
    return false;
  }
  // With no renderer the resolver stays empty, and DrawImage outlines the picture's place instead.
  if (RenderService* renderer = world.GetService<RenderService>()) {
    backend->UseTexturesOf(*renderer);
  }
  UiService::Of(world).SetBackend(std::move(backend));
  return true;
}

}  // namespace engine
