#pragma once
// Looks of immediate-mode widgets: a style per widget kind, collected in a skin with its font.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/TextureRef.h"

namespace engine {

class ComponentRegistry;

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// Space inside a widget's rectangle, pixels.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

struct GuiStyle {
  std::string name;
  /// Resource path of a TrueType font; empty uses the skin's font.
  std::string font;
  /// Pixels; 0 uses the skin's font size.
  int fontSize = 0;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  Color textColor = Color::White();
  /// Fill behind the widget; alpha 0 draws none.
  Color background{0.0f, 0.0f, 0.0f, 0.0f};
  /// Picture stretched behind the widget (drawn over the fill).
  TextureRef backgroundImage;
  bool wordWrap = false;
  RectOffset padding;
  /// Pixels; 0 lets the layout choose.
  float fixedWidth = 0.0f;
  float fixedHeight = 0.0f;
};

/// The styles of every widget kind plus named custom styles, and the default font.
struct GuiSkin {
  std::string font = "Fonts/DejaVuSans.ttf";
  int fontSize = 14;  ///< pixels
  GuiStyle box;
  GuiStyle button;
  GuiStyle label;
  GuiStyle toggle;
  GuiStyle textField;
  GuiStyle window;
  std::vector<GuiStyle> customStyles;

  /// The engine's look: grey boxes and buttons, white text.
  static GuiSkin Default();
  /// A widget kind's style ("box", "button", "label", "toggle", "textfield", "window") or a custom
  /// style by name; nullptr (logged once per name) when there is none.
  const GuiStyle* FindStyle(std::string_view name) const;
};

/// Registers GuiStyle, GuiSkin and RectOffset as records for scene files.
void RegisterGuiStyleTypes(ComponentRegistry& registry);

}  // namespace engine
