#include "platform/render/RenderService.h"

// ---------------------------------------------------------------------------
// The render service: its surface for the host and the frame (cameras in order, then the picture
// presented into the back buffer). The passes live beside it in detail/: CameraPass.cpp (one
// camera: clear, sky, renderers, image effects), ShadowPass.cpp (the sun's shadow map),
// MaterialBinding.cpp (one draw: material values, shader default <- material <- property block)
// and ReadBack.cpp (reading pixels back, screenshots); detail/RenderServiceImpl.h holds the state.
// GL state every pass sets for itself: depth test LEQUAL, back faces culled,
// front faces clockwise (the engine's winding) unless the camera inverts it.
// ---------------------------------------------------------------------------

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/detail/GlMeshCache.h"
#include "platform/render/detail/GlProgram.h"
#include "platform/render/detail/GlShaderSources.h"
#include "platform/render/detail/GlSurface.h"
#include "platform/render/detail/GlTextureCache.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"

#include "platform/render/detail/RenderServiceImpl.h"

namespace engine {

Color32 PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color32(0, 0, 0, 255);
  return pixels[static_cast<size_t>(y * width + x)];
}

// ---- 2. the frame ----

RenderService::RenderService(Window& window) : impl_(std::make_unique<Impl>(window)) {}
RenderService::~RenderService() = default;

void RenderService::OnRender(World& world) { impl_->Frame(world); }

void RenderService::RenderCamera(Camera& camera) {
  impl_->world = &camera.world();
  // The camera's world draws into this window, so its surface is the window's, as in a frame.
  Screen::Of(camera.world()).SetSize(impl_->window.width(), impl_->window.height());
  if (!camera.targetTexture) impl_->window.PresentQueued();  // the queued frame is shown first
  impl_->DrawCamera(camera);
}

void RenderService::ExecuteCommandBuffer(const CommandBuffer& buffer) { impl_->Execute(buffer); }

DynamicResolution& RenderService::dynamicResolution() { return impl_->resolution; }
const DynamicResolution& RenderService::dynamicResolution() const { return impl_->resolution; }
float RenderService::renderScale() const { return impl_->frameScale; }
int RenderService::renderWidth() const { return impl_->screen.width(); }
int RenderService::renderHeight() const { return impl_->screen.height(); }

int RenderService::drawCalls() const { return impl_->drawCalls; }
long long RenderService::trianglesDrawn() const { return impl_->trianglesDrawn; }
long long RenderService::shadowTrianglesDrawn() const { return impl_->shadowTrianglesDrawn; }

int RenderService::antiAliasingSamples() const { return impl_->screen.samples(); }

unsigned RenderService::UiTextureName(const TextureRef& texture) {
  if (texture.texture) return impl_->textures.Get(texture.texture, DefaultTexture::White);
  if (texture.path.empty()) return 0;
  auto found = impl_->uiPictures.find(texture.path);
  if (found == impl_->uiPictures.end()) {
    std::string path = texture.path;
    if (std::filesystem::path(path).extension().empty()) {
      for (const char* extension : {".png", ".jpg"}) {
        if (std::filesystem::exists(Resources::PathOf(path + extension))) {
          path += extension;
          break;
        }
      }
    }
    // Texture2D::Load logs a missing picture; the empty entry keeps it from being logged every frame.
    found = impl_->uiPictures.emplace(texture.path, Texture2D::Load(path)).first;
  }
  if (!found->second) return 0;
  return impl_->textures.Get(found->second, DefaultTexture::White);
}

void RenderService::Finish() const { glFinish(); }

