/*
 * Holds a render texture's settings and corrects unusable values before storing them: an unlisted
 * sample count becomes 1 with a warning.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(depthBits) {
  wrapMode = WrapMode::Clamp;
  Resize(width, height);
}

void RenderTexture::SetAntiAliasing(int samples) {
  if (samples != 1 && samples != 2 && samples != 4 && samples != 8) {
    Log::Warning("A render texture takes 1, 2, 4 or 8 samples, not " + std::to_string(samples) + ": using 1.");
    samples = 1;
  }
  antiAliasing_ = samples;
  Touch();
}

// Each side is raised to at least 1 by itself, so Resize(0, 256) gives 1 x 256.
void RenderTexture::Resize(int width, int height) { SetSize(std::max(1, width), std::max(1, height)); }

}  // namespace engine
