/*
 * Runs the immediate-mode GUI of one world: each widget call hit-tests, draws through the back end
 * and records itself at once. BeginPass resets the per-pass state and reads the pointer, and
 * EndPass closes what was left open and drops unused scripted clicks. Rectangles arrive relative
 * to the innermost frame and become absolute before use; groups, areas and windows push a frame
 * that also narrows the clip. Begin and End calls are matched through the opened_ stack, which has
 * to stay in step with frames_ and layout_. Auto layout places items with a cursor and sizes
 * flexible space from the measurements of the previous pass.
 */
#include "platform/ui/detail/GuiContext.h"

// Section index: pass and pointer | frames and clicks | drawing helpers | widgets | windows |
// auto layout.

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/World.h"
#include "platform/ui/Font.h"
#include "platform/window/Screen.h"
#include "platform/ui/UiService.h"
#include "platform/ui/detail/UiBackend.h"

namespace engine {
namespace {

// Set by BeginPass and cleared by EndPass, so it is nullptr between passes. It is one pointer for
// all contexts: passes of two contexts must not overlap, since the first to end would clear it for
// the other.
GuiContext* currentContext = nullptr;

/// The Begin and End calls of what a Begin call opened.
struct OpenedCalls {
  const char* begin;
  const char* end;
};

// Advance adds this after every item, the last one included, which is why the stored measures take
// one spacing off again.
constexpr float kLayoutSpacing = 4.0f;  // pixels between auto-layout items
constexpr float kToggleBoxSize = 16.0f;  // pixels, the check box of a toggle

// Works per channel, alpha included, so a half transparent tint over a half transparent color
// gives a quarter.
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Rectangles that do not overlap give an empty one instead of a negative size: x ranges 0 to 10
// and 20 to 30 give x0 = 20 and x1 = 10, and the larger of the two makes the range 20 to 20.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.XMin(), b.XMin());
  const float y0 = std::max(a.YMin(), b.YMin());
  const float x1 = std::min(a.XMax(), b.XMax());
  const float y1 = std::min(a.YMax(), b.YMax());
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Removes the last UTF-8 character.
void PopUtf8(std::string& text) {
  // Bytes of the form 10xxxxxx continue a character, so they are removed until the byte that
  // starts it has gone too. A two-byte character takes two rounds, an ASCII letter one, and empty
  // text is left alone.
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((byte & 0xC0) != 0x80) {
      break;
    }
  }
}

// Counts the bytes that start a character and skips continuation bytes, so one ASCII letter
// followed by one two-byte character gives 2, not 3.
size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (char c : text) {
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  return count;
}

}  // namespace

// ---- pass and pointer ----

UiPointer ReadPointer(const Input& input, const UiPointer& previous) {
  UiPointer pointer;
  // The press position has to outlive the frame of the press, because a click is judged on release
  // against where the press began.
  pointer.pressPosition = previous.pressPosition;
  pointer.position = previous.position;
  const float height = static_cast<float>(Screen::Of(input.world()).height());
  const std::vector<Touch> touches = input.touches();
  // A touch takes precedence over the mouse, and only the first touch in the list is followed.
  if (!touches.empty()) {
    const Touch& touch = touches.front();
    pointer.position = ScreenToGuiPoint(touch.position, height);
    pointer.pressed = touch.phase == TouchPhase::Began;
    // A canceled touch ends the hold as well, so a window being dragged is let go.
    pointer.released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    pointer.held = !pointer.released;
  } else {
    pointer.position = ScreenToGuiPoint(input.mousePosition(), height);
    pointer.pressed = input.GetMouseButtonDown(0);
    pointer.released = input.GetMouseButtonUp(0);
    pointer.held = input.GetMouseButton(0);
  }
  if (pointer.pressed) {
    pointer.pressPosition = pointer.position;
  }
  return pointer;
}

GuiContext::GuiContext(World& world, UiService& service)
    : world_(world), input_(Input::Of(world)), service_(service), defaultSkin_(GuiSkin::Default()) {}

// Gives nullptr outside a pass, so callers have to check the result.
GuiContext* GuiContext::Current() { return currentContext; }

