#pragma once
// Camera and driving-aid keys on the race camera, and the optional aid indicator.
//
// Keys act on the frame they go down, never while the game is paused (time scale 0), in this
// order: V next view; C next car to follow; B back to the player's car; X road-side camera on or
// off; T traction control, E stability control, H steering help, B anti-lock brakes on or off
// (B thus also flips the anti-lock brakes). A camera change sets the field of view to 50 degrees.
// The controller's view button (the player's control assignment, cameraViewButton) acts as V.
//
// The indicator (shown when disableGUI is false) draws one icon per aid, anti-lock brakes,
// stability control, steering help, traction control, in a row at the bottom from 28 % of the
// screen width: normal, switched off, or lit while the aid acts (an aid both off and acting shows
// as acting), with a "Digital input" toggle above the row.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/TextureRef.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class VornCarCamera;
class VornCarControllInput;

class CameraControll : public engine::Component {
 public:
  CameraControll();
  static void Register(engine::ComponentRegistry& registry);

  /// Field of view (degrees) after a camera change.
  static constexpr float kFieldOfView = 50.0f;
  /// Side of an aid icon as a share of the screen height.
  static constexpr float kAidIconShare = 0.085f;
  /// Margin kept free at the screen's edges, as a share of its height.
  static constexpr float kSafeMargin = 0.03f;

  engine::Handle<VornCarCamera> carCamera;
  /// The aid indicator is hidden.
  bool disableGUI = true;
  /// The road-side camera is on.
  bool roadcamera = false;
  engine::TextureRef absIcon, absIconoff, absIcontrig;
  engine::TextureRef tclIcon, tclIconoff, tclIcontrig;
  engine::TextureRef espIcon, espIconoff, espIcontrig;
  engine::TextureRef steerHelpIcon, steerHelpIconoff, steerHelpIcontrig;

  /// The indicator's image for one aid.
  static const engine::TextureRef& AidImage(bool enabled, bool triggered, const engine::TextureRef& normal,
                                            const engine::TextureRef& off, const engine::TextureRef& trig);

  void OnStart() override;
  void OnFrame() override;
  void OnGui() override;

 private:
  void SetFieldOfView(float degrees);
  VornCarControllInput* CurrentCarInputs() const;
};

}  // namespace vorn
