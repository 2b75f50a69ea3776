#pragma once
// Platform-internal: the headless back end. It paints nothing and keeps the paint calls of the
// last frame, so tests can see what would have reached the screen (texts, fills, pictures).

#include <string>
#include <string_view>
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
  void BeginFrame(int, int) override { count_ = 0; }
  void EndFrame() override {
    current_.resize(count_);
    last_.swap(current_);  // the calls of the frame before are filled again by the next one
    count_ = 0;
  }
  void FillRect(const Rect& rect, const Color& color) override { Add(UiPaintCall::Kind::Fill, rect, {}, color); }
  void OutlineRect(const Rect& rect, const Color& color) override { Add(UiPaintCall::Kind::Outline, rect, {}, color); }
  void DrawText(Vector2 topLeft, std::string_view text, const UiTextLook& look) override {
    Add(UiPaintCall::Kind::Text, {topLeft.x, topLeft.y, 0.0f, 0.0f}, text, look.color);
  }
  void DrawImage(const Rect& rect, const TextureRef& texture, const Rect&, const Color& tint) override {
    Add(UiPaintCall::Kind::Image, rect, texture.path, tint);
  }
  /// Paint calls of the last finished frame.
  const std::vector<UiPaintCall>& LastFrame() const { return last_; }

 private:
  // Fills a call kept from an earlier frame where there is one: a frame that paints what the last
  // one painted allocates nothing.
  void Add(UiPaintCall::Kind kind, const Rect& rect, std::string_view text, const Color& color) {
    if (count_ == current_.size()) {
      current_.push_back({kind, rect, {}, color});
    }
    UiPaintCall& call = current_[count_++];
    call.kind = kind;
    call.rect = rect;
    call.text.assign(text);
    call.color = color;
  }

  std::vector<UiPaintCall> current_;  ///< the frame being painted: its first count_ calls
  size_t count_ = 0;
  std::vector<UiPaintCall> last_;
};

}  // namespace engine