void GuiContext::BeginPass(UiBackend& backend) {
  backend_ = &backend;
  inPass_ = true;
  currentContext = this;
  // A skin or tint chosen in one pass does not carry over into the next.
  skin_ = nullptr;
  color_ = Color::White();
  frames_.clear();
  // The bottom frame is the whole screen with its origin at zero. ToAbsolute and Clicked read
  // frames_.back() without a check, so this entry must stay until the pass ends.
  frames_.push_back({Vector2::Zero(), {0.0f, 0.0f, static_cast<float>(Screen::Of(world_).width()),
                                       static_cast<float>(Screen::Of(world_).height())}});
  layout_.clear();
  opened_.clear();
  // Layout groups are numbered in the order they open. Starting from zero each pass lets a group
  // find its own measurements from the pass before, as long as the same groups open in the same
  // order.
  layoutSequence_ = 0;
  lastMeasures_ = std::move(measures_);
  // A moved-from container has no guaranteed content, so it is cleared before it is filled again.
  measures_.clear();
  fieldHitThisPass_ = false;
  pointer_ = ReadPointer(input_, pointer_);
  // The queue is taken over whole: a click queued while this pass runs waits for the next one.
  activeClicks_ = std::move(queuedClicks_);
  queuedClicks_.clear();
}

void GuiContext::EndPass() {
  // Must come before backend_ is reset below, since closing a group or area pops its clip from the
  // back end.
  CloseOpenedAbove(0, "in this UI pass");
  // Clicked erases each scripted click it uses, so the labels still here matched no widget in this
  // pass.
  for (const std::string& label : activeClicks_) {
    Log::Warning("Scripted click on \"" + label + "\": no immediate-mode button with that label was drawn.");
  }
  activeClicks_.clear();
  // A press outside every text field takes the focus away.
  if (pointer_.pressed && !fieldHitThisPass_) {
    focusedField_.reset();
  }
  // Covers every known window, including one not drawn in this pass, so a drag cannot survive the
  // release of the pointer.
  for (auto& [id, window] : windows_) {
    if (!pointer_.held) {
      window.dragging = false;
    }
  }
  inPass_ = false;
  currentContext = nullptr;
  backend_ = nullptr;
}

// Guards the public calls, which use backend_ and frames_ and those are only set up during a pass.
// The error is logged once per frame, however many calls fail, to keep a misplaced block of
// widgets from flooding the log.
bool GuiContext::CheckPass(std::string_view call) {
  if (inPass_) {
    return true;
  }
  const uint64_t frame = world_.CurrentFrameNumber();
  if (reportedOutsideFrame_ != frame) {
    reportedOutsideFrame_ = frame;
    Log::Error("Gui." + std::string(call) + " was called outside a UI pass; immediate-mode calls belong in OnGui.");
  }
  return false;
}

// ---- frames and clicks ----

Rect GuiContext::ToAbsolute(const Rect& rect) const {
  const Vector2 origin = frames_.back().origin;
  return {rect.x + origin.x, rect.y + origin.y, rect.width, rect.height};
}

// The origin stays at the unclipped corner while the clip shrinks to what the outer frame shows.
// Contents of a partly hidden group therefore keep their positions and are merely cut off.
void GuiContext::PushFrame(const Rect& absolute) {
  const Rect clip = Intersect(frames_.back().clip, absolute);
  frames_.push_back({absolute.Position(), clip});
  backend_->PushClip(clip);
}

void GuiContext::PopFrame() {
  // The screen frame at the bottom is never popped; it was added without a clip on the back end,
  // so there is none to remove for it.
  if (frames_.size() > 1) {
    frames_.pop_back();
    backend_->PopClip();
  }
}

bool GuiContext::Clicked(const Rect& absolute, std::string_view label) {
  // A scripted click ignores pointer and clip, and is used up by the first widget with its label.
  // Queuing the same label twice in one pass therefore needs two such widgets.
  auto scripted = std::find(activeClicks_.begin(), activeClicks_.end(), label);
  if (!label.empty() && scripted != activeClicks_.end()) {
    activeClicks_.erase(scripted);
    return true;
  }
  // Only the part inside the current clip reacts. Press and release must both fall in it, so
  // dragging onto a button and letting go does not click it.
  const Rect visible = Intersect(absolute, frames_.back().clip);
  return pointer_.released && visible.Contains(pointer_.position) && visible.Contains(pointer_.pressPosition);
}

void GuiContext::Record(std::string_view kind, std::string_view text, const Rect& absolute, float value) {
  service_.Record(kind, text, absolute, {}, value);
}

// ---- drawing helpers ----

