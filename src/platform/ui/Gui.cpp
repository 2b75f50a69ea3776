/*
 * Forwards static UI calls to the context of the pass now running, so callers need not carry a
 * context object. Drawing and layout calls fetch it through a helper that logs when there is none,
 * then either do nothing or hand back a neutral result: false, zero width, or the caller's own
 * value, text or rectangle. A few state queries read the current context directly and stay silent.
 * The automatic-layout functions first ask the context for the next rectangle and then run the
 * same widget code as the calls that take an explicit rectangle.
 */
#include "platform/ui/Gui.h"

#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/ui/detail/GuiContext.h"

namespace engine {
namespace {

// Every static call goes to the context of the pass that is running.
GuiContext* Context(std::string_view call) {
  // Returns null outside a pass, so each caller must test the result before using it.
  GuiContext* context = GuiContext::Current();
  if (!context) {
    // Once per call name: a misplaced call usually runs every frame.
    static std::set<std::string, std::less<>> reported;
    // The set lives as long as the process and insert reports true only for a new name. Gui and
    // GuiLayout share it, so a misplaced Gui::Button silences a later message for
    // GuiLayout::Button, which passes the same name.
    if (reported.insert(std::string(call)).second) {
      Log::Error("Gui." + std::string(call) + " was called outside a UI pass; immediate-mode calls belong in OnGui.");
    }
  }
  return context;
}

}  // namespace

// Asks without logging, so code that may run outside a pass can test here first.
bool Gui::InPass() { return GuiContext::Current() != nullptr; }

void Gui::Box(const Rect& rect, std::string_view text, const GuiStyle* style) {
  if (auto* c = Context("Box")) c->Box(rect, text, style);
}

bool Gui::Button(const Rect& rect, std::string_view text, const GuiStyle* style) {
  auto* c = Context("Button");
  // The null image marks a text button; the picture overload passes empty text and an image
  // pointer instead. Without a context the && stops early and reports no click.
  return c && c->Button(rect, text, nullptr, style);
}

bool Gui::Button(const Rect& rect, const TextureRef& image, const GuiStyle* style) {
  auto* c = Context("Button");
  return c && c->Button(rect, {}, &image, style);
}

void Gui::Label(const Rect& rect, std::string_view text, const GuiStyle* style) {
  if (auto* c = Context("Label")) c->Label(rect, text, style, nullptr, nullptr, {});
}

float Gui::TextWidth(std::string_view text, const GuiStyle* style) {
  const GuiContext* c = Context("TextWidth");
  // The style is dereferenced here, so a null one has to be replaced by the skin's label style
  // first.
  return c ? c->TextWidth(text, style ? *style : c->skin().label) : 0.0f;
}

void Gui::ShadowLabel(const Rect& rect, std::string_view text, Color textColor, Color shadowColor,
                      Vector2 shadowOffset, const GuiStyle* style) {
  // Shares the context's Label with plain labels, which pass null colours and a zero offset.
  if (auto* c = Context("ShadowLabel")) c->Label(rect, text, style, &textColor, &shadowColor, shadowOffset);
}

bool Gui::Toggle(const Rect& rect, bool value, std::string_view text, const GuiStyle* style) {
  auto* c = Context("Toggle");
  // Handing back the input keeps a caller's `value = Toggle(...)` from changing state outside a
  // pass.
  return c ? c->Toggle(rect, value, text, style) : value;
}

std::string Gui::TextField(const Rect& rect, std::string_view text, int maxLength, const GuiStyle* style) {
  auto* c = Context("TextField");
  return c ? c->TextField(rect, text, maxLength, style) : std::string(text);
}

void Gui::DrawTexture(const Rect& rect, const TextureRef& texture, ScaleMode scaleMode, Color tint) {
  if (auto* c = Context("DrawTexture")) c->DrawTexture(rect, texture, scaleMode, tint);
}

Rect Gui::Window(int id, const Rect& rect, const WindowFunction& contents, std::string_view title,
                 const GuiStyle* style) {
  auto* c = Context("Window");
  // The last argument is false for fixed contents and true for the GuiLayout version. Without a
  // context the contents function is not run and the rectangle comes back unmoved.
  return c ? c->Window(id, rect, contents, title, style, false) : rect;
}

void Gui::DragWindow() {
  // No area stands for the whole window, which the overload below narrows to a rectangle.
  if (auto* c = Context("DragWindow")) c->DragWindow(std::nullopt);
}

void Gui::DragWindow(const Rect& area) {
  if (auto* c = Context("DragWindow")) c->DragWindow(area);
}

void Gui::BeginGroup(const Rect& rect) {
  if (auto* c = Context("BeginGroup")) c->BeginGroup(rect);
}

void Gui::EndGroup() {
  if (auto* c = Context("EndGroup")) c->EndGroup();
}

void Gui::SetSkin(const GuiSkin* skin) {
  if (auto* c = Context("SetSkin")) c->SetSkin(skin);
}

const GuiSkin& Gui::skin() {
  // Static because a reference is returned: it must stay valid after the call when there is no
  // context to own a skin.
  static const GuiSkin fallback = GuiSkin::Default();
  auto* c = GuiContext::Current();
  return c ? c->skin() : fallback;
}

void Gui::SetColor(Color color) {
  if (auto* c = Context("SetColor")) c->SetColor(color);
}

Color Gui::color() {
  auto* c = GuiContext::Current();
  return c ? c->color() : Color::White();
}

bool Gui::HasFocusedTextField() {
  auto* c = GuiContext::Current();
  return c && c->HasFocusedTextField();
}

// ---- GuiLayout ----

void GuiLayout::BeginArea(const Rect& rect) {
  if (auto* c = Context("BeginArea")) c->BeginArea(rect);
}

void GuiLayout::EndArea() {
  if (auto* c = Context("EndArea")) c->EndArea();
}

void GuiLayout::BeginHorizontal() {
  // True selects the horizontal direction and false the vertical one; the matching End call passes
  // the same flag.
  if (auto* c = Context("BeginHorizontal")) c->BeginLayoutGroup(true);
}

void GuiLayout::EndHorizontal() {
  if (auto* c = Context("EndHorizontal")) c->EndLayoutGroup(true);
}

void GuiLayout::BeginVertical() {
  if (auto* c = Context("BeginVertical")) c->BeginLayoutGroup(false);
}

void GuiLayout::EndVertical() {
  if (auto* c = Context("EndVertical")) c->EndLayoutGroup(false);
}

bool GuiLayout::Button(std::string_view text, LayoutOptions options, const GuiStyle* style) {
  auto* c = Context("Button");
  if (!c) return false;
  // The resolved look is used to size the rectangle, while the widget call still receives the
  // caller's own pointer, which may be null. The other layout widgets follow this pattern, each
  // with its own skin style as the default.
  const GuiStyle& look = c->StyleOr(style, c->skin().button);
  return c->Button(c->NextLayoutRect(text, options, look), text, nullptr, style);
}

void GuiLayout::Label(std::string_view text, LayoutOptions options, const GuiStyle* style) {
  auto* c = Context("Label");
  if (!c) return;
  const GuiStyle& look = c->StyleOr(style, c->skin().label);
  c->Label(c->NextLayoutRect(text, options, look), text, style, nullptr, nullptr, {});
}

void GuiLayout::Box(std::string_view text, LayoutOptions options, const GuiStyle* style) {
  auto* c = Context("Box");
  if (!c) return;
  const GuiStyle& look = c->StyleOr(style, c->skin().box);
  c->Box(c->NextLayoutRect(text, options, look), text, style);
}

bool GuiLayout::Toggle(bool value, std::string_view text, LayoutOptions options, const GuiStyle* style) {
  auto* c = Context("Toggle");
  if (!c) return value;
  const GuiStyle& look = c->StyleOr(style, c->skin().toggle);
  return c->Toggle(c->NextLayoutRect(text, options, look), value, text, style);
}

std::string GuiLayout::TextField(std::string_view text, LayoutOptions options, const GuiStyle* style) {
  auto* c = Context("TextField");
  if (!c) return std::string(text);
  const GuiStyle& look = c->StyleOr(style, c->skin().textField);
  // There is no length parameter here, so -1 is passed, meaning no limit.
  return c->TextField(c->NextLayoutRect(text, options, look), text, -1, style);
}

void GuiLayout::Space(float pixels) {
  if (auto* c = Context("Space")) c->Space(pixels);
}

void GuiLayout::FlexibleSpace() {
  if (auto* c = Context("FlexibleSpace")) c->FlexibleSpace();
}

Rect GuiLayout::Window(int id, const Rect& rect, const Gui::WindowFunction& contents, std::string_view title,
                       const GuiStyle* style) {
  auto* c = Context("Window");
  return c ? c->Window(id, rect, contents, title, style, true) : rect;
}

}  // namespace engine
