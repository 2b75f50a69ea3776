#pragma once
// The on-screen touch controls of a race: a list of layouts (VornUIMobileControlsLayout), one of
// which is shown while a player drives with the mobile control type. Each UI pass draws the shown
// layout's buttons; the player's controls ask which buttons are held and how the device is tilted.
//
// A button counts as held while a finger on the screen lies inside it (edges: the left and top
// edges are inside, the right and bottom ones are not). ClearInput forgets the fingers now on the
// screen: a button they hold counts again only once they have been lifted, so a layout switch
// leaves no pedal stuck.

#include <array>
#include <set>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/World.h"
#include "race/car/VornUIMobileControlsLayout.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornUIMobileControls : public engine::Component {
 public:
  enum class Button { Throttle, Brake, Left, Right, Handbrake, Nitro, ShiftUp, ShiftDown };
  static constexpr int kButtonCount = 8;

  static void Register(engine::ComponentRegistry& registry);

  /// The race's mobile controls, or nullptr when the scene has none.
  static VornUIMobileControls* Instance(engine::World& world);

  /// The available on-screen layouts.
  std::vector<VornUIMobileControlsLayout> mobileControlsLayouts;
  /// Index of the layout shown.
  int selectedLayout = 0;
  /// The layout is drawn and read (set while a player uses the mobile control type).
  bool showControls = false;

  /// Shows layout `index`; an index outside the list shows layout 0 (warning). False when there
  /// is no layout at all.
  bool ShowLayout(int index);
  void HideControls() { showControls = false; }
  /// The shown layout, or nullptr when hidden or the list is empty.
  const VornUIMobileControlsLayout* CurrentLayout() const;

  /// Held this frame (false while hidden or when the layout has no such button).
  bool IsHeld(Button button) const;
  /// Held this frame and not in the last one.
  bool WentDown(Button button) const;
  /// Steering from the device's tilt, -1..1 (0 when the layout steers by buttons).
  float TiltSteer() const;
  /// Forgets the fingers now on the screen (see the top of this file).
  void ClearInput();

  /// A button's rectangle in pixels (origin top left) on its world's screen.
  engine::Rect PixelRect(const engine::Rect& share) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnLateFrame() override;
  void OnGui() override;

 private:
  const engine::Rect& RectOf(const VornUIMobileControlsLayout& layout, Button button) const;
  bool HeldNow(Button button) const;

  // The instance kept for each world: a second world in the process finds its own.
  struct KeptInstance {
    engine::Handle<VornUIMobileControls> handle;
  };
  static engine::Handle<VornUIMobileControls>& Kept(const engine::World& world) { return world.State<KeptInstance>().handle; }
  std::array<bool, kButtonCount> heldLastFrame_{};
  /// Fingers cleared by ClearInput that are still down.
  std::set<int> ignoredFingers_;
};

}  // namespace vorn