float GuiContext::LineHeight(const GuiStyle& style) const {
  const float size = static_cast<float>(style.fontSize > 0 ? style.fontSize : skin().fontSize);
  const std::string& font = style.font.empty() ? skin().font : style.font;
  return Font::Get(font).LineHeight(size);
}

// Measures each line separately and returns the widest. For "ab\n" the loop measures "ab" and then
// an empty line at start = 3, which equals the size; the next start of 4 ends it.
float GuiContext::TextWidth(std::string_view text, const GuiStyle& style) const {
  const float size = static_cast<float>(style.fontSize > 0 ? style.fontSize : skin().fontSize);
  const std::string& font = style.font.empty() ? skin().font : style.font;
  float widest = 0.0f;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    widest = std::max(widest, Font::Get(font).MeasureWidth(text.substr(start, end - start), size));
    start = end + 1;
  }
  return widest;
}

void GuiContext::DrawBackground(const Rect& absolute, const GuiStyle& style) {
  if (style.background.a > 0.0f) {
    backend_->FillRect(absolute, Multiply(style.background, color_));
  }
  if (!style.backgroundImage.empty()) {
    backend_->DrawImage(absolute, style.backgroundImage, {0.0f, 0.0f, 1.0f, 1.0f}, color_);
  }
}

void GuiContext::DrawText(const Rect& absolute, std::string_view text, const GuiStyle& style, Color color) {
  if (text.empty()) {
    return;
  }
  UiTextLook look;
  const bool bold = style.fontStyle == FontStyle::Bold || style.fontStyle == FontStyle::BoldAndItalic;
  const bool italic = style.fontStyle == FontStyle::Italic || style.fontStyle == FontStyle::BoldAndItalic;
  const std::string fontPath = Font::StyledPath(style.font.empty() ? skin().font : style.font, bold, italic);
  look.fontPath = fontPath;
  look.pixelSize = static_cast<float>(style.fontSize > 0 ? style.fontSize : skin().fontSize);
  look.color = Multiply(color, color_);
  const Rect inner{absolute.x + static_cast<float>(style.padding.left), absolute.y + static_cast<float>(style.padding.top),
                   absolute.width - static_cast<float>(style.padding.left + style.padding.right),
                   absolute.height - static_cast<float>(style.padding.top + style.padding.bottom)};
  look.wrapWidth = style.wordWrap ? inner.width : 0.0f;
  const float width = style.wordWrap ? inner.width : TextWidth(text, style);
  const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
  const float height = LineHeight(style) * lines;
  // The alignment value is read as a cell in a grid of three columns and three rows: 5 gives
  // column 2 and row 1, so the text sits at the right, halfway down.
  const int column = static_cast<int>(style.alignment) % 3;
  const int row = static_cast<int>(style.alignment) / 3;
  // The free space is shared out by column and row. With an inner height of 100 and two lines of
  // 20, the middle row moves the text down by (100 - 40) * 0.5 = 30. Wrapped text takes the full
  // inner width, so its horizontal offset is zero.
  const float x = inner.x + (inner.width - width) * (column == 0 ? 0.0f : column == 1 ? 0.5f : 1.0f);
  const float y = inner.y + (inner.height - height) * (row == 0 ? 0.0f : row == 1 ? 0.5f : 1.0f);
  backend_->DrawText({x, y}, text, look);
}

// ---- widgets ----

void GuiContext::Box(const Rect& rect, std::string_view text, const GuiStyle* style) {
  if (!CheckPass("Box")) {
    return;
  }
  const GuiStyle& look = StyleOr(style, skin().box);
  const Rect absolute = ToAbsolute(rect);
  DrawBackground(absolute, look);
  DrawText(absolute, text, look, look.textColor);
  Record("Box", text, absolute);
}

bool GuiContext::Button(const Rect& rect, std::string_view text, const TextureRef* image, const GuiStyle* style) {
  if (!CheckPass("Button")) {
    return false;
  }
  const GuiStyle& look = StyleOr(style, skin().button);
  const Rect absolute = ToAbsolute(rect);
  // An image button goes by the path of its texture: scripted clicks and records use that path,
  // and the text is neither drawn nor matched.
  const std::string_view label = image ? std::string_view(image->path) : text;
  const bool clicked = Clicked(absolute, label);
  DrawBackground(absolute, look);
  if (image) {
    backend_->DrawImage(absolute, *image, {0.0f, 0.0f, 1.0f, 1.0f}, color_);
  } else {
    DrawText(absolute, text, look, look.textColor);
  }
  Record("Button", label, absolute, clicked ? 1.0f : 0.0f);
  return clicked;
}

