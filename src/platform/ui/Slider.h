#pragma once
// A retained slider: dragging across it (left to right), the arrow keys while selected, or
// SetValue change its value; onValueChanged runs when the value actually changes.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class ComponentRegistry;

class Slider final : public Selectable {
 public:
  static void Register(ComponentRegistry& registry);

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  /// Clamps to [minValue, maxValue] (and rounds with wholeNumbers); notifies when it changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  /// value as a fraction of the range, [0, 1].
  float normalizedValue() const;

  void OnPointerClick(Vector2 point) override { OnPointerDrag(point); }
  void OnPointerDrag(Vector2 point) override;
  void OnMoveHorizontal(int direction) override;
  void Paint(UiPaintContext& context) override;

 private:
  float Constrain(float value) const;
  float value_ = 0.0f;
};

}  // namespace engine
