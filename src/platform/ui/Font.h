#pragma once
// A TrueType font from data/resources, for measuring text. Fonts are loaded once per path and
// kept for the program's life; a missing or broken file logs an error once and measures with
// a fixed advance of half the pixel size per character, so layouts still work.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Font {
 public:
  /// The font at a resource path ("Fonts/DejaVuSans.ttf"); never null.
  static const Font& Get(std::string_view path);
  /// The resource path of a style variant: "-Bold", "-Oblique" or "-BoldOblique" inserted before
  /// ".ttf" when that file exists, else the path itself.
  static std::string StyledPath(std::string_view path, bool bold, bool italic);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool loaded() const { return loaded_; }
  /// Width of one line of text (UTF-8) at a font height of `pixelSize`, in pixels.
  float MeasureWidth(std::string_view text, float pixelSize) const;
  /// Distance between baselines at `pixelSize`, pixels.
  float LineHeight(float pixelSize) const;

 private:
  explicit Font(std::string path);
  struct Data;
  std::unique_ptr<Data> data_;
  bool loaded_ = false;
};

}  // namespace engine