void GuiContext::Label(const Rect& rect, std::string_view text, const GuiStyle* style, const Color* colorOverride,
                       const Color* shadowColor, Vector2 shadowOffset) {
  if (!CheckPass("Label")) {
    return;
  }
  const GuiStyle& look = StyleOr(style, skin().label);
  const Rect absolute = ToAbsolute(rect);
  DrawBackground(absolute, look);
  // The shadow is drawn first so that the text itself lies on top of it.
  if (shadowColor) {
    const Rect shadow{absolute.x + shadowOffset.x, absolute.y + shadowOffset.y, absolute.width, absolute.height};
    DrawText(shadow, text, look, *shadowColor);
  }
  DrawText(absolute, text, look, colorOverride ? *colorOverride : look.textColor);
  Record("Label", text, absolute);
}

bool GuiContext::Toggle(const Rect& rect, bool value, std::string_view text, const GuiStyle* style) {
  if (!CheckPass("Toggle")) {
    // Outside a pass the value comes back unchanged, so a caller that assigns the result keeps its
    // setting.
    return value;
  }
  const GuiStyle& look = StyleOr(style, skin().toggle);
  const Rect absolute = ToAbsolute(rect);
  const bool result = Clicked(absolute, text) ? !value : value;
  DrawBackground(absolute, look);
  // The box is centred vertically: in a row 30 high it starts (30 - 16) * 0.5 = 7 pixels down. The
  // mark inside leaves 3 pixels on each side, which makes it 10 wide.
  const Rect box{absolute.x, absolute.y + (absolute.height - kToggleBoxSize) * 0.5f, kToggleBoxSize, kToggleBoxSize};
  backend_->OutlineRect(box, Multiply(look.textColor, color_));
  if (result) {
    backend_->FillRect({box.x + 3.0f, box.y + 3.0f, box.width - 6.0f, box.height - 6.0f},
                       Multiply(look.textColor, color_));
  }
  DrawText({absolute.x + kToggleBoxSize + 4.0f, absolute.y, absolute.width - kToggleBoxSize - 4.0f, absolute.height},
           text, look, look.textColor);
  Record("Toggle", text, absolute, result ? 1.0f : 0.0f);
  return result;
}

std::string GuiContext::TextField(const Rect& rect, std::string_view text, int maxLength, const GuiStyle* style) {
  std::string result(text);
  if (!CheckPass("TextField")) {
    return result;
  }
  const GuiStyle& look = StyleOr(style, skin().textField);
  const Rect absolute = ToAbsolute(rect);
  // Focus is taken before the keyboard is read, so characters typed in the frame of the press
  // already reach this field.
  if (pointer_.pressed && absolute.Contains(pointer_.position)) {
    focusedField_ = absolute;
    fieldHitThisPass_ = true;
  }
  // A field has no id and is recognized by its absolute rectangle alone. If it moves or changes
  // size between passes, it no longer counts as focused.
  const bool focused = focusedField_ && *focusedField_ == absolute;
  if (focused) {
    const Input& input = input_;
    // Typed characters go to the end of the text, since there is no caret position. Line breaks
    // are dropped, and a negative maxLength sets no limit.
    for (char c : input.inputString()) {
      if (c != '\n' && c != '\r' && (maxLength < 0 || Utf8Length(result) < static_cast<size_t>(maxLength) ||
                                     (static_cast<unsigned char>(c) & 0xC0) == 0x80)) {
        result.push_back(c);
      }
    }
    // Runs after the typed characters are added, so a character and Backspace arriving in the same
    // frame cancel out.
    if (input.GetKeyDown(KeyCode::Backspace)) {
      PopUtf8(result);
    }
    if (input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::Escape)) {
      // Both keys only give up the focus and the edited text is still returned, so Escape does not
      // undo anything. The local flag stays true, so the field is drawn and recorded as focused
      // once more.
      focusedField_.reset();
    }
  }
  DrawBackground(absolute, look);
  backend_->OutlineRect(absolute, Multiply(focused ? Color::Yellow() : look.textColor, color_));
  DrawText(absolute, result, look, look.textColor);
  Record("TextField", result, absolute, focused ? 1.0f : 0.0f);
  return result;
}

