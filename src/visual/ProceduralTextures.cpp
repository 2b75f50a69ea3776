/*
 * Paints pictures pixel by pixel: each is a small function from pixel position to colour, which
 * Draw runs over a new repeating texture. The colour functions build on Hash for single specks and
 * on Fractal, which sums octaves of Noise, for soft variation. Noise wraps its lattice at the
 * picture's edge, so cell counts and picture sizes have to stay matched for tiling. The public
 * methods keep the finished textures in function-local statics and hand the same one to later
 * callers.
 */
#include "visual/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Texture2D.h"

namespace vorn {

using engine::Color;

namespace {

/// A repeatable hash of a lattice point: the same pixels on every machine.
float Hash(int x, int y, std::uint32_t seed) {
  // Unsigned arithmetic wraps on overflow, which the mixing relies on; signed integers would make
  // it undefined.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends possible.
  return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

/// Smooth value noise that wraps every `period` lattice cells, 0..1.
float Noise(float x, float y, int period, std::uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0);
  const float fy = y - static_cast<float>(y0);
  // The second modulo brings negative cells into range: with period 4, -1 becomes 3, and cell 4
  // becomes 0, so the last cell blends into the first. The period must not be zero.
  auto wrap = [period](int v) { return ((v % period) + period) % period; };
  const float a = Hash(wrap(x0), wrap(y0), seed);
  const float b = Hash(wrap(x0 + 1), wrap(y0), seed);
  const float c = Hash(wrap(x0), wrap(y0 + 1), seed);
  const float d = Hash(wrap(x0 + 1), wrap(y0 + 1), seed);
  // Smoothstep weights flatten the slope at lattice points, hiding the grid: a fraction of 0.25
  // becomes 0.156.
  const float sx = fx * fx * (3.0f - 2.0f * fx);
  const float sy = fy * fy * (3.0f - 2.0f * fy);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

/// Octaves of noise over a square picture of `size` pixels, wrapping at its edges; 0..1.
float Fractal(int px, int py, int size, int baseCells, int octaves, std::uint32_t seed) {
  float sum = 0.0f;
  float weight = 0.5f;
  float total = 0.0f;
  int cells = baseCells;
  for (int o = 0; o < octaves; ++o) {
    // Pixel `size` would land on lattice cell `cells`, which Noise wraps to 0; this closes the
    // tile at every octave, since each one passes its own doubled cell count as the period.
    const float scale = static_cast<float>(cells) / static_cast<float>(size);
    sum += Noise(static_cast<float>(px) * scale, static_cast<float>(py) * scale, cells, seed + static_cast<std::uint32_t>(o)) * weight;
    total += weight;
    weight *= 0.5f;
    cells *= 2;
  }
  // Dividing by the summed weights keeps the range at 0..1 for any octave count from 1 up: three
  // octaves add 0.5 + 0.25 + 0.125 = 0.875.
  return sum / total;
}

// The clamp lets callers pass sums that stray a little outside 0..1.
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

std::shared_ptr<engine::Texture2D> Draw(const char* name, int width, int height,
                                        const std::function<Color(int, int)>& pixel) {
  auto texture = std::make_shared<engine::Texture2D>(width, height);
  texture->SetName(name);
  // One mip level a lookup: half the price of blending two on a software rasteriser.
  texture->filterMode = engine::FilterMode::Bilinear;
  // Repeat is needed because meshes use coordinates beyond 1 to tile the picture.
  texture->wrapMode = engine::WrapMode::Repeat;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) texture->SetPixel(x, y, pixel(x, y));
  }
  return texture;
}

/// Fine grain of a road surface: a little brightness noise and scattered light stones.
float Grain(int x, int y, int size, std::uint32_t seed) {
  const float speck = Hash(x, y, seed + 7u);
  const float fine = Fractal(x, y, size, 64, 2, seed);
  const float patches = Fractal(x, y, size, 4, 3, seed + 31u);
  // Without a stone the factor stays between 0.80 and 1.10; a hash above 0.985 adds 0.25 to that
  // single pixel.
  return 0.86f + 0.18f * fine + 0.12f * (patches - 0.5f) + (speck > 0.985f ? 0.25f : 0.0f);
}

/// Markings on the road picture (256 x 512, u across, v along 16 m): solid edge lines and a
/// centre line of 4 m dashes.
float Marking(int x, int y, int width, int height) {
  const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
  const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
  // At width 256 the edge lines cover columns 8 to 10 and 245 to 247, mirror images of each other.
  const bool edge = (u > 0.03f && u < 0.042f) || (u > 0.958f && u < 0.97f);
  // v * 4 gives four periods of 128 rows, each painted for its first 64; the line is six columns
  // wide, 125 to 130.
  const bool dash = std::fabs(u - 0.5f) < 0.01f && std::fmod(v * 4.0f, 1.0f) < 0.5f;
  return edge || dash ? 1.0f : 0.0f;
}

std::shared_ptr<engine::Texture2D> MakeRoad(const std::string& surface) {
  constexpr int w = 256;
  constexpr int h = 512;
  if (surface == "concrete") {
    return Draw("Road Concrete", w, h, [](int x, int y) {
      // The noise is square, so y % 256 runs it twice along the 512 rows and it still meets itself
      // at both ends.
      const float g = 0.9f + 0.2f * Fractal(x, y % 256, 256, 32, 2, 11u);
      const bool joint = y % 128 < 2 || x % 128 < 2;
      Color c = Shade(Color{0.4f, 0.4f, 0.41f}, g);
      if (joint) c = Shade(c, 0.7f);
      return Mix(c, Color{0.92f, 0.92f, 0.9f}, Marking(x, y, w, h));
    });
  }
  if (surface == "cobbles") {
    return Draw("Road Cobbles", w, h, [](int x, int y) {
      // Stones of 16 x 12 pixels in running bond, each its own shade.
      const int row = y / 12;
      const int shifted = x + (row % 2) * 8;
      const int col = shifted / 16;
      const bool gap = (shifted % 16) < 2 || (y % 12) < 2;
      // col % 16 gives a stone cut by the side edge one shade: in odd rows, x = 250 falls in
      // column 16, which becomes 0, the same as x = 3.
      const float tone = 0.75f + 0.3f * Hash(col % 16, row, 23u);
      Color c = Shade(Color{0.42f, 0.38f, 0.35f}, tone * (0.9f + 0.1f * Hash(x, y, 5u)));
      if (gap) c = Color{0.16f, 0.15f, 0.14f};
      return c;
    });
  }
  if (surface == "snow") {
    return Draw("Road Snow", w, h, [](int x, int y) {
      const float g = Fractal(x, y % 256, 256, 16, 3, 41u);
      const float u = static_cast<float>(x) / static_cast<float>(w);
      // Two pairs of darker ruts where the wheels run.
      const float rut = std::max({std::exp(-std::pow((u - 0.3f) * 40.0f, 2.0f)), std::exp(-std::pow((u - 0.4f) * 40.0f, 2.0f)),
                                  std::exp(-std::pow((u - 0.6f) * 40.0f, 2.0f)), std::exp(-std::pow((u - 0.7f) * 40.0f, 2.0f))});
      // Packed and dirtied by the traffic: a shade greyer than the fresh snow beside it.
      Color c = Mix(Color{0.58f, 0.62f, 0.68f}, Color{0.7f, 0.73f, 0.79f}, g);
      // Each rut fades to about 0.37 of its strength 0.025 in u (6.4 pixels) from its middle.
      // Taking the largest of the four, not their sum, keeps rut at 1 or less.
      return Mix(c, Color{0.42f, 0.45f, 0.5f}, rut * 0.7f);
    });
  }
  return Draw("Road Asphalt", w, h, [](int x, int y) {
    const float g = Grain(x, y % 256, 256, 3u);
    const Color c = Shade(Color{0.2f, 0.2f, 0.215f}, g);
    // Paint strength varies from 0.8 to 1 per pixel, so some asphalt shows through the lines.
    return Mix(c, Color{0.93f, 0.93f, 0.9f}, Marking(x, y, w, h) * (0.8f + 0.2f * Hash(x, y, 9u)));
  });
}

std::shared_ptr<engine::Texture2D> MakeGround(const std::string& ground) {
  constexpr int size = 256;
  if (ground == "sand") {
    return Draw("Ground Sand", size, size, [](int x, int y) {
      const float n = Fractal(x, y, size, 8, 4, 51u);
      // A ripple is about 32 rows long, so close to eight fit in 256 rows and the ridges nearly
      // meet at the edge. The noise shifts them by up to 40 rows, which bends them.
      const float ripple = 0.5f + 0.5f * std::sin((static_cast<float>(y) + n * 40.0f) * 0.196f);
      return Shade(Color{0.86f, 0.76f, 0.55f}, 0.85f + 0.15f * n + 0.05f * ripple + 0.06f * (Hash(x, y, 4u) - 0.5f));
    });
  }
  if (ground == "snow") {
    return Draw("Ground Snow", size, size, [](int x, int y) {
      const float n = Fractal(x, y, size, 8, 4, 61u);
      const float sparkle = Hash(x, y, 8u) > 0.992f ? 0.08f : 0.0f;
      return Mix(Color{0.74f, 0.79f, 0.87f}, Color{0.9f, 0.92f, 0.96f}, n + sparkle);
    });
  }
  if (ground == "pavement") {
    return Draw("Ground Pavement", size, size, [](int x, int y) {
      const bool joint = x % 64 < 2 || y % 64 < 2;
      // Dividing by 64 gives all pixels of a slab the same hash, hence one tone per slab; the
      // finer noise varies within it.
      const float tone = 0.9f + 0.12f * Hash(x / 64, y / 64, 71u) + 0.06f * (Fractal(x, y, size, 32, 2, 72u) - 0.5f);
      return joint ? Color{0.4f, 0.4f, 0.4f} : Shade(Color{0.62f, 0.61f, 0.58f}, tone);
    });
  }
  return Draw("Ground Grass", size, size, [](int x, int y) {
    const float n = Fractal(x, y, size, 8, 4, 81u);
    const float blades = Fractal(x, y, size, 128, 1, 82u);
    // The blend factor can run from -0.1 to 1.1; Mix clamps it to the two greens.
    Color c = Mix(Color{0.2f, 0.36f, 0.12f}, Color{0.36f, 0.55f, 0.2f}, n * 0.8f + blades * 0.4f - 0.1f);
    if (Hash(x, y, 83u) > 0.996f) c = Color{0.85f, 0.8f, 0.3f};  // a few flowers
    return c;
  });
}

}  // namespace

