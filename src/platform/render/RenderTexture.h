#pragma once
// A texture cameras draw into (Camera::targetTexture), sampled by materials
// like any other texture (a mirror's "_ReflectionTex"). The colour and depth
// buffers live on the graphics card; headless runs keep only the settings.

#include "platform/render/Texture.h"

namespace engine {

class RenderTexture final : public Texture {
 public:
  /// width x height pixels (at least 1 x 1) with a depth buffer when depthBits > 0.
  RenderTexture(int width, int height, int depthBits = 24);

  int depth() const { return depthBits_; }
  /// Samples per pixel: 1 (none), 2, 4 or 8; other values log a warning and give 1.
  int antiAliasing() const { return antiAliasing_; }
  void SetAntiAliasing(int samples);
  /// Changes the size (the contents are lost).
  void Resize(int width, int height);

 private:
  int depthBits_;
  int antiAliasing_ = 1;
};

}  // namespace engine
