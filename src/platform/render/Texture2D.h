#pragma once
// A picture in memory: RGBA, 8 bits a channel, rows from the top. Loaded from
// PNG or JPEG files under data/resources or drawn by code (SetPixel, then the
// next frame uploads it).

#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/render/Texture.h"

namespace engine {

class Texture2D final : public Texture {
 public:
  /// A width x height picture filled with `fill`; sizes below 1 become 1.
  Texture2D(int width, int height, Color32 fill = Color32(255, 255, 255, 255));

  /// The picture at a resource path with extension ("Textures/Track.png"), loaded once and then
  /// shared; nullptr with a logged error when it is missing or not a picture.
  static std::shared_ptr<Texture2D> Load(std::string_view resourcePath);
  /// Decodes PNG or JPEG bytes; nullptr with a logged error (naming `what`) when they are not a picture.
  static std::shared_ptr<Texture2D> Decode(const std::string& bytes, std::string_view what);
  /// Forgets loaded pictures nothing else holds.
  static void UnloadUnused();

  /// Pixel at x from the left, y from the top; out-of-range reads clamp to the edge.
  Color32 GetPixel(int x, int y) const;
  /// Out-of-range writes are ignored.
  void SetPixel(int x, int y, Color32 color);
  void SetPixel(int x, int y, Color color) { SetPixel(x, y, color.ToColor32()); }
  void Resize(int width, int height, Color32 fill = Color32(255, 255, 255, 255));
  const std::vector<Color32>& pixels() const { return pixels_; }
  /// Marks the pixels for upload (SetPixel already does).
  void Apply() { Touch(); }

 private:
  std::vector<Color32> pixels_;
};

}  // namespace engine