void GuiContext::DrawTexture(const Rect& rect, const TextureRef& texture, ScaleMode mode, Color tint) {
  if (!CheckPass("DrawTexture")) {
    return;
  }
  Rect absolute = ToAbsolute(rect);
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
  // A texture of unknown size or a rectangle without height has no usable aspect ratio, so it is
  // stretched; this also keeps the divisions below away from zero.
  if (mode != ScaleMode::StretchToFill && texture.width > 0 && texture.height > 0 && absolute.height > 0.0f) {
    const float imageAspect = static_cast<float>(texture.width) / static_cast<float>(texture.height);
    const float rectAspect = absolute.width / absolute.height;
    if (mode == ScaleMode::ScaleToFit) {
      // Letterbox: the whole picture, centred.
      const float w = rectAspect > imageAspect ? absolute.height * imageAspect : absolute.width;
      const float h = rectAspect > imageAspect ? absolute.height : absolute.width / imageAspect;
      absolute = {absolute.x + (absolute.width - w) * 0.5f, absolute.y + (absolute.height - h) * 0.5f, w, h};
    } else if (rectAspect > imageAspect) {
      // A square picture in a 200 by 100 rectangle gives part = 1 / 2, so the middle half of its
      // height is shown, from 0.25 to 0.75.
      const float part = imageAspect / rectAspect;  // crop top and bottom
      uv = {0.0f, (1.0f - part) * 0.5f, 1.0f, part};
    } else {
      const float part = rectAspect / imageAspect;  // crop left and right
      uv = {(1.0f - part) * 0.5f, 0.0f, part, 1.0f};
    }
  }
  backend_->DrawImage(absolute, texture, uv, Multiply(tint, color_));
  Record("Texture", texture.path, absolute);
}

// ---- windows ----

Rect GuiContext::Window(int id, const Rect& rect, const Gui::WindowFunction& contents, std::string_view title,
                        const GuiStyle* style, bool autoLayout) {
  if (!CheckPass("Window")) {
    return rect;
  }
  const GuiStyle& look = StyleOr(style, skin().window);
  WindowState& state = windows_[id];
  Rect placed = rect;
  // During a drag the pointer decides the position and the one passed in is ignored. The caller
  // has to keep the returned rectangle and pass it in next time, or the window jumps back on
  // release.
  if (state.dragging && pointer_.held) {
    placed.x = pointer_.position.x - state.grabOffset.x;
    placed.y = pointer_.position.y - state.grabOffset.y;
  }
  if (autoLayout) {
    // The content height was measured when the window was last drawn, so new contents enlarge it
    // one pass later. The height is only ever raised here: a caller that passes the result back in
    // gets a window that grows but does not shrink.
    placed.height = std::max(placed.height, state.contentHeight);
  }
  const Rect absolute = ToAbsolute(placed);
  // The title bar always drags the window.
  const float titleHeight = std::max(static_cast<float>(look.padding.top), LineHeight(look) + 4.0f);
  const Rect titleBar{absolute.x, absolute.y, absolute.width, titleHeight};
  if (pointer_.pressed && titleBar.Contains(pointer_.position)) {
    state.dragging = true;
    // Remembers where in the window it was grabbed, so it follows the pointer without its corner
    // jumping there.
    state.grabOffset = pointer_.position - absolute.Position();
  }
  DrawBackground(absolute, look);
  GuiStyle titleLook = look;
  titleLook.alignment = TextAnchor::UpperCenter;
  titleLook.padding.top = 2;
  DrawText(absolute, title, titleLook, look.textColor);
  Record("Window", title, absolute);

  // Kept on the side because a window function may open another window; the outer one is current
  // again afterwards.
  const int outerWindow = currentWindow_;
  const Rect outerRect = currentWindowRect_;
  currentWindow_ = id;
  currentWindowRect_ = absolute;
  PushFrame(absolute);
  opened_.push_back(Opened::Window);
  // Taken with the window's own entry already on the stack, so closing down to this depth removes
  // what the contents left open but not the window itself.
  const size_t windowDepth = opened_.size();
  if (autoLayout) {
    const Rect inner{static_cast<float>(look.padding.left) + 4.0f, titleHeight,
                     absolute.width - static_cast<float>(look.padding.left + look.padding.right) - 8.0f,
                     absolute.height - titleHeight};
    BeginAreaOf(inner, Opened::ImplicitArea);
    if (contents) {
      contents(id);
    }
    // The extra one spares the implicit area, whose layout group is still needed on the next line
    // for the content height.
    CloseOpenedAbove(windowDepth + 1, "in the window function of \"" + std::string(title) + "\"");
    // With a title of 24, three items of 20 (each plus a spacing of 4) and a bottom padding of 8,
    // this is 24 + 72 + 8 + 4 = 108. Flexible space is not part of fixedUsed, so it does not
    // inflate the window.
    state.contentHeight = titleHeight + layout_.back().fixedUsed + static_cast<float>(look.padding.bottom) + 4.0f;
    EndAreaOpened();
  } else {
    if (contents) {
      contents(id);
    }
    CloseOpenedAbove(windowDepth, "in the window function of \"" + std::string(title) + "\"");
  }
  opened_.pop_back();
  PopFrame();
  currentWindow_ = outerWindow;
  currentWindowRect_ = outerRect;
  return placed;
}

