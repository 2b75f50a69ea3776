/*
 * Works out where an element sits by recursing up its parents to a root canvas or the screen, then
 * building each placement from the one outside it. Place chooses between the three steps
 * PlaceAsRoot, PlaceIn and ScreenPlacement. No result is stored, so every query reads the current
 * fields and walks the parents again. Positions stay y up until ToScreenRect turns them over for
 * the screen.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/window/Screen.h"

namespace engine {

// Position and scale are not registered because they live in the Transform.
void RectTransform::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

Vector2 RectTransform::anchoredPosition() const {
  const Vector3& p = transform().localPosition();
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  const Vector3& p = transform().localPosition();
  transform().SetLocalPosition({position.x, position.y, p.z});
}

// Just the outermost canvas is placed as a root; a canvas nested in another is laid out as an
// ordinary child. A parent without a RectTransform ends the walk, even if objects further up have
// one.
RectTransform::Placement RectTransform::Place() const {
  const Canvas* canvas = gameObject().GetComponent<Canvas>();
  if (canvas && canvas == RootCanvas()) {
    return PlaceAsRoot(*canvas);
  }
  const Transform* parent = transform().parent();
  const RectTransform* parentRect = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
  return PlaceIn(parentRect ? parentRect->Place() : ScreenPlacement());
}

RectTransform::Placement RectTransform::PlaceAsRoot(const Canvas& canvas) const {
  Placement root;
  if (canvas.isWorldSpace()) {
    root.scale = {1.0f, 1.0f};
    root.local = {-sizeDelta.x * pivot.x, -sizeDelta.y * pivot.y, sizeDelta.x, sizeDelta.y};
    return root;
  }
  // A screen-space canvas covers the screen whatever its own size fields say.
  const float factor = canvas.scaleFactor();
  const Screen& screen = Screen::Of(world());
  const auto width = static_cast<float>(screen.width());
  const auto height = static_cast<float>(screen.height());
  // A 1920x1080 screen at factor 1.5 gives a 1280x720 layout. With a centred pivot the origin is
  // (960, 540) and local starts at (-640, -360), which times 1.5 lands back on the screen corner
  // (0, 0).
  const Vector2 size{width / factor, height / factor};
  root.scale = {factor, factor};
  root.origin = {width * pivot.x, height * pivot.y};
  root.local = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
  return root;
}

RectTransform::Placement RectTransform::ScreenPlacement() const {
  const Screen& screen = Screen::Of(world());
  Placement outer;
  outer.local = {0.0f, 0.0f, static_cast<float>(screen.width()), static_cast<float>(screen.height())};
  return outer;
}

RectTransform::Placement RectTransform::PlaceIn(const Placement& outer) const {
  const Vector3& localScale = transform().localScale();
  const Rect& p = outer.local;
  const Vector2 anchorLow{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
  const Vector2 anchorHigh{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
  // Equal anchors leave sizeDelta as the whole size; spread anchors stretch with the parent. In a
  // parent 800 wide, anchors 0 and 1 with a sizeDelta.x of -20 give 780.
  const Vector2 size = anchorHigh - anchorLow + sizeDelta;
  const Vector2 anchorPoint = anchorLow + Vector2::Scale(anchorHigh - anchorLow, pivot);
  const Vector2 pivotInParent = anchorPoint + anchoredPosition();
  Placement placement;
  // Like outer.local, pivotInParent is measured from the parent's pivot, so the parent's scale and
  // origin carry it to the screen. The element's own scale must stay out of this line: it acts
  // around the pivot and does not move it.
  placement.origin = outer.origin + Vector2::Scale(outer.scale, pivotInParent);
  placement.scale = Vector2::Scale(outer.scale, {localScale.x, localScale.y});
  placement.local = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
  return placement;
}

Rect RectTransform::rect() const { return Place().local; }

Rect RectTransform::ScreenRect() const {
  const Canvas* canvas = RootCanvas();
  return ToScreenRect(Place(), canvas && canvas->isWorldSpace());
}

Rect RectTransform::ToScreenRect(const Placement& placement, bool worldSpace) const {
  const Vector2 a = placement.origin + Vector2::Scale(placement.scale, placement.local.Position());
  const Vector2 b = placement.origin + Vector2::Scale(placement.scale, {placement.local.XMax(), placement.local.YMax()});
  // A negative scale swaps the corners, so they are sorted again here.
  const Vector2 low = Vector2::Min(a, b);
  const Vector2 high = Vector2::Max(a, b);
  if (worldSpace) {
    return Rect::MinMaxRect(low.x, low.y, high.x, high.y);
  }
  const auto height = static_cast<float>(Screen::Of(world()).height());
  // The flip also exchanges the edges: on a screen 720 high, y from 100 to 150 becomes 570 to 620.
  return Rect::MinMaxRect(low.x, height - high.y, high.x, height - low.y);
}

// The walk starts at this object and does not stop at the first canvas, so the last one found is
// the outermost.
Canvas* RectTransform::RootCanvas() const {
  Canvas* root = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (Canvas* canvas = t->gameObject().GetComponent<Canvas>()) {
      root = canvas;
    }
  }
  return root;
}

}  // namespace engine
