/*
 * Records a texture's size and raises its revision, even when nothing changed.
 */
#include "platform/render/Texture.h"

namespace engine {

void Texture::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
  Touch();
}

}  // namespace engine