void GuiContext::DragWindow(const std::optional<Rect>& area) {
  if (!CheckPass("DragWindow")) {
    return;
  }
  if (currentWindow_ < 0) {
    Log::Error("Gui.DragWindow was called outside a window function.");
    return;
  }
  // The area is relative to the window's corner; without one the whole window can be grabbed.
  const Rect absolute = area ? Rect{currentWindowRect_.x + area->x, currentWindowRect_.y + area->y, area->width,
                                    area->height}
                             : currentWindowRect_;
  if (pointer_.pressed && absolute.Contains(pointer_.position)) {
    // The window has already been placed in this pass, so the drag takes effect the next time it
    // is drawn. The offset is measured from the window's corner, not from the area, because that
    // is what Window subtracts.
    WindowState& state = windows_[currentWindow_];
    state.dragging = true;
    state.grabOffset = pointer_.position - currentWindowRect_.Position();
  }
}

void GuiContext::BeginGroup(const Rect& rect) {
  if (CheckPass("BeginGroup")) {
    PushFrame(ToAbsolute(rect));
    opened_.push_back(Opened::Group);
  }
}

void GuiContext::EndGroup() {
  // A mismatched call changes nothing: popping here anyway would remove the frame of whatever was
  // opened later.
  if (!CheckPass("EndGroup") || !ClosesInnermost(Opened::Group, "Gui.EndGroup")) {
    return;
  }
  opened_.pop_back();
  PopFrame();
}

// ---- Begin/End bookkeeping ----

namespace {

OpenedCalls CallsOf(int opened) {
  // Indexed by the numeric value of Opened, so the rows must keep the order of that enum and a new
  // kind needs a row here. The last two have no End call, and CloseOpenedAbove leaves them out of
  // its messages.
  static constexpr OpenedCalls kCalls[] = {
      {"Gui.BeginGroup", "Gui.EndGroup"},
      {"GuiLayout.BeginArea", "GuiLayout.EndArea"},
      {"GuiLayout.BeginHorizontal", "GuiLayout.EndHorizontal"},
      {"GuiLayout.BeginVertical", "GuiLayout.EndVertical"},
      {"Gui.Window", ""},
      {"GuiLayout", ""},
  };
  return kCalls[opened];
}

}  // namespace

bool GuiContext::ClosesInnermost(Opened wanted, std::string_view endCall) {
  if (!opened_.empty() && opened_.back() == wanted) {
    return true;
  }
  // What is open inside the current window function only: a window closes its own contents.
  size_t bottom = opened_.size();
  while (bottom > 0 && opened_[bottom - 1] != Opened::Window) {
    --bottom;
  }
  const auto inside = opened_.begin() + static_cast<std::ptrdiff_t>(bottom);
  const bool anyOpen = std::find(inside, opened_.end(), wanted) != opened_.end();
  if (!anyOpen) {
    Log::Error(std::string(endCall) + " was called without a matching " + CallsOf(static_cast<int>(wanted)).begin +
               ".");
  } else {
    // For example BeginGroup, BeginVertical, EndGroup: the group is open, but the vertical group
    // on top of it has to end first, and that is the one named.
    Log::Error(std::string(endCall) + " does not match " + CallsOf(static_cast<int>(opened_.back())).begin +
               ", which was begun after it and is still open.");
  }
  return false;
}

