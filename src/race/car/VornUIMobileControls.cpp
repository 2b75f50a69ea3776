/*
 * Turns screen touches and device tilt into button states and steering for the layout now shown.
 * Both button queries go through HeldNow, which tests the live touches against the layout's
 * rectangles scaled to pixels. Two things carry over between frames: last frame's button states,
 * which WentDown compares with, and the fingers ClearInput told it to ignore. OnLateFrame renews
 * both, so WentDown has to be asked earlier in the frame. While CurrentLayout gives nullptr, the
 * queries answer false or zero and nothing is drawn.
 */
#include "race/car/VornUIMobileControls.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Gui.h"
#include "platform/window/Screen.h"

namespace vorn {

namespace {

// Indexed by the numeric value of Button, so the order here must match the enum.
constexpr std::array<const char*, VornUIMobileControls::kButtonCount> kButtonLabels = {
    "GAS", "BRAKE", "<", ">", "HAND", "NITRO", "UP", "DOWN"};

}  // namespace

void VornUIMobileControls::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornUIMobileControls>("VornUIMobileControls")
      .Field("mobileControlsLayouts", &VornUIMobileControls::mobileControlsLayouts)
      .Field("selectedLayout", &VornUIMobileControls::selectedLayout)
      .Field("showControls", &VornUIMobileControls::showControls);
}

// Searches the world only while the kept handle is empty; a scene without mobile controls is
// searched again on each call.
VornUIMobileControls* VornUIMobileControls::Instance(engine::World& world) {
  engine::Handle<VornUIMobileControls>& kept = Kept(world);
  if (!kept) {
    kept = world.FindObjectOfType<VornUIMobileControls>();
  }
  return kept.Get();
}

void VornUIMobileControls::OnEnable() { Kept(world()) = this; }

// Clears the kept handle only if it still points here, so disabling an older instance does not
// drop one enabled after it.
void VornUIMobileControls::OnDisable() {
  if (Kept(world()).Get() == this) {
    Kept(world()) = {};
  }
}

bool VornUIMobileControls::ShowLayout(int index) {
  if (mobileControlsLayouts.empty()) {
    engine::Log::Warning("VornUIMobileControls: there is no on-screen layout to show.");
    showControls = false;
    return false;
  }
  if (index < 0 || index >= static_cast<int>(mobileControlsLayouts.size())) {
    engine::Log::Warning("VornUIMobileControls: there is no on-screen layout " + std::to_string(index) + " (" +
                         std::to_string(mobileControlsLayouts.size()) + " layouts); layout 0 is shown.");
    index = 0;
  }
  // The held record belongs to the old layout's rectangles. Showing the same layout again keeps
  // it, so a finger already resting on a button does not read as a new press.
  if (index != selectedLayout || !showControls) {
    heldLastFrame_.fill(false);
  }
  selectedLayout = index;
  showControls = true;
  return true;
}

const VornUIMobileControlsLayout* VornUIMobileControls::CurrentLayout() const {
  if (!showControls || selectedLayout < 0 || selectedLayout >= static_cast<int>(mobileControlsLayouts.size())) {
    return nullptr;
  }
  return &mobileControlsLayouts[static_cast<size_t>(selectedLayout)];
}

// The reference points into the layout list, so it holds only until that list changes. Unknown
// values fall through to the shift-down rectangle.
const engine::Rect& VornUIMobileControls::RectOf(const VornUIMobileControlsLayout& layout, Button button) const {
  switch (button) {
    case Button::Throttle: return layout.throttleButton;
    case Button::Brake: return layout.brakeButton;
    case Button::Left: return layout.leftButton;
    case Button::Right: return layout.rightButton;
    case Button::Handbrake: return layout.handbrakeButton;
    case Button::Nitro: return layout.nitroButton;
    case Button::ShiftUp: return layout.shiftUpButton;
    case Button::ShiftDown:
    default: return layout.shiftDownButton;
  }
}

// Reads the screen size on each call, so buttons follow a resize. On a 1000 x 500 screen the share
// (0.8, 0.7, 0.2, 0.3) becomes (800, 350, 200, 150).
engine::Rect VornUIMobileControls::PixelRect(const engine::Rect& share) const {
  const float width = static_cast<float>(engine::Screen::Of(world()).width());
  const float height = static_cast<float>(engine::Screen::Of(world()).height());
  return {share.x * width, share.y * height, share.width * width, share.height * height};
}

bool VornUIMobileControls::HeldNow(Button button) const {
  const VornUIMobileControlsLayout* layout = CurrentLayout();
  if (!layout) {
    return false;
  }
  const engine::Rect& share = RectOf(*layout, button);
  if (share.width <= 0.0f || share.height <= 0.0f) {
    return false;
  }
  const engine::Rect pixels = PixelRect(share);
  const float screenHeight = static_cast<float>(engine::Screen::Of(world()).height());
  for (const engine::Touch& touch : engine::Input::Of(world()).touches()) {
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled ||
        ignoredFingers_.contains(touch.fingerId)) {
      continue;
    }
    // Touch positions are converted to GUI coordinates first, because the rectangles have their
    // origin at the top left.
    if (pixels.Contains(engine::ScreenToGuiPoint(touch.position, screenHeight))) {
      return true;
    }
  }
  return false;
}

bool VornUIMobileControls::IsHeld(Button button) const { return HeldNow(button); }

bool VornUIMobileControls::WentDown(Button button) const {
  return HeldNow(button) && !heldLastFrame_[static_cast<size_t>(button)];
}

float VornUIMobileControls::TiltSteer() const {
  const VornUIMobileControlsLayout* layout = CurrentLayout();
  if (!layout || !layout->tiltSteering) {
    return 0.0f;
  }
  const float x = engine::Input::Of(world()).acceleration().x;
  // With sensitivity 1.5, an acceleration of 0.4 steers 0.6, while 0.8 gives 1.2 and is clamped to
  // 1.
  return std::clamp(x * layout->tiltSensitivity, -1.0f, 1.0f);
}

void VornUIMobileControls::ClearInput() {
  ignoredFingers_.clear();
  for (const engine::Touch& touch : engine::Input::Of(world()).touches()) {
    ignoredFingers_.insert(touch.fingerId);
  }
  heldLastFrame_.fill(false);
}

void VornUIMobileControls::OnLateFrame() {
  // Lifted fingers are forgotten, so a new touch with the same id counts again.
  std::set<int> stillDown;
  for (const engine::Touch& touch : engine::Input::Of(world()).touches()) {
    if (ignoredFingers_.contains(touch.fingerId) && touch.phase != engine::TouchPhase::Ended &&
        touch.phase != engine::TouchPhase::Canceled) {
      stillDown.insert(touch.fingerId);
    }
  }
  ignoredFingers_ = std::move(stillDown);
  // Runs while hidden too: HeldNow is then false, which empties the record.
  for (int i = 0; i < kButtonCount; ++i) {
    heldLastFrame_[static_cast<size_t>(i)] = HeldNow(static_cast<Button>(i));
  }
}

void VornUIMobileControls::OnGui() {
  const VornUIMobileControlsLayout* layout = CurrentLayout();
  if (!layout) {
    return;
  }
  for (int i = 0; i < kButtonCount; ++i) {
    const engine::Rect& share = RectOf(*layout, static_cast<Button>(i));
    if (share.width > 0.0f && share.height > 0.0f) {
      engine::Gui::Box(PixelRect(share), kButtonLabels[static_cast<size_t>(i)]);
    }
  }
}

}  // namespace vorn
