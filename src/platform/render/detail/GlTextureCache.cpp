/*
 * Maps engine textures to GL texture names, uploading pictures when their revision changes and
 * giving render textures a GlSurface to draw into. Get and SurfaceOf both go through EntryFor,
 * which ties an entry to a living texture by weak pointer. Collect drops the entries whose texture
 * is gone. Four one-pixel textures stand in where there is no usable texture.
 */
#include "platform/render/detail/GlTextureCache.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace engine::detail {
namespace {

// Nearest filtering is set because a single level without mipmaps is incomplete under GL's default
// minifying filter.
unsigned MakeSolid(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  GLuint id = 0;
  const unsigned char pixel[4] = {r, g, b, a};
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return id;
}

// Acts on the texture currently bound. Pass mipmaps as true only if the levels exist, or the
// texture samples as incomplete.
void ApplySampling(const Texture& texture, bool mipmaps) {
  const GLint wrap = texture.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  const bool point = texture.filterMode == FilterMode::Point;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  GLint min = point ? GL_NEAREST : GL_LINEAR;
  // Bilinear reads one mip level, trilinear blends two (twice the lookups: a large share of a
  // pixel's price on a software rasteriser).
  if (mipmaps) {
    min = point ? GL_NEAREST_MIPMAP_NEAREST
                : (texture.filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
}

void Upload(unsigned id, const Texture2D& texture) {
  // Pictures are stored from the top row; texture coordinate v = 0 is the bottom row.
  const int width = texture.width();
  const int height = texture.height();
  std::vector<Color32> flipped(texture.pixels().size());
  for (int y = 0; y < height; ++y) {
    // Reverses the row order: with height 4, output row 0 reads stored row 3 and output row 3
    // reads stored row 0.
    const auto* source = &texture.pixels()[static_cast<size_t>((height - 1 - y) * width)];
    std::copy(source, source + width, &flipped[static_cast<size_t>(y * width)]);
  }
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  const bool mipmaps = texture.filterMode != FilterMode::Point;
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  ApplySampling(texture, mipmaps);
}

}  // namespace

GlTextureCache::GlTextureCache() {
  defaults_[static_cast<int>(DefaultTexture::White)] = MakeSolid(255, 255, 255, 255);
  defaults_[static_cast<int>(DefaultTexture::Black)] = MakeSolid(0, 0, 0, 0);
  defaults_[static_cast<int>(DefaultTexture::Gray)] = MakeSolid(128, 128, 128, 255);
  // Read as a normal, (128, 128, 255) is close to (0, 0, 1), straight out of the surface.
  defaults_[static_cast<int>(DefaultTexture::Normal)] = MakeSolid(128, 128, 255, 255);
}

GlTextureCache::~GlTextureCache() {
  for (auto& [key, entry] : entries_) {
    if (entry.texture) glDeleteTextures(1, &entry.texture);
  }
  glDeleteTextures(4, defaults_);
}

// The key is a raw address, which a new texture may reuse after an old one dies. Comparing the
// locked weak pointer catches that and resets the entry, so the newcomer does not inherit the old
// image or surface. A brand-new entry takes the same path.
GlTextureCache::Entry& GlTextureCache::EntryFor(const std::shared_ptr<Texture>& texture) {
  Entry& entry = entries_[texture.get()];
  if (entry.source.lock() != texture) {
    if (entry.texture) glDeleteTextures(1, &entry.texture);
    entry = Entry{};
    entry.source = texture;
  }
  return entry;
}

// The returned name is not necessarily bound: an up-to-date picture or a default returns without a
// bind, so the caller has to bind it.
unsigned GlTextureCache::Get(const std::shared_ptr<Texture>& texture, DefaultTexture fallback) {
  if (!texture) {
    return defaults_[static_cast<int>(fallback)];
  }
  if (auto render = std::dynamic_pointer_cast<RenderTexture>(texture)) {
    GlSurface& surface = SurfaceOf(render);
    glBindTexture(GL_TEXTURE_2D, surface.colorTexture());
    // A surface has a single level, hence no mipmaps. Sampling is set on each call, so filter and
    // wrap changes apply at once.
    ApplySampling(*render, false);
    return surface.colorTexture();
  }
  auto picture = std::dynamic_pointer_cast<Texture2D>(texture);
  if (!picture) {
    return defaults_[static_cast<int>(fallback)];
  }
  Entry& entry = EntryFor(texture);
  if (!entry.texture) {
    glGenTextures(1, &entry.texture);
    // Stores a revision that cannot match, so the test below uploads: a picture at revision 0 gets
    // 1 here.
    entry.revision = picture->revision() + 1;
  }
  if (entry.revision != picture->revision()) {
    Upload(entry.texture, *picture);
    entry.revision = picture->revision();
  }
  return entry.texture;
}

GlSurface& GlTextureCache::SurfaceOf(const std::shared_ptr<RenderTexture>& texture) {
  Entry& entry = EntryFor(texture);
  if (!entry.surface) entry.surface = std::make_unique<GlSurface>();
  // Runs on each call so that a changed size, sample count or depth setting rebuilds the surface;
  // a depth of 0 means no depth buffer.
  entry.surface->Ensure(texture->width(), texture->height(), texture->antiAliasing(), texture->depth() > 0);
  return *entry.surface;
}

void GlTextureCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      // Deletes the picture's GL name by hand; a surface frees its own buffers when the entry is
      // erased.
      if (it->second.texture) glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::detail
