/*
 * Lets the player pick a colour with a hue strip and a saturation/value square, and keeps the
 * choice in the profile. OnCreate makes the two textures, OnStart restores knobs and colour
 * through Setup, and OnFrame turns mouse or touch input into a drag. DragTo moves a knob and
 * updates the hue, saturation or brightness, after which ApplyHue and ApplySaturationValue rebuild
 * the colour and store it. Both store the knob's current position, so a knob must be moved before
 * they are called.
 */
#include "menu/CUIColorPicker.h"

#include <algorithm>

#include "profile/ArrayPrefsCodec.h"
#include "menu/ChangeColor.h"
#include "profile/ProfileKeys.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Screen.h"
#include "race/setup/PlayerCarPaint.h"

namespace vorn {

namespace {
// One set of profile keys for each kind of picker, so body and decal colours are remembered apart.
// The start key is only read, in OnStart; the other three are also written as the knobs move.
struct PickerKeys {
  std::string_view start, setup, knob, hue;
};
constexpr PickerKeys kBodyKeys{ProfileKeys::kCarColor, ProfileKeys::kUiPickerColor, ProfileKeys::kSatValKnob,
                               ProfileKeys::kHueKnobUi};
constexpr PickerKeys kDecalKeys{ProfileKeys::kDecalColor, ProfileKeys::kUiPickerColorDecal,
                                ProfileKeys::kSatValKnobDecal, ProfileKeys::kHueKnobUiDecal};

// Never returns less than 1 per side, and 1 by 1 when there is no rectangle, so knob offsets stay
// finite.
engine::Vector2 WidgetSize(const engine::GameObject* widget) {
  const engine::RectTransform* rect = widget ? widget->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return {1.0f, 1.0f};
  const engine::Rect r = rect->rect();
  return {std::max(r.width, 1.0f), std::max(r.height, 1.0f)};
}
}  // namespace

void CUIColorPicker::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<CUIColorPicker>("CUIColorPicker")
      .Field("satvalGO", &CUIColorPicker::satvalGO)
      .Field("satvalKnob", &CUIColorPicker::satvalKnob)
      .Field("hueGO", &CUIColorPicker::hueGO)
      .Field("hueKnob", &CUIColorPicker::hueKnob)
      .Field("value", &CUIColorPicker::value)
      .Field("hueColor", &CUIColorPicker::hueColor)
      .Field("changeColor", &CUIColorPicker::changeColor)
      .Field("decalPicker", &CUIColorPicker::decalPicker);
}

// One hue strip for the picker and the pearl layer painted from it, wherever the car is shown.
const engine::Color& CUIColorPicker::HueColor(int i) { return PlayerCarPaint::HueColor(i); }

engine::Color CUIColorPicker::HueAt(float h) { return PlayerCarPaint::HueAt(h); }

engine::Color CUIColorPicker::SatValColor(const engine::Color& hue, float s, float v) {
  // Corners: black bottom-left and bottom-right, white top-left, the hue top-right.
  const float white = (1.0f - s) * v;
  // White and hue are mixed by s and the sum scaled by v: pure red at s = 0.5, v = 1 gives white
  // 0.5 plus tinted 0.5, hence (1, 0.5, 0.5).
  const float tinted = s * v;
  return engine::Color(white + tinted * hue.r, white + tinted * hue.g, white + tinted * hue.b, 1.0f);
}

void CUIColorPicker::ToHsv(const engine::Color& color, float& h, float& s, float& v) {
  PlayerCarPaint::ToHsv(color, h, s, v);
}

// While a drag runs the paint component's flag decides, which OnFrame sets from decalPicker as the
// drag starts; at other times the picker's own flag does.
bool CUIColorPicker::UsesDecalKeys() const {
  if (const ChangeColor* paint = changeColor.Get(); paint && drag_ != Drag::None) return paint->isDecal;
  return decalPicker;
}

void CUIColorPicker::OnCreate() {
  hueTexture_ = std::make_shared<engine::Texture2D>(1, 7);
  for (int k = 0; k < 7; ++k) {
    // Seven texels for six hues: k % 6 wraps, so the first hue sits at both ends and the strip
    // closes the colour circle.
    hueTexture_->SetPixel(0, 6 - k, HueColor(k % 6));  // rows from the top: texel k counts from the bottom
  }
  hueTexture_->Apply();
  satvalTexture_ = std::make_shared<engine::Texture2D>(2, 2);
}