void GuiContext::CloseOpenedAbove(size_t depth, std::string_view where) {
  // Reports the calls in the order they were begun; the loop after it then unwinds from the newest
  // back, as nested frames and layout groups require.
  for (size_t i = depth; i < opened_.size(); ++i) {
    const Opened kind = opened_[i];
    if (kind != Opened::ImplicitArea && kind != Opened::Window) {
      const OpenedCalls calls = CallsOf(static_cast<int>(kind));
      Log::Error(std::string(calls.begin) + " was called without a matching " + calls.end + " " + std::string(where) +
                 ".");
    }
  }
  while (opened_.size() > depth) {
    switch (opened_.back()) {
      case Opened::Group:
        PopFrame();
        break;
      case Opened::Area:
      case Opened::ImplicitArea:
        // An area owns both a layout group and a frame, while horizontal and vertical groups own
        // only a layout group, so each case must undo exactly what its Begin pushed.
        layout_.pop_back();
        PopFrame();
        break;
      case Opened::Horizontal:
      case Opened::Vertical:
        layout_.pop_back();
        break;
      case Opened::Window:
        break;  // closed by the window itself
    }
    opened_.pop_back();
  }
}

// ---- auto layout ----

void GuiContext::BeginArea(const Rect& rect) {
  if (CheckPass("BeginArea")) {
    BeginAreaOf(rect, Opened::Area);
  }
}

void GuiContext::BeginAreaOf(const Rect& rect, Opened kind) {
  opened_.push_back(kind);
  const Rect absolute = ToAbsolute(rect);
  PushFrame(absolute);
  LayoutGroup group;
  group.area = absolute;
  // Layout works in absolute coordinates; NextLayoutRect turns each result back into one relative
  // to the frame.
  group.cursor = absolute.Position();
  group.sequence = layoutSequence_++;
  group.frameDepth = frames_.size();
  layout_.push_back(group);
}

void GuiContext::EndArea() {
  if (CheckPass("EndArea") && ClosesInnermost(Opened::Area, "GuiLayout.EndArea")) {
    EndAreaOpened();
  }
}

void GuiContext::EndAreaOpened() {
  opened_.pop_back();
  // A copy, because the entry is popped before the function is done.
  const LayoutGroup group = layout_.back();
  // Takes off the spacing after the last item: three items of 20 add up to 3 * 24 = 72 and are
  // stored as 68.
  measures_[group.sequence] = {group.fixedUsed - (group.items > 0 ? kLayoutSpacing : 0.0f), group.flexibleCount};
  layout_.pop_back();
  PopFrame();
}

void GuiContext::BeginLayoutGroup(bool horizontal) {
  if (!CheckPass(horizontal ? "BeginHorizontal" : "BeginVertical")) {
    return;
  }
  // Instead of failing, the call gets an area the size of the screen. It stays open for the layout
  // calls that follow until the enclosing window or the pass closes it.
  if (layout_.empty()) {
    Log::Error("GuiLayout groups need an area or a layout window around them.");
    BeginAreaOf({0.0f, 0.0f, static_cast<float>(Screen::Of(world_).width()), static_cast<float>(Screen::Of(world_).height())},
                Opened::ImplicitArea);
  }
  opened_.push_back(horizontal ? Opened::Horizontal : Opened::Vertical);
  const LayoutGroup& parent = layout_.back();
  LayoutGroup group;
  group.horizontal = horizontal;
  const Vector2 start = parent.cursor;
  // The group may use what is left of its parent: with the cursor 50 pixels into a parent 200
  // wide, 150 remain.
  group.area = {start.x, start.y, parent.area.XMax() - start.x, parent.area.YMax() - start.y};
  group.cursor = start;
  group.sequence = layoutSequence_++;
  group.frameDepth = frames_.size();
  // The parent reference must not be used past this point, since growing the stack may move its
  // entries.
  layout_.push_back(group);
}

