/*
 * Draws a label aligned in its rectangle, using two caches that are refreshed on demand.
 * StyledFont resolves the font path and Measure the text size in canvas pixels, each comparing its
 * stored inputs with the public fields, so callers may change those fields freely. Paint scales
 * the cached size to the screen, which keeps the measurement usable when the canvas scale changes.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiService.h"
#include "platform/ui/detail/UiBackend.h"

namespace engine {

void Text::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<Text>("Text")
      .Field("text", &Text::text)
      .Field("color", &Text::color)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("alignment", &Text::alignment)
      .Field("font", &Text::font);
}

const std::string& Text::StyledFont() const {
  // The flag forces the first lookup, since the stored style and path could match the fields
  // before anything was resolved.
  if (!styled_ || styledStyle_ != fontStyle || styledFrom_ != font) {
    const bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    const bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    styledFont_ = Font::StyledPath(font, bold, italic);
    styledFrom_ = font;
    styledStyle_ = fontStyle;
    styled_ = true;
  }
  return styledFont_;
}

const Text::Measurement& Text::Measure() const {
  // The integer and enum are compared first, so the strings are only examined when those match.
  if (measured_.fontSize == fontSize && measured_.fontStyle == fontStyle && measured_.text == text &&
      measured_.font == font) {
    return measured_;
  }
  const Font& face = Font::Get(StyledFont());
  const auto size = static_cast<float>(fontSize);
  float widest = 0.0f;
  size_t start = 0;
  // The `<=` lets an empty text or one ending in a newline measure its last, empty line. Without a
  // further newline, find returns npos and min cuts it to the text's end, so the next start passes
  // the size and ends the loop.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    widest = std::max(widest, face.MeasureWidth(std::string_view(text).substr(start, end - start), size));
    start = end + 1;
  }
  // Lines are newlines plus one, so an empty text still has the height of one line.
  const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
  measured_.text = text;
  measured_.font = font;
  measured_.fontSize = fontSize;
  measured_.fontStyle = fontStyle;
  measured_.width = widest;
  measured_.height = face.LineHeight(size) * lines;
  return measured_;
}

float Text::preferredWidth() const { return Measure().width; }

float Text::preferredHeight() const { return Measure().height; }

void Text::Paint(UiPaintContext& context) {
  const Rect& r = context.screenRect;
  if (context.backend && !text.empty()) {
    // Canvas pixels to screen pixels: the rectangle's height over the element's own height.
    const float localHeight = context.localRect.height;
    // An element 50 canvas pixels high drawn 75 high gives 1.5, so font size 14 is drawn at 21.
    const float toScreen = localHeight > 0.0f ? r.height / localHeight : 1.0f;
    UiTextLook look;
    look.fontPath = StyledFont();
    look.pixelSize = static_cast<float>(fontSize) * toScreen;
    look.color = {color.r, color.g, color.b, color.a * context.alpha};
    const Measurement& measured = Measure();
    const float width = measured.width * toScreen;
    const float height = measured.height * toScreen;
    // The alignment's number is read as a 3x3 grid, row by row: 5 is column 2, row 1, so right and
    // middle. Renumbering the enum would break this.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const float x = r.x + (r.width - width) * (column == 0 ? 0.0f : column == 1 ? 0.5f : 1.0f);
    const float y = r.y + (r.height - height) * (row == 0 ? 0.0f : row == 1 ? 0.5f : 1.0f);
    context.backend->DrawText({x, y}, text, look);
  }
  // Recorded even when nothing was drawn, so empty labels and those without a backend still appear
  // in the records.
  context.service->Record("Text", text, r, context.objectPath, 0.0f);
}

}  // namespace engine
