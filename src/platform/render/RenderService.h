#pragma once
// Draws the world's cameras into the game window. The host adds it to the World
// only when a window (and so a GL context) exists; headless runs have none and
// every render component stays plain data.
//
// In the frame (World::Tick) OnRender draws, in order: cameras with a target
// texture, then the screen cameras (by depth), each with its sky, shadows,
// opaque then transparent renderers and image effects; then it copies the
// picture into the window's back buffer and leaves the default framebuffer
// bound with a full-window viewport for the UI passes that follow.
//
// The screen cameras draw at the render scale (dynamicResolution()): below 1 into a picture of
// the renderer's own that many times the window's width and height, stretched (bilinear) over the
// window when presented; the UI passes then draw at full size over it, so text stays sharp. At
// scale 1 nothing changes: the same pixels as without a scale. Everything outside the renderer
// (Screen, Camera::pixelRect, the UI) keeps counting in window pixels.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/math/Color32.h"
#include "platform/math/Vector3.h"
#include "platform/render/DynamicResolution.h"
#include "platform/scene/WorldService.h"
#include "platform/ui/TextureRef.h"

namespace engine {

class Camera;
class CommandBuffer;
class RenderTexture;
class Window;

/// A picture read back from the graphics card: rows from the top.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;
  /// Pixel at x from the left, y from the top (black outside).
  Color32 At(int x, int y) const;
};

class RenderService final : public WorldService {
 public:
  /// The window must stay open while the service lives; its GL context must be current.
  explicit RenderService(Window& window);
  ~RenderService() override;

  void OnRender(World& world) override;

  /// Draws one camera now, into its target texture or into the screen picture; the camera's
  /// world's screen takes the window's size, as in a frame.
  void RenderCamera(Camera& camera);
  /// Runs a recorded command buffer now (effect passes into render textures). A draw before any
  /// target is set, or with a mesh or material missing, is skipped with a logged warning.
  void ExecuteCommandBuffer(const CommandBuffer& buffer);

  /// What the window's back buffer holds now (this frame's picture once OnRender ran, with
  /// the UI once the UI passes ran); false (logged) when it cannot be read.
  bool ReadScreen(PixelImage& image) const;
  /// The contents of a render texture after the cameras drew into it.
  bool ReadTexture(const std::shared_ptr<RenderTexture>& texture, PixelImage& image);
  /// Writes ReadScreen() as a PNG file; false (logged) on failure.
  bool SaveScreenshot(const std::filesystem::path& file) const;

  /// Whether a world point is in plain view of a camera drawing to the screen, after this frame's
  /// drawing: in front of it, inside its rectangle and not behind anything it drew (read from the
  /// depth buffer). True when that cannot be told (a camera drawing into a texture, no depth).
  bool SeesPoint(const Camera& camera, const Vector3& point) const;

  /// Waits until the graphics card finished every command sent (benchmarks time whole frames with it).
  void Finish() const;

  /// Picks the render scale. The renderer sets its range and switch from QualitySettings
  /// (minRenderScale..1, dynamicResolution()) every frame and reads its scale; it never measures
  /// time itself: whoever runs frames on the real clock hands their durations in (AddFrameTime),
  /// and a fixed scale (SetFixedScale, `vorn --render-scale`) holds whatever they say.
  DynamicResolution& dynamicResolution();
  const DynamicResolution& dynamicResolution() const;
  /// The render scale the last OnRender drew the screen cameras at (1: full size).
  float renderScale() const;
  /// Size in pixels of the picture the screen cameras drew into last frame (the window's at scale 1).
  int renderWidth() const;
  int renderHeight() const;

  /// Draw calls of the last OnRender (shadows, sky and effects included).
  int drawCalls() const;
  /// Triangles the cameras of the last OnRender drew (the shadow map's apart).
  long long trianglesDrawn() const;
  /// Triangles drawn into the sun's shadow map in the last OnRender.
  long long shadowTrianglesDrawn() const;
  /// Samples a pixel of the last frame's screen picture had (0: no anti-aliasing): the largest
  /// count the driver offers that is not above QualitySettings::antiAliasing().
  int antiAliasingSamples() const;

  /// GPU texture name a UI back end draws a picture with: the reference's texture, else the picture
  /// at its resource path (".png", then ".jpg" tried when it has no extension), loaded and uploaded
  /// on first use. 0 when there is no such picture (logged once per path).
  unsigned UiTextureName(const TextureRef& texture);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
