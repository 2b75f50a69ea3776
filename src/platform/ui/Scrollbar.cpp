/*
 * Converts between a pointer position, the stored value and the handle's rectangle. Clicks and
 * drags both arrive in OnPointerDrag, which hands the result to SetValue for clamping, snapping
 * and notifying; Paint applies the inverse mapping.
 */
#include "platform/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/ui/UiService.h"
#include "platform/ui/detail/UiBackend.h"

namespace engine {

// The cast is needed because `interactable` is inherited, which makes its plain member pointer a
// `bool Selectable::*`.
void Scrollbar::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<Scrollbar>("Scrollbar")
      .Field("interactable", static_cast<bool Scrollbar::*>(&Scrollbar::interactable))
      .Field("direction", &Scrollbar::direction)
      .Field("size", &Scrollbar::size)
      .Field("numberOfSteps", &Scrollbar::numberOfSteps)
      .Field("value", &Scrollbar::value_);
}

void Scrollbar::SetValue(float value) {
  float v = std::clamp(value, 0.0f, 1.0f);
  if (numberOfSteps > 1) {
    // Five steps have four gaps: 0.3 * 4 = 1.2 rounds to 1, giving 0.25.
    const auto steps = static_cast<float>(numberOfSteps - 1);
    v = std::nearbyint(v * steps) / steps;
  }
  // Compared after snapping, so a drag within one step notifies nobody.
  if (v != value_) {
    value_ = v;
    onValueChanged.Invoke(value_);
  }
}

void Scrollbar::OnPointerDrag(Vector2 point) {
  const Rect r = ScreenRect();
  if (!IsInteractable() || r.width <= 0.0f || r.height <= 0.0f) {
    return;
  }
  // The handle's centre follows the pointer within the part of the bar it can travel.
  const float handle = std::clamp(size, 0.0f, 1.0f);
  const float travel = 1.0f - handle;
  const float along = direction == ScrollbarDirection::LeftToRight ? (point.x - r.x) / r.width
                                                                   : (r.YMax() - point.y) / r.height;
  // With size 0.2 the middle of the bar gives (0.5 - 0.1) / 0.8 = 0.5. A handle filling the bar
  // has no travel, so the division is avoided.
  SetValue(travel <= 0.0f ? 0.0f : (along - handle * 0.5f) / travel);
}

void Scrollbar::Paint(UiPaintContext& context) {
  const Rect& r = context.screenRect;
  if (context.backend) {
    const float handle = std::clamp(size, 0.0f, 1.0f);
    const float start = (1.0f - handle) * value_;
    Rect h = r;
    if (direction == ScrollbarDirection::LeftToRight) {
      h = {r.x + r.width * start, r.y, r.width * handle, r.height};
    } else {
      // Screen y grows downwards, so the offset is taken from the bottom edge.
      h = {r.x, r.YMax() - r.height * (start + handle), r.width, r.height * handle};
    }
    context.backend->FillRect(r, {0.15f, 0.15f, 0.17f, 0.9f * context.alpha});
    context.backend->FillRect(h, {0.75f, 0.75f, 0.8f, context.alpha});
  }
  context.service->Record("Scrollbar", {}, r, context.objectPath, value_);
}

}  // namespace engine
