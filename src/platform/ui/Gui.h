#pragma once
// Immediate-mode UI, called from Component::OnGui. Rectangles are pixels with the origin at the
// top left of the screen (inside a window or area: of that window or area). Every call draws
// for this pass only; Button and Toggle report clicks, TextField returns the edited text.
//
// A click is the left mouse button (or the mouse touch) pressed and released inside the widget,
// or a scripted click on the widget's label (UiService::ClickGuiButton). Calls outside a UI
// pass are ignored with a logged error (once per frame).
//
//   void Menu::OnGui() {
//     engine::Gui::SetSkin(&skin);
//     if (engine::Gui::Button({10, 10, 150, 40}, "Play")) { ... }
//     windowRect = engine::Gui::Window(0, windowRect, [&](int id) { DrawWindow(id); }, "Race Settings");
//   }

#include <functional>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/ui/GuiStyle.h"
#include "platform/ui/TextureRef.h"

namespace engine {

enum class ScaleMode { StretchToFill = 0, ScaleAndCrop, ScaleToFit };

class Gui {
 public:
  using WindowFunction = std::function<void(int windowId)>;

  static void Box(const Rect& rect, std::string_view text, const GuiStyle* style = nullptr);
  /// True in the pass the button was clicked.
  static bool Button(const Rect& rect, std::string_view text, const GuiStyle* style = nullptr);
  /// A picture button; scripted clicks name it by the picture's resource path.
  static bool Button(const Rect& rect, const TextureRef& image, const GuiStyle* style = nullptr);
  static void Label(const Rect& rect, std::string_view text, const GuiStyle* style = nullptr);
  /// Width in pixels of `text` on one line in the style (the skin's label style when none); 0
  /// outside a UI pass.
  static float TextWidth(std::string_view text, const GuiStyle* style = nullptr);
  /// A label over a copy of itself in `shadowColor`, offset by `shadowOffset` pixels.
  static void ShadowLabel(const Rect& rect, std::string_view text, Color textColor = Color::White(),
                          Color shadowColor = Color::Black(), Vector2 shadowOffset = {2.0f, 2.0f},
                          const GuiStyle* style = nullptr);
  /// Returns the new value (flipped when clicked).
  static bool Toggle(const Rect& rect, bool value, std::string_view text, const GuiStyle* style = nullptr);
  /// Returns the text after this pass's typing (while focused: typed text, Backspace).
  /// maxLength < 0 means no limit. A click inside focuses the field, a click elsewhere or
  /// Return unfocuses it.
  static std::string TextField(const Rect& rect, std::string_view text, int maxLength = -1,
                               const GuiStyle* style = nullptr);
  /// Draws a picture, tinted by `tint` times Gui::color().
  static void DrawTexture(const Rect& rect, const TextureRef& texture, ScaleMode scaleMode = ScaleMode::StretchToFill,
                          Color tint = Color::White());

  /// A draggable window: `contents` draws inside it (rectangles relative to the window).
  /// Returns the window's rectangle after dragging; keep it and pass it next pass.
  static Rect Window(int id, const Rect& rect, const WindowFunction& contents, std::string_view title,
                     const GuiStyle* style = nullptr);
  /// Inside a window function: dragging inside `area` (window-relative) moves the window.
  /// With no argument the whole window drags.
  static void DragWindow();
  static void DragWindow(const Rect& area);

  /// Groups: rectangles inside are relative to the group; drawing is clipped to it.
  static void BeginGroup(const Rect& rect);
  static void EndGroup();

  /// Skin for the rest of this pass (nullptr: the default skin). The skin must outlive the pass.
  static void SetSkin(const GuiSkin* skin);
  static const GuiSkin& skin();
  /// Tints everything drawn after it in this pass (reset to white each pass).
  static void SetColor(Color color);
  static Color color();
  /// True while a text field has keyboard focus (it then takes typed text and Backspace).
  static bool HasFocusedTextField();
  /// True inside a UI pass (a world without a UI service still calls OnGui, with nothing to draw on).
  static bool InPass();
};

/// Options of one auto-layout widget.
struct LayoutOptions {
  float width = 0.0f;   ///< fixed width in pixels; 0 fills the group's width (vertical) or fits the content
  float height = 0.0f;  ///< fixed height in pixels; 0 uses the style's line height
};

/// Auto-layout: widgets placed one after another in areas, windows and groups.
/// Vertical is the default; FlexibleSpace shares the unused space of its group (measured in the
/// previous pass, so a layout settles after one pass).
class GuiLayout {
 public:
  static void BeginArea(const Rect& rect);
  static void EndArea();
  static void BeginHorizontal();
  static void EndHorizontal();
  static void BeginVertical();
  static void EndVertical();
  static bool Button(std::string_view text, LayoutOptions options = {}, const GuiStyle* style = nullptr);
  static void Label(std::string_view text, LayoutOptions options = {}, const GuiStyle* style = nullptr);
  static void Box(std::string_view text, LayoutOptions options = {}, const GuiStyle* style = nullptr);
  static bool Toggle(bool value, std::string_view text, LayoutOptions options = {}, const GuiStyle* style = nullptr);
  static std::string TextField(std::string_view text, LayoutOptions options = {}, const GuiStyle* style = nullptr);
  /// Fixed space along the group's direction, pixels.
  static void Space(float pixels);
  static void FlexibleSpace();
  /// A window whose contents are laid out automatically; it grows to fit them.
  static Rect Window(int id, const Rect& rect, const Gui::WindowFunction& contents, std::string_view title,
                     const GuiStyle* style = nullptr);
};

}  // namespace engine
