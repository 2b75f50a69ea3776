#pragma once
// Platform-internal: the headless back end. It paints nothing and keeps the paint calls of the
// last frame, so tests can see what would have reached the screen (texts, fills, pictures).

#include <string>
#include <vector>

#include "platform/ui/detail/UiBackend.h"

namespace engine {

struct UiPaintCall {
  enum class Kind { Fill, Outline, Text, Image } kind;
  Rect rect;           ///< fills, outlines, images; texts: top left in x, y
  std::string text;    ///< texts: the text; images: the picture path
  Color color;         ///< fill, outline or text colour, or image tint
};

class RecordingUiBackend final : public UiBackend {
 public:
  void BeginFrame(int, int) override { current_.clear(); }
  void EndFrame() override { last_ = current_; }
  void FillRect(const Rect& rect, const Color& color) override {
    current_.push_back({UiPaintCall::Kind::Fill, rect, {}, color});
  }
  void OutlineRect(const Rect& rect, const Color& color) override {
    current_.push_back({UiPaintCall::Kind::Outline, rect, {}, color});
  }
  void DrawText(Vector2 topLeft, std::string_view text, const UiTextLook& look) override {
    current_.push_back({UiPaintCall::Kind::Text, {topLeft.x, topLeft.y, 0.0f, 0.0f}, std::string(text), look.color});
  }
  void DrawImage(const Rect& rect, const TextureRef& texture, const Rect&, const Color& tint) override {
    current_.push_back({UiPaintCall::Kind::Image, rect, texture.path, tint});
  }
  /// Paint calls of the last finished frame.
  const std::vector<UiPaintCall>& LastFrame() const { return last_; }

 private:
  std::vector<UiPaintCall> current_;
  std::vector<UiPaintCall> last_;
};

}  // namespace engine
