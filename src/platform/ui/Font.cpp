/*
 * Loads TrueType fonts through stb_truetype and measures text with them. Get loads each path once
 * and shares the result; a font that failed to load still answers, with rough estimates in place
 * of real metrics. Text is read as UTF-8, one code point at a time.
 */
#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <filesystem>

#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"

namespace engine {
namespace {

// Decodes one UTF-8 code point and advances `i`; malformed bytes read as '?'.
int NextCodePoint(std::string_view text, size_t& i) {
  // The lead byte gives the length, and the mask keeps its payload bits. For C3 A9 the length is
  // 2: C3 & 1F is 3, then 3 * 64 + 0x29 gives 233. The caller must pass an index inside the text.
  const auto byte = static_cast<unsigned char>(text[i]);
  int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
    ++i;
    return '?';
  }
  int code = length == 1 ? byte : byte & (0xFF >> (length + 1));
  for (int k = 1; k < length; ++k) {
    code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
  }
  i += static_cast<size_t>(length);
  return code;
}

}  // namespace

// The font info points into the bytes instead of copying them, so both live together and the bytes
// must not change after loading.
struct Font::Data {
  std::string bytes;
  stbtt_fontinfo info{};
};

Font::Font(std::string path) : data_(std::make_unique<Data>()) {
  if (!Resources::ReadFile(path, data_->bytes)) {
    Log::Error("Font \"" + path + "\" was not found under the resources; text is measured roughly.");
    return;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(data_->bytes.data());
  if (stbtt_InitFont(&data_->info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0)) == 0) {
    Log::Error("Font \"" + path + "\" is not a TrueType font; text is measured roughly.");
    return;
  }
  loaded_ = true;
}

// Defined here, where Data is complete, because the unique_ptr needs the full type to delete it.
Font::~Font() = default;

const Font& Font::Get(std::string_view path) {
  static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
  auto it = fonts.find(path);
  if (it == fonts.end()) {
    // Failed fonts are cached too, so a missing file is reported once per path and not retried.
    // Entries are never removed, so returned references stay valid while the program runs.
    it = fonts.emplace(std::string(path), std::unique_ptr<Font>(new Font(std::string(path)))).first;
  }
  return *it->second;
}

std::string Font::StyledPath(std::string_view path, bool bold, bool italic) {
  if (!bold && !italic) {
    return std::string(path);
  }
  const std::string base(path);
  const size_t dot = base.rfind(".ttf");
  if (dot == std::string::npos) {
    return base;
  }
  const char* suffix = bold && italic ? "-BoldOblique" : bold ? "-Bold" : "-Oblique";
  // Bold turns "Sans.ttf" into "Sans-Bold.ttf"; when no such file exists the plain path is
  // returned. The error_code overload reports file system errors without throwing.
  std::string styled = base.substr(0, dot) + suffix + base.substr(dot);
  std::error_code error;
  return std::filesystem::exists(Resources::PathOf(styled), error) ? styled : base;
}

float Font::MeasureWidth(std::string_view text, float pixelSize) const {
  if (!loaded_) {
    float width = 0.0f;
    for (size_t i = 0; i < text.size();) {
      NextCodePoint(text, i);
      // Half the pixel size per code point: ten letters at size 20 measure 100.
      width += pixelSize * 0.5f;
    }
    return width;
  }
  const float scale = stbtt_ScaleForPixelHeight(&data_->info, pixelSize);
  float width = 0.0f;
  int previous = 0;
  for (size_t i = 0; i < text.size();) {
    const int code = NextCodePoint(text, i);
    if (code == '\n') {
      break;
    }
    int advance = 0;
    int leftBearing = 0;
    stbtt_GetCodepointHMetrics(&data_->info, code, &advance, &leftBearing);
    // Kerning needs a pair, so the first code point gets none.
    if (previous != 0) {
      width += scale * static_cast<float>(stbtt_GetCodepointKernAdvance(&data_->info, previous, code));
    }
    width += scale * static_cast<float>(advance);
    previous = code;
  }
  return width;
}

float Font::LineHeight(float pixelSize) const {
  if (!loaded_) {
    return pixelSize;
  }
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&data_->info, &ascent, &descent, &lineGap);
  const float scale = stbtt_ScaleForPixelHeight(&data_->info, pixelSize);
  // Descent is normally negative in font metrics, so subtracting it adds the part below the
  // baseline.
  return scale * static_cast<float>(ascent - descent + lineGap);
}

}  // namespace engine
