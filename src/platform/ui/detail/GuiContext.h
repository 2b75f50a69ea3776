#pragma once
// Platform-internal: the state behind the static Gui and GuiLayout calls for one world's UI
// pass: coordinate frames (windows, groups, areas), auto-layout groups, windows being dragged,
// the focused text field, the pointer, scripted clicks and the records of the pass.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Gui.h"
#include "platform/ui/GuiStyle.h"
#include "platform/ui/UiRecord.h"
#include "platform/ui/UiService.h"

namespace engine {

class Input;
class UiBackend;
class UiService;
class World;


/// Reads the first touch (the mouse acts as one) as a pointer; `previous` carries the press position.
UiPointer ReadPointer(const Input& input, const UiPointer& previous);

class GuiContext {
 public:
  GuiContext(World& world, UiService& service);

  /// The context whose pass is running, or nullptr outside passes.
  static GuiContext* Current();

  void BeginPass(UiBackend& backend);
  void EndPass();
  void QueueScriptedClick(std::string label) { queuedClicks_.push_back(std::move(label)); }
  const UiPointer& pointer() const { return pointer_; }

  // ---- widgets (rectangles relative to the innermost frame) ----
  void Box(const Rect& rect, std::string_view text, const GuiStyle* style);
  bool Button(const Rect& rect, std::string_view text, const TextureRef* image, const GuiStyle* style);
  void Label(const Rect& rect, std::string_view text, const GuiStyle* style, const Color* colorOverride,
             const Color* shadowColor, Vector2 shadowOffset);
  bool Toggle(const Rect& rect, bool value, std::string_view text, const GuiStyle* style);
  std::string TextField(const Rect& rect, std::string_view text, int maxLength, const GuiStyle* style);
  void DrawTexture(const Rect& rect, const TextureRef& texture, ScaleMode mode, Color tint);
  Rect Window(int id, const Rect& rect, const Gui::WindowFunction& contents, std::string_view title,
              const GuiStyle* style, bool autoLayout);
  void DragWindow(const std::optional<Rect>& area);
  void BeginGroup(const Rect& rect);
  void EndGroup();

  // ---- auto layout ----
  void BeginArea(const Rect& rect);
  void EndArea();
  void BeginLayoutGroup(bool horizontal);
  void EndLayoutGroup(bool horizontal);
  Rect NextLayoutRect(std::string_view text, const LayoutOptions& options, const GuiStyle& style);
  void Space(float pixels);
  void FlexibleSpace();

  // ---- state ----
  void SetSkin(const GuiSkin* skin) { skin_ = skin; }
  const GuiSkin& skin() const { return skin_ ? *skin_ : defaultSkin_; }
  void SetColor(Color color) { color_ = color; }
  Color color() const { return color_; }
  bool HasFocusedTextField() const { return focusedField_.has_value(); }
  /// Resolves a style argument: the given one, else the skin's style of that kind.
  const GuiStyle& StyleOr(const GuiStyle* style, const GuiStyle& fallback) const { return style ? *style : fallback; }

  /// Width in pixels of `text` on one line in `style`.
  float TextWidth(std::string_view text, const GuiStyle& style) const;

 private:
  struct Frame {
    Vector2 origin;  ///< absolute top left
    Rect clip;       ///< absolute
  };
  struct LayoutGroup {
    bool horizontal = false;
    Rect area;       ///< absolute
    Vector2 cursor;  ///< absolute
    float fixedUsed = 0.0f;  ///< along the direction, everything but flexible space
    float crossUsed = 0.0f;  ///< largest item across the direction
    int flexibleCount = 0;
    int items = 0;  ///< widgets and nested groups placed
    int sequence = 0;
    size_t frameDepth = 0;  ///< the frame stack size when the group began
  };
  /// What a Begin call opened, innermost last: each End call must close the innermost one.
  enum class Opened {
    Group,         ///< Gui.BeginGroup
    Area,          ///< GuiLayout.BeginArea
    Horizontal,    ///< GuiLayout.BeginHorizontal
    Vertical,      ///< GuiLayout.BeginVertical
    Window,        ///< Gui.Window while its function runs (closes itself)
    ImplicitArea,  ///< the screen area a layout call without one opened (already reported)
  };
  struct Measure {
    float fixedUsed = 0.0f;
    int flexibleCount = 0;
  };
  struct WindowState {
    bool dragging = false;
    Vector2 grabOffset;
    float contentHeight = 0.0f;  ///< auto-layout windows: what the contents needed last pass
  };

  bool CheckPass(std::string_view call);
  Rect ToAbsolute(const Rect& rect) const;
  void PushFrame(const Rect& absolute);
  void PopFrame();
  bool Clicked(const Rect& absolute, std::string_view label);
  void DrawBackground(const Rect& absolute, const GuiStyle& style);
  void DrawText(const Rect& absolute, std::string_view text, const GuiStyle& style, Color color);
  float LineHeight(const GuiStyle& style) const;
  void Record(std::string_view kind, std::string_view text, const Rect& absolute, float value = 0.0f);
  void Advance(LayoutGroup& group, float along, float across);
  /// False (logged) unless the innermost open call is `wanted`; `endCall` names the End call.
  bool ClosesInnermost(Opened wanted, std::string_view endCall);
  /// Closes what is still open above `depth`, reporting each unclosed Begin (outermost first) with
  /// `where` ("in this UI pass").
  void CloseOpenedAbove(size_t depth, std::string_view where);
  void BeginAreaOf(const Rect& rect, Opened kind);
  void EndAreaOpened();

  World& world_;
  const Input& input_;  ///< the world's input (a world never drops a service)
  UiService& service_;
  UiBackend* backend_ = nullptr;
  bool inPass_ = false;
  uint64_t reportedOutsideFrame_ = ~uint64_t{0};
  GuiSkin defaultSkin_;
  const GuiSkin* skin_ = nullptr;
  Color color_ = Color::White();
  std::vector<Frame> frames_;
  std::vector<LayoutGroup> layout_;
  std::vector<Opened> opened_;
  int layoutSequence_ = 0;
  std::map<int, Measure> lastMeasures_;
  std::map<int, Measure> measures_;
  std::map<int, WindowState> windows_;
  int currentWindow_ = -1;
  Rect currentWindowRect_;
  std::optional<Rect> focusedField_;  ///< absolute rectangle of the focused text field
  bool fieldHitThisPass_ = false;
  UiPointer pointer_;
  std::vector<std::string> queuedClicks_;
  std::vector<std::string> activeClicks_;
};

}  // namespace engine
