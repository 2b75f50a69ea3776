#pragma once
// Base of every texture: its size and how it is sampled. The pixels (Texture2D)
// or the render target (RenderTexture) live in the subclasses; the rendering
// service uploads them and uses revision() to notice edits.

#include <cstdint>
#include <string>

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

class Texture {
 public:
  virtual ~Texture() = default;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// Size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }

  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Repeat;

  /// Changes with every edit of the pixels or the size.
  std::uint64_t revision() const { return revision_; }

 protected:
  Texture() = default;
  void SetSize(int width, int height);
  void Touch() { ++revision_; }

  std::string name_;
  int width_ = 0;
  int height_ = 0;
  std::uint64_t revision_ = 1;
};

}  // namespace engine
