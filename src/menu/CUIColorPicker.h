#pragma once
// A colour picker of the paint shop: a hue strip and a saturation-value square, each with a knob
// the player drags. The picked colour goes to the paint component while dragging; the colour,
// the knob positions and the hue are kept in the profile so the picker opens where it was left.
// Body and decal pickers use their own keys ("CarColor", "UIPickerColor", "satvalKnob",
// "hueKnobUI" and the "Decal" variants).

#include <memory>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Texture2D;
struct Vector2;
}  // namespace engine

namespace vorn {

class ChangeColor;

class CUIColorPicker final : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<engine::GameObject> satvalGO;
  engine::Handle<engine::GameObject> satvalKnob;
  engine::Handle<engine::GameObject> hueGO;
  engine::Handle<engine::GameObject> hueKnob;
  engine::Color value;
  engine::Color hueColor{1.0f, 0.0f, 0.0f, 1.0f};
  engine::Handle<ChangeColor> changeColor;
  int isDraggingDone = 0;
  /// This picker paints the decal (its keys are the "Decal" ones).
  bool decalPicker = false;

  engine::Color Color() const { return value; }
  /// Sets the picked colour and moves the knobs to it.
  void SetColor(const engine::Color& color);

  /// The six hue colours of the strip, red first.
  static const engine::Color& HueColor(int i);
  /// The strip's colour at hue h (0..6).
  static engine::Color HueAt(float h);
  /// The square's colour at saturation s and value v for a hue colour.
  static engine::Color SatValColor(const engine::Color& hue, float s, float v);
  /// Hue (0..6), saturation and value (0..1) of a colour.
  static void ToHsv(const engine::Color& color, float& h, float& s, float& v);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  enum class Drag { None, Hue, SatVal };
  bool UsesDecalKeys() const;
  void Setup(const engine::Color& setupColor);
  void ApplyHue();
  void ApplySaturationValue();
  void DragTo(const engine::Vector2& pointerTopLeft);
  bool PointerInside(const engine::GameObject* widget, const engine::Vector2& pointerTopLeft) const;

  std::shared_ptr<engine::Texture2D> hueTexture_;
  std::shared_ptr<engine::Texture2D> satvalTexture_;
  float hue_ = 0.0f, saturation_ = 0.0f, brightness_ = 0.0f;
  Drag drag_ = Drag::None;
};

}  // namespace vorn