std::shared_ptr<engine::Texture2D> ProceduralTextures::Road(std::string_view surface) {
  static std::shared_ptr<engine::Texture2D> asphalt, concrete, cobbles, snow;
  // The names here must match those in MakeRoad. An unknown name takes the asphalt slot and
  // MakeRoad draws asphalt for it, so the two agree; a surface added in only one place would be
  // cached wrongly.
  std::shared_ptr<engine::Texture2D>& slot =
      surface == "concrete" ? concrete : surface == "cobbles" ? cobbles : surface == "snow" ? snow : asphalt;
  if (!slot) slot = MakeRoad(std::string(surface));
  return slot;
}

std::shared_ptr<engine::Texture2D> ProceduralTextures::Kerb() {
  static const auto texture = Draw("Kerb", 32, 64, [](int x, int y) {
    const bool red = y < 32;
    const Color base = red ? Color{0.78f, 0.1f, 0.08f} : Color{0.94f, 0.94f, 0.92f};
    // A darker lip on the outer edge and a little grain.
    return Shade(base, (x > 27 ? 0.8f : 1.0f) * (0.94f + 0.06f * Hash(x, y, 91u)));
  });
  return texture;
}

std::shared_ptr<engine::Texture2D> ProceduralTextures::Ground(std::string_view ground) {
  static std::shared_ptr<engine::Texture2D> grass, sand, snow, pavement;
  // Slots and MakeGround's branches must change together, as for the roads; unknown names share
  // the grass picture.
  std::shared_ptr<engine::Texture2D>& slot =
      ground == "sand" ? sand : ground == "snow" ? snow : ground == "pavement" ? pavement : grass;
  if (!slot) slot = MakeGround(std::string(ground));
  return slot;
}

