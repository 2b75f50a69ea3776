#pragma once
// Platform-internal: what the UI needs from whatever puts it on screen. The immediate-mode and
// retained widgets decide what to draw and where (screen pixels, origin top left); a back end
// only paints. Input (clicks, typing) reaches the widgets through engine::Input, so every back
// end behaves the same and scripted input works without a window.

#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/ui/TextureRef.h"

namespace engine {

struct UiTextLook {
  std::string_view fontPath;  ///< resource path of the TrueType file (valid during the call)
  float pixelSize = 14.0f;  ///< font height in pixels
  Color color = Color::White();
  float wrapWidth = 0.0f;  ///< pixels; 0 draws on one line (line breaks still break)
};

class UiBackend {
 public:
  virtual ~UiBackend() = default;
  /// Starts painting a frame of this screen size (pixels).
  virtual void BeginFrame(int /*screenWidth*/, int /*screenHeight*/) {}
  /// Finishes the frame and puts it on screen.
  virtual void EndFrame() {}
  virtual void FillRect(const Rect& /*rect*/, const Color& /*color*/) {}
  virtual void OutlineRect(const Rect& /*rect*/, const Color& /*color*/) {}
  /// Text with its top left at `topLeft`.
  virtual void DrawText(Vector2 /*topLeft*/, std::string_view /*text*/, const UiTextLook& /*look*/) {}
  /// The part `uv` (0..1, origin top left) of a picture stretched over `rect`, tinted.
  virtual void DrawImage(const Rect& /*rect*/, const TextureRef& /*texture*/, const Rect& /*uv*/,
                         const Color& /*tint*/) {}
  /// Drawing after this is clipped to `rect` until the matching PopClip.
  virtual void PushClip(const Rect& /*rect*/) {}
  virtual void PopClip() {}
};

}  // namespace engine