void CUIColorPicker::OnStart() {
  const PickerKeys& keys = decalPicker ? kDecalKeys : kBodyKeys;
  value = ArrayPrefsCodec::GetColor(keys.start);
  Setup(ArrayPrefsCodec::GetColor(keys.setup));
}

void CUIColorPicker::Setup(const engine::Color& setupColor) {
  const PickerKeys& keys = UsesDecalKeys() ? kDecalKeys : kBodyKeys;
  const engine::ProfileStore& store = engine::ProfileStore::Default();
  // The knobs are restored before the Apply calls below, which write the knob positions back to
  // the profile and would otherwise overwrite the saved ones.
  if (engine::GameObject* knob = satvalKnob.Get()) {
    knob->transform().SetLocalPosition(ArrayPrefsCodec::GetVector3(store, keys.knob));
  }
  // Without a saved height the knob stays where the scene put it.
  if (engine::GameObject* knob = hueKnob.Get(); knob && store.HasKey(keys.hue)) {
    const engine::Vector3 p = knob->transform().localPosition();
    knob->transform().SetLocalPosition({p.x, store.GetFloat(keys.hue), 0.0f});
  }
  if (engine::GameObject* strip = hueGO.Get()) {
    if (auto* image = strip->GetComponent<engine::Image>()) {
      image->sprite = engine::TextureRef::Of(hueTexture_);
      // Trims half a texel at each end, so the strip runs from the centre of the first texel to
      // the centre of the last. The six steps between are then equally tall and match hue values 0
      // to 6.
      image->uvRect = {0.0f, 0.5f / 7.0f, 1.0f, 6.0f / 7.0f};
    }
  }
  if (engine::GameObject* square = satvalGO.Get()) {
    if (auto* image = square->GetComponent<engine::Image>()) {
      image->sprite = engine::TextureRef::Of(satvalTexture_);
      // The same trim for two texels: 0.25 to 0.75 runs from centre to centre, so the square's
      // corners show the pure corner colours.
      image->uvRect = {0.25f, 0.25f, 0.5f, 0.5f};
    }
  }
  ToHsv(setupColor, hue_, saturation_, brightness_);
  ApplyHue();
  ApplySaturationValue();
}

void CUIColorPicker::ApplyHue() {
  hueColor = HueAt(hue_);
  // Row 1 is the bottom of the square and row 0 the top, matching the corners of SatValColor. Only
  // the top-right texel depends on the hue.
  satvalTexture_->SetPixel(0, 1, engine::Color(0, 0, 0, 1));
  satvalTexture_->SetPixel(1, 1, engine::Color(0, 0, 0, 1));
  satvalTexture_->SetPixel(0, 0, engine::Color(1, 1, 1, 1));
  satvalTexture_->SetPixel(1, 0, hueColor);
  satvalTexture_->Apply();
  if (const engine::GameObject* knob = hueKnob.Get()) {
    engine::ProfileStore::Default().SetFloat(UsesDecalKeys() ? kDecalKeys.hue : kBodyKeys.hue,
                                             knob->transform().localPosition().y);
  }
}

void CUIColorPicker::ApplySaturationValue() {
  // Mixes from hueColor, so after a change of hue ApplyHue has to run first.
  value = SatValColor(hueColor, saturation_, brightness_);
  const PickerKeys& keys = UsesDecalKeys() ? kDecalKeys : kBodyKeys;
  if (const engine::GameObject* knob = satvalKnob.Get()) {
    ArrayPrefsCodec::SetVector3(keys.knob, knob->transform().localPosition());
  }
  ArrayPrefsCodec::SetColor(keys.setup, value);
}

void CUIColorPicker::SetColor(const engine::Color& color) {
  ToHsv(color, hue_, saturation_, brightness_);
  const engine::Vector2 hueSize = WidgetSize(hueGO.Get());
  const engine::Vector2 squareSize = WidgetSize(satvalGO.Get());
  if (engine::GameObject* knob = hueKnob.Get()) {
    const engine::Vector3 p = knob->transform().localPosition();
    // Maps hue 0 to 6 onto the strip with local zero at its middle: on a strip 120 high, hue 1.5
    // gives (0.25 - 0.5) * 120 = -30. DragTo uses the inverse.
    knob->transform().SetLocalPosition({p.x, (hue_ / 6.0f - 0.5f) * hueSize.y, 0.0f});
  }
  if (engine::GameObject* knob = satvalKnob.Get()) {
    knob->transform().SetLocalPosition(
        {(saturation_ - 0.5f) * squareSize.x, (brightness_ - 0.5f) * squareSize.y, 0.0f});
  }
  ApplyHue();
  ApplySaturationValue();
}

