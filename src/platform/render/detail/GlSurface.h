#pragma once
// Platform-internal: something cameras draw into. `drawFbo` is what drawing
// targets (multisampled when samples > 1); `colorTexture` holds the finished
// picture for sampling after Resolve() (the same framebuffer when not
// multisampled).

namespace engine::detail {

class GlSurface {
 public:
  GlSurface() = default;
  ~GlSurface();
  GlSurface(const GlSurface&) = delete;
  GlSurface& operator=(const GlSurface&) = delete;

  /// The sample count drawn with for a requested one: the driver's largest not above it (0: none).
  /// A request the driver cannot meet is logged once.
  static int SupportedSamples(int requested);
  /// (Re)builds the buffers when the size or sample count changed. samples 0 or 1: none; a count
  /// the driver lacks becomes SupportedSamples(samples).
  void Ensure(int width, int height, int samples, bool depth = true);
  /// Makes this surface the window's own framebuffer (no texture to sample, nothing to resolve).
  void UseDefaultFramebuffer(int width, int height);
  bool isDefaultFramebuffer() const { return default_; }
  /// Copies the multisampled picture into colorTexture (nothing to do otherwise).
  void Resolve();
  /// The depth value (0 near .. 1 far) at pixel (x, y) from the bottom left; false when the surface
  /// has no depth or the pixel is outside. Leaves the window's framebuffer bound.
  bool ReadDepth(int x, int y, float& depth);
  /// Binds drawFbo as the draw target.
  void BindForDrawing() const;

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }
  unsigned drawFbo() const { return default_ ? 0 : (msaaFbo_ ? msaaFbo_ : fbo_); }
  unsigned resolvedFbo() const { return fbo_; }
  unsigned colorTexture() const { return colorTexture_; }
  /// The depth renderbuffer of the resolved framebuffer (0 when none).
  unsigned depthBuffer() const { return depthBuffer_; }

 private:
  void Release();

  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  bool depth_ = true;
  bool default_ = false;
  unsigned fbo_ = 0;
  unsigned colorTexture_ = 0;
  unsigned depthBuffer_ = 0;
  unsigned msaaFbo_ = 0;
  unsigned msaaColor_ = 0;
  unsigned msaaDepth_ = 0;
};

}  // namespace engine::detail
