#pragma once
// A text label of the retained UI, measured with its TrueType font.

#include <string>

#include "platform/math/Color.h"
#include "platform/ui/GuiStyle.h"
#include "platform/ui/UiElement.h"

namespace engine {

class ComponentRegistry;

class Text final : public UiElement {
 public:
  static void Register(ComponentRegistry& registry);

  std::string text;
  Color color = Color::White();
  /// Font height in canvas pixels.
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Resource path of the TrueType font.
  std::string font = "Fonts/DejaVuSans.ttf";

  /// Width of the widest line at fontSize, canvas pixels.
  float preferredWidth() const;
  /// Height of all lines at fontSize, canvas pixels.
  float preferredHeight() const;

  void Paint(UiPaintContext& context) override;

 private:
  /// The last measurement and what it was taken of: HUD labels are painted every frame and mostly
  /// keep their text, and measuring walks every glyph pair of the font.
  struct Measurement {
    std::string text;
    std::string font;
    int fontSize = -1;
    FontStyle fontStyle = FontStyle::Normal;
    float width = 0.0f;   ///< canvas pixels
    float height = 0.0f;  ///< canvas pixels
  };
  const Measurement& Measure() const;
  mutable Measurement measured_;
  /// Font::StyledPath of font and fontStyle, and what it was made from: it builds a new string and,
  /// for bold and italic, looks for the styled file on disk.
  const std::string& StyledFont() const;
  mutable std::string styledFont_;
  mutable std::string styledFrom_;
  mutable FontStyle styledStyle_ = FontStyle::Normal;
  mutable bool styled_ = false;
};

}  // namespace engine