bool CUIColorPicker::PointerInside(const engine::GameObject* widget, const engine::Vector2& p) const {
  const engine::RectTransform* rect = widget ? widget->GetComponent<engine::RectTransform>() : nullptr;
  // A hidden widget takes no presses, even though its rectangle still exists.
  if (!rect || !widget->activeInHierarchy()) return false;
  const engine::Rect r = rect->ScreenRect();
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

void CUIColorPicker::DragTo(const engine::Vector2& p) {
  engine::GameObject* widget = drag_ == Drag::Hue ? hueGO.Get() : satvalGO.Get();
  engine::GameObject* knob = drag_ == Drag::Hue ? hueKnob.Get() : satvalKnob.Get();
  const engine::RectTransform* rect = widget ? widget->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return;
  const engine::Rect r = rect->ScreenRect();
  // Fractions across the widget, clamped to it; y counts up from the widget's bottom.
  const float fx = std::clamp((p.x - r.x) / std::max(r.width, 1.0f), 0.0f, 1.0f);
  // The pointer counts down from the top here, hence the flip: with the top at 100, height 200 and
  // pointer at 150, fy is 1 - 0.25 = 0.75, which makes the hue 4.5.
  const float fy = std::clamp(1.0f - (p.y - r.y) / std::max(r.height, 1.0f), 0.0f, 1.0f);
  const engine::Vector2 size = WidgetSize(widget);
  if (drag_ == Drag::Hue) {
    if (knob) {
      const engine::Vector3 old = knob->transform().localPosition();
      knob->transform().SetLocalPosition({old.x, (fy - 0.5f) * size.y, 0.0f});
    }
    hue_ = fy * 6.0f;
    ApplyHue();
    // The final colour depends on the hue too, so it is mixed and stored again although saturation
    // and brightness did not move.
    ApplySaturationValue();
  } else {
    if (knob) knob->transform().SetLocalPosition({(fx - 0.5f) * size.x, (fy - 0.5f) * size.y, 0.0f});
    saturation_ = fx;
    brightness_ = fy;
    ApplySaturationValue();
  }
}

void CUIColorPicker::OnFrame() {
  const engine::Input& input = engine::Input::Of(world());
  bool held = input.GetMouseButton(0);
  bool pressed = input.GetMouseButtonDown(0);
  engine::Vector2 bottomLeft = input.mousePosition();
  // A touch takes over from the mouse position and counts as held for as long as it is reported.
  if (input.touchCount() > 0) {
    const engine::Touch touch = input.GetTouch(0);
    held = true;
    pressed = pressed || touch.phase == engine::TouchPhase::Began;
    bottomLeft = touch.position;
  }
  // Input counts y up from the bottom while ScreenRect counts down from the top: on a screen 1080
  // high, y = 300 becomes 780.
  const engine::Vector2 pointer{bottomLeft.x, static_cast<float>(engine::Screen::Of(world()).height()) - bottomLeft.y};
  ChangeColor* paint = changeColor.Get();

  if (drag_ == Drag::None) {
    if (pressed) {
      if (PointerInside(hueGO.Get(), pointer)) {
        drag_ = Drag::Hue;
      } else if (PointerInside(satvalGO.Get(), pointer)) {
        drag_ = Drag::SatVal;
      }
      if (drag_ != Drag::None) {
        // Only a press on this picker paints: the paint component follows this picker's kind.
        if (paint) {
          paint->isDecal = decalPicker;
          paint->isDragging = true;
        }
        // Marks a colour that still has to be saved; it stays 1 until the drag has ended.
        isDraggingDone = 1;
        DragTo(pointer);
      }
    } else if (isDraggingDone == 1) {
      // Runs on a later frame than the release, which only resets drag_. Saving therefore happens
      // once per drag, and if a new drag starts first, it waits for that one to end.
      if (paint) {
        paint->isDragging = false;
        if (paint->isDecal) paint->SaveDecalColor(); else paint->SaveColor();
      }
      isDraggingDone = 0;
    }
    return;
  }
  // Only letting go ends a drag; a pointer that leaves the widget keeps dragging, and DragTo
  // clamps it to the edge.
  if (!held) {
    drag_ = Drag::None;
    return;
  }
  DragTo(pointer);
}

}  // namespace vorn
