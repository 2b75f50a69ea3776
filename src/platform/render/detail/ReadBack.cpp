#include "platform/render/detail/RenderServiceImpl.h"

// Pixels back from the graphics card: the screen picture, render textures, depth tests of a point,
// screenshots.

#include <epoxy/gl.h>
#include <stb_image_write.h>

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

namespace engine {

namespace {
bool ReadFramebuffer(unsigned fbo, int width, int height, PixelImage& image) {
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32());
  std::vector<unsigned char> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  if (fbo == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  if (glGetError() != GL_NO_ERROR) {
    Log::Error("The picture could not be read back from the graphics card.");
    return false;
  }
  // GL rows start at the bottom.
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = &raw[static_cast<size_t>((height - 1 - y) * width * 4)];
    for (int x = 0; x < width; ++x) {
      image.pixels[static_cast<size_t>(y * width + x)] = Color32(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], 255);
    }
  }
  return true;
}
}  // namespace

bool RenderService::ReadScreen(PixelImage& image) const {
  while (glGetError() != GL_NO_ERROR) {
  }
  if (impl_->window.msaaSamples() > 0) {
    // A multisampled back buffer cannot be read directly: its samples are resolved into a plain
    // picture of the window's size first (the UI included).
    const int width = impl_->window.width();
    const int height = impl_->window.height();
    impl_->readBack.Ensure(width, height, 0, false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, impl_->readBack.resolvedFbo());
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() == GL_NO_ERROR) return ReadFramebuffer(impl_->readBack.resolvedFbo(), width, height, image);
    // A driver that refuses: the renderer's own picture, without the UI.
    impl_->screen.Resolve();
    return ReadFramebuffer(impl_->screen.resolvedFbo(), impl_->screen.width(), impl_->screen.height(), image);
  }
  return ReadFramebuffer(0, impl_->window.width(), impl_->window.height(), image);
}

bool RenderService::ReadTexture(const std::shared_ptr<RenderTexture>& texture, PixelImage& image) {
  if (!texture) return false;
  while (glGetError() != GL_NO_ERROR) {
  }
  detail::GlSurface& surface = impl_->textures.SurfaceOf(texture);
  return ReadFramebuffer(surface.resolvedFbo(), surface.width(), surface.height(), image);
}

bool RenderService::SeesPoint(const Camera& camera, const Vector3& point) const {
  if (camera.targetTexture) return true;
  const Matrix4x4 view = camera.worldToCameraMatrix();
  const float ahead = view.MultiplyPoint3x4(point).z;  // camera space looks down +z
  if (ahead <= camera.nearClipPlane || ahead >= camera.farClipPlane) return false;
  const Vector3 screenPoint = camera.WorldToScreenPoint(point);
  const Rect pixels = camera.pixelRect();
  if (!pixels.Contains(Vector2{screenPoint.x, screenPoint.y})) return false;
  float depth = 1.0f;
  // The depth buffer is the screen picture's, at the render scale.
  const auto pictureWidth = static_cast<float>(impl_->screen.width());
  const auto pictureHeight = static_cast<float>(impl_->screen.height());
  const bool scaled = pictureWidth > 0 && pictureHeight > 0;  // not before the first frame
  const float sx = scaled ? pictureWidth / static_cast<float>(std::max(1, Screen::Of(camera.world()).width())) : 1.0f;
  const float sy = scaled ? pictureHeight / static_cast<float>(std::max(1, Screen::Of(camera.world()).height())) : 1.0f;
  if (impl_->window.msaaSamples() > 0 ||
      !impl_->screen.ReadDepth(static_cast<int>(screenPoint.x * sx), static_cast<int>(screenPoint.y * sy), depth)) {
    return true;
  }
  if (depth >= 1.0f) return true;  // nothing drawn there
  // The drawn surface's distance along the view, back through the projection.
  const Vector3 ndc{(screenPoint.x - pixels.x) / pixels.width * 2.0f - 1.0f,
                    (screenPoint.y - pixels.y) / pixels.height * 2.0f - 1.0f, depth * 2.0f - 1.0f};
  const float surface = camera.projectionMatrix().Inverse().MultiplyPoint(ndc).z;
  // A little slack (m): depth values are stepped, and a point sitting on a surface counts as seen.
  const float slack = 0.25f + 0.01f * ahead;
  return surface >= ahead - slack;
}

bool RenderService::SaveScreenshot(const std::filesystem::path& file) const {
  PixelImage image;
  if (!ReadScreen(image)) return false;
  const int ok = stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.pixels.data(),
                                image.width * 4);
  if (!ok) {
    Log::Error("The screenshot could not be written to \"" + file.string() + "\".");
    return false;
  }
  Log::Message("Screenshot written to \"" + file.string() + "\" (" + std::to_string(image.width) + "x" +
               std::to_string(image.height) + ").");
  return true;
}


}  // namespace engine
