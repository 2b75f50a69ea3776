#pragma once
// Base of the retained UI components (text, image, button, slider, scroll bar, input field).
// The UI service paints every active element of an enabled canvas once per frame, in tree
// order, and records it; elements need a RectTransform on their object for their rectangle.

#include <string>
#include <string_view>

#include "platform/math/Rect.h"
#include "platform/scene/Component.h"

namespace engine {

class UiBackend;
class UiService;
class RectTransform;

/// What an element paints with.
struct UiPaintContext {
  UiBackend* backend = nullptr;  ///< nullptr for elements of world-space canvases (recorded only)
  UiService* service = nullptr;
  Rect screenRect;               ///< the element's rectangle (RectTransform::ScreenRect)
  Rect localRect;                ///< RectTransform::rect(): canvas pixels, relative to the pivot
  float alpha = 1.0f;            ///< product of the CanvasGroup alphas above
  std::string_view objectPath;   ///< "Canvas/Menu/Play"; valid during Paint
};

class UiElement : public Component {
 public:
  /// Draws the element and records it.
  virtual void Paint(UiPaintContext& context) = 0;

  /// The RectTransform of this object (nullptr, logged once, when missing).
  RectTransform* rectTransform() const;
  /// The element's rectangle on screen (pixels, origin top left); empty without a RectTransform.
  Rect ScreenRect() const;
};

/// Path of an object from its root, names joined by '/'.
std::string ObjectPath(const GameObject& object);

}  // namespace engine
