/*
 * Maps a pointer position or an arrow key to a value, passes it through Constrain, and stores it.
 * SetValue notifies listeners after storing, so they already read the new value;
 * SetValueWithoutNotify skips them. Paint turns the value back into a filled fraction of the
 * track.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/ui/UiService.h"
#include "platform/ui/detail/UiBackend.h"

namespace engine {

void Slider::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<Slider>("Slider")
      .Field("interactable", static_cast<bool Slider::*>(&Slider::interactable))
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value_);
}

// The limits are sorted first because std::clamp requires low <= high, and minValue may be the
// larger one.
float Slider::Constrain(float value) const {
  const float low = std::min(minValue, maxValue);
  const float high = std::max(minValue, maxValue);
  float v = std::clamp(value, low, high);
  if (wholeNumbers) {
    v = std::nearbyint(v);  // halves to even, as shown numbers round
  }
  return v;
}

void Slider::SetValue(float value) {
  const float constrained = Constrain(value);
  if (constrained != value_) {
    value_ = constrained;
    onValueChanged.Invoke(value_);
  }
}

void Slider::SetValueWithoutNotify(float value) { value_ = Constrain(value); }

// An empty range gives 0 instead of dividing by zero. A reversed range works too: from 10 to 0,
// the value 2.5 gives -7.5 / -10 = 0.75.
float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.0f : std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::OnPointerDrag(Vector2 point) {
  const Rect r = ScreenRect();
  if (!IsInteractable() || r.width <= 0.0f) {
    return;
  }
  const float t = std::clamp((point.x - r.x) / r.width, 0.0f, 1.0f);
  // Three quarters along a range of 10 to 20 gives 17.5, which wholeNumbers rounds to 18.
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnMoveHorizontal(int direction) {
  if (!IsInteractable()) {
    return;
  }
  // A tenth of a range could round back to the same whole number, so wholeNumbers moves by 1.
  const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
  SetValue(value_ + step * static_cast<float>(direction));
}

void Slider::Paint(UiPaintContext& context) {
  const Rect& r = context.screenRect;
  if (context.backend) {
    const float a = context.alpha;
    // Track and fill share a band 0.3 of the height, centred by the 0.35 above it.
    context.backend->FillRect({r.x, r.y + r.height * 0.35f, r.width, r.height * 0.3f}, {0.2f, 0.2f, 0.22f, a});
    context.backend->FillRect({r.x, r.y + r.height * 0.35f, r.width * normalizedValue(), r.height * 0.3f},
                              {0.85f, 0.85f, 0.9f, a});
  }
  context.service->Record("Slider", {}, r, context.objectPath, value_);
}

}  // namespace engine