std::shared_ptr<engine::Texture2D> ProceduralTextures::Barrier() {
  static const auto texture = Draw("Barrier", 128, 64, [](int x, int y) {
    // Rows from the top of the picture: v = 1 (top of the barrier) is row 0.
    if (y < 10 || (y > 28 && y < 36)) return Shade(Color{0.72f, 0.74f, 0.77f}, 0.9f + 0.1f * Hash(x, y, 101u));
    // Four blocks of 32 pixels fill the width, an even number, so red follows white across the
    // repeat.
    const bool red = (x / 32) % 2 == 0;
    return red ? Color{0.8f, 0.12f, 0.1f} : Color{0.95f, 0.95f, 0.93f};
  });
  return texture;
}

std::shared_ptr<engine::Texture2D> ProceduralTextures::Windows() {
  static const auto texture = Draw("Windows", 256, 256, [](int x, int y) {
    const int cx = x / 64;
    const int cy = y / 64;
    const int lx = x % 64;
    const int ly = y % 64;
    const bool window = lx > 12 && lx < 52 && ly > 14 && ly < 50;
    const Color wall = Shade(Color{0.7f, 0.66f, 0.6f}, 0.92f + 0.08f * Hash(x, y, 111u));
    if (!window) return wall;
    // Hashing the cell, not the pixel, lights or darkens a whole window at once.
    const bool lit = Hash(cx, cy, 112u) > 0.7f;
    const bool frame = lx == 32 || ly == 32;
    if (frame) return Color{0.3f, 0.3f, 0.32f};
    const Color glass = lit ? Color{0.95f, 0.85f, 0.55f} : Color{0.22f, 0.3f, 0.4f};
    // The pale tint grows down the pane, from 1/80 in its first row to 35/80 in its last.
    return Mix(glass, Color{0.6f, 0.7f, 0.8f}, static_cast<float>(ly - 14) / 80.0f);
  });
  return texture;
}

std::shared_ptr<engine::Texture2D> ProceduralTextures::Clouds() {
  static const auto texture = Draw("Clouds", 256, 256, [](int x, int y) {
    const float n = Fractal(x, y, 256, 4, 5, 121u);
    // Noise up to 0.52 is clear sky and from 0.77 full cloud; 0.62 gives a cover of 0.4.
    const float cover = std::clamp((n - 0.52f) * 4.0f, 0.0f, 1.0f);
    const float shade = 0.82f + 0.18f * Fractal(x, y, 256, 16, 2, 122u);
    return Color{cover, shade, 0.0f, 1.0f};
  });
  return texture;
}

}  // namespace vorn
