#pragma once
// A retained scroll bar: value [0, 1] is the handle's position along the bar, size [0, 1] its
// length; onValueChanged runs when the value changes.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class ComponentRegistry;

enum class ScrollbarDirection { LeftToRight = 0, BottomToTop = 1 };

class Scrollbar final : public Selectable {
 public:
  static void Register(ComponentRegistry& registry);

  ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
  /// Handle length as a fraction of the bar, [0, 1].
  float size = 0.2f;
  /// 0 moves freely; otherwise the value snaps to this many positions.
  int numberOfSteps = 0;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float value);

  void OnPointerClick(Vector2 point) override { OnPointerDrag(point); }
  void OnPointerDrag(Vector2 point) override;
  void Paint(UiPaintContext& context) override;

 private:
  float value_ = 0.0f;
};

}  // namespace engine
