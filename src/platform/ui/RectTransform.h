#pragma once
// Where a retained UI element sits inside its parent's rectangle. Units are canvas pixels with
// y up (the canvas's scale factor turns them into screen pixels).
//
// The anchors pick a part of the parent's rectangle (0..1 each way); the element's size is that
// part's size plus sizeDelta; its pivot (0..1 inside the element) sits at the anchors' point
// (interpolated by the pivot) plus the anchored position. The anchored position is the object's
// Transform local position (x, y) and the scale its local scale (x, y), so moving and scaling
// tweens act on UI elements too.

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace engine {

class ComponentRegistry;
class Canvas;

class RectTransform final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  /// Size added to the anchored part of the parent, canvas pixels.
  Vector2 sizeDelta{100.0f, 100.0f};

  /// Canvas pixels, y up: the Transform's local position (x, y).
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);

  /// The element's rectangle relative to its pivot, canvas pixels, y up (x, y is the lower left).
  Rect rect() const;
  /// The element on the screen: pixels, origin top left (the UI's convention). For elements of
  /// a world-space canvas: the rectangle in the canvas's own pixels.
  Rect ScreenRect() const;
  /// The root canvas this element belongs to (nullptr when none).
  Canvas* RootCanvas() const;

  struct Placement {
    Vector2 origin;  ///< screen pixels (y up) of the pivot point
    Vector2 scale{1.0f, 1.0f};
    Rect local;      ///< rectangle relative to the pivot, unscaled
  };
  /// Pivot position, accumulated scale and local rectangle of this element.
  Placement Place() const;

  // The steps of Place, for the UI pass, which places a whole canvas top-down once per frame
  // instead of walking up the parents for every element.
  /// This element as the root of `canvas` (the first Canvas of its own object).
  Placement PlaceAsRoot(const Canvas& canvas) const;
  /// This element inside a parent placed at `outer`.
  Placement PlaceIn(const Placement& outer) const;
  /// What an element whose parent has no RectTransform is placed in: its world's whole screen.
  Placement ScreenPlacement() const;
  /// The rectangle a placement covers: screen pixels of this element's world, origin top left;
  /// canvas pixels, y up, for an element of a world-space canvas.
  Rect ToScreenRect(const Placement& placement, bool worldSpace) const;
};

}  // namespace engine