void GuiContext::EndLayoutGroup(bool horizontal) {
  if (!CheckPass(horizontal ? "EndHorizontal" : "EndVertical")) {
    return;
  }
  if (!ClosesInnermost(horizontal ? Opened::Horizontal : Opened::Vertical,
                       horizontal ? "GuiLayout.EndHorizontal" : "GuiLayout.EndVertical")) {
    return;
  }
  opened_.pop_back();
  const LayoutGroup group = layout_.back();
  measures_[group.sequence] = {group.fixedUsed - (group.items > 0 ? kLayoutSpacing : 0.0f), group.flexibleCount};
  layout_.pop_back();
  LayoutGroup& parent = layout_.back();
  // The finished group counts as a single item of its parent. A row with items 50 and 70 wide and
  // 20 high has moved its cursor 54 + 74 = 128, so a vertical parent advances by 20 and notes 128
  // across.
  const float extentX = group.horizontal ? group.cursor.x - group.area.x : group.crossUsed;
  const float extentY = group.horizontal ? group.crossUsed : group.cursor.y - group.area.y;
  Advance(parent, parent.horizontal ? extentX : extentY, parent.horizontal ? extentY : extentX);
}

// Moves the cursor past one item and keeps the totals: fixedUsed feeds the measures for the next
// pass, and crossUsed holds the largest extent across the direction of the group.
void GuiContext::Advance(LayoutGroup& group, float along, float across) {
  if (group.horizontal) {
    group.cursor.x += along + kLayoutSpacing;
  } else {
    group.cursor.y += along + kLayoutSpacing;
  }
  group.fixedUsed += along + kLayoutSpacing;
  ++group.items;
  group.crossUsed = std::max(group.crossUsed, across);
}

Rect GuiContext::NextLayoutRect(std::string_view text, const LayoutOptions& options, const GuiStyle& style) {
  if (layout_.empty()) {
    Log::Error("GuiLayout widgets need an area or a layout window around them.");
    BeginAreaOf({0.0f, 0.0f, static_cast<float>(Screen::Of(world_).width()), static_cast<float>(Screen::Of(world_).height())},
                Opened::ImplicitArea);
  }
  LayoutGroup& group = layout_.back();
  const auto paddingX = static_cast<float>(style.padding.left + style.padding.right);
  const auto paddingY = static_cast<float>(style.padding.top + style.padding.bottom);
  const float contentWidth = TextWidth(text, style) + paddingX + 8.0f;
  const float lineHeight = LineHeight(style) + paddingY + 6.0f;
  // An explicit option wins over the style's fixed size, and zero or less means not set. Without
  // either, an item in a horizontal group is as wide as its text, while one in a vertical group
  // fills the width left.
  float width = options.width > 0.0f ? options.width : style.fixedWidth;
  float height = options.height > 0.0f ? options.height : style.fixedHeight;
  if (width <= 0.0f) {
    width = group.horizontal ? contentWidth : group.area.XMax() - group.cursor.x;
  }
  if (height <= 0.0f) {
    height = lineHeight;
  }
  const Rect absolute{group.cursor.x, group.cursor.y, width, height};
  Advance(group, group.horizontal ? width : height, group.horizontal ? height : width);
  // Widgets take rectangles relative to the innermost frame.
  const Vector2 origin = frames_.back().origin;
  return {absolute.x - origin.x, absolute.y - origin.y, width, height};
}

void GuiContext::Space(float pixels) {
  if (!CheckPass("Space") || layout_.empty()) {
    return;
  }
  LayoutGroup& group = layout_.back();
  (group.horizontal ? group.cursor.x : group.cursor.y) += pixels;
  // Counts as fixed size but not as an item, and no spacing follows it.
  group.fixedUsed += pixels;
}

void GuiContext::FlexibleSpace() {
  if (!CheckPass("FlexibleSpace") || layout_.empty()) {
    return;
  }
  LayoutGroup& group = layout_.back();
  // Counted even when no space can be given yet, because the next pass divides by this number.
  ++group.flexibleCount;
  auto last = lastMeasures_.find(group.sequence);
  // The first pass of a group has no earlier measurement, so the space is zero there and takes its
  // size one pass later.
  if (last == lastMeasures_.end() || last->second.flexibleCount == 0) {
    return;
  }
  const float available = group.horizontal ? group.area.width : group.area.height;
  // With 300 available, 100 used by fixed items and two flexible spaces, each gets (300 - 100) / 2
  // = 100. Contents larger than the group give zero. The share is left out of fixedUsed, or it
  // would eat into the free space of the next pass.
  const float share = std::max(0.0f, available - last->second.fixedUsed) / static_cast<float>(last->second.flexibleCount);
  (group.horizontal ? group.cursor.x : group.cursor.y) += share;
}

}  // namespace engine