void RenderService::Impl::Frame(World& frameWorld) {
  world = &frameWorld;
  drawCalls = 0;
  trianglesDrawn = 0;
  shadowTrianglesDrawn = 0;
  if (const int vSync = QualitySettings::vSyncCount(); vSync != appliedVSync) {
    // Applied once per change: a driver that refuses (logged by the window) is not asked every frame.
    const bool wanted = window.vsyncAllowed() && vSync > 0;
    if (window.vsync() != wanted) window.SetVsync(wanted);
    appliedVSync = vSync;
  }
  // The drawn world's surface follows the window (resizes, fullscreen toggles).
  Screen& surface = Screen::Of(frameWorld);
  surface.SetSize(window.width(), window.height());
  surface.SetFullScreenFlag(window.fullscreen());
  resolution.SetRange(QualitySettings::minRenderScale(), DynamicResolution::kLargestScale);
  resolution.SetEnabled(QualitySettings::dynamicResolution());
  frameScale = resolution.scale();
  const int pictureWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(surface.width()) * frameScale)));
  const int pictureHeight =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(surface.height()) * frameScale)));
  const std::vector<Camera*> cameras = Camera::allCameras(frameWorld);
  // Without anti-aliasing, image effects or a render scale the screen cameras draw straight into
  // the window, which saves a full-screen copy a frame.
  const int samples = detail::GlSurface::SupportedSamples(QualitySettings::antiAliasing());
  bool needsOwnPicture = samples > 0 || pictureWidth != surface.width() || pictureHeight != surface.height();
  for (Camera* camera : cameras) {
    if (camera->targetTexture) continue;
    for (ImageEffect* effect : camera->gameObject().GetComponents<ImageEffect>()) {
      needsOwnPicture = needsOwnPicture || (effect->enabled() && effect->material);
    }
  }
  if (needsOwnPicture) {
    screen.Ensure(pictureWidth, pictureHeight, samples);
  } else {
    screen.UseDefaultFramebuffer(surface.width(), surface.height());
  }

  bool screenDrawn = false;
  for (Camera* camera : cameras) {
    if (camera->targetTexture) DrawCamera(*camera);
  }
  for (Camera* camera : cameras) {
    if (!camera->targetTexture) {
      DrawCamera(*camera);
      screenDrawn = true;
    }
  }
  if (!screenDrawn) {
    if (!warnedNoCamera) {
      Log::Warning("No camera draws to the screen.");
      warnedNoCamera = true;
    }
    if (screen.isDefaultFramebuffer()) window.PresentQueued();  // the queued frame is shown first
    screen.BindForDrawing();
    glViewport(0, 0, screen.width(), screen.height());
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  Present();
  meshes.Collect();
  textures.Collect();
}

Rect RenderService::Impl::ScreenViewport(const Rect& windowPixels, const Screen& surface) const {
  // Before the first frame (a camera drawn on its own) the screen picture is the window's.
  if (screen.width() <= 0 || screen.height() <= 0 ||
      (screen.width() == surface.width() && screen.height() == surface.height())) {
    return windowPixels;
  }
  // Edges rounded one by one, so cameras side by side keep sharing their edge.
  const float sx = static_cast<float>(screen.width()) / static_cast<float>(std::max(1, surface.width()));
  const float sy = static_cast<float>(screen.height()) / static_cast<float>(std::max(1, surface.height()));
  const float left = std::round(windowPixels.x * sx);
  const float bottom = std::round(windowPixels.y * sy);
  const float right = std::round(windowPixels.XMax() * sx);
  const float top = std::round(windowPixels.YMax() * sy);
  return {left, bottom, right - left, top - bottom};
}

void RenderService::Impl::Present() {
  window.PresentQueued();  // the last frame, if still queued, is shown before this one goes in
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, window.width(), window.height());
  glDisable(GL_SCISSOR_TEST);
  if (screen.isDefaultFramebuffer()) {
    return;
  }
  const bool fullSize = screen.width() == window.width() && screen.height() == window.height();
  if (fullSize && screen.samples() > 0 && !directResolveRefused) {
    // Resolve the samples straight into the window: one full-screen pass instead of two.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.drawFbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screen.width(), screen.height(), 0, 0, screen.width(), screen.height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() == GL_NO_ERROR) return;
    // Some drivers refuse to resolve into a window of another pixel format: copy through the texture.
    directResolveRefused = true;
  }
  // Resolved, then drawn over the window through the texture's bilinear filter: a smaller
  // picture is stretched to the window's size.
  screen.Resolve();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  copyProgram->Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, screen.colorTexture());
  glUniform1i(copyProgram->Uniform("_MainTex"), 0);
  FullScreenTriangle();
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace engine
