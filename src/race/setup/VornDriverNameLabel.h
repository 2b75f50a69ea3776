#pragma once
// The name label put above a car (AddDriverNameLabel): a small world-space canvas whose text
// shows the driver's name of the car it is parented to, kept up to date while the race runs.
// Seen from the race camera it keeps a readable size: hidden on the followed car and when the
// camera is right on top of a car (it would fill the screen), and never drawn smaller than a legible share of the screen's
// height: further away it grows so its letters keep that size (while it fades out it is readable,
// or gone).
// The tags of a race are decided together once a frame, so traffic stays readable: a tag fades out
// with distance, only the few nearest show, of two overlapping tags only the nearer car's shows,
// and no tag sits under or across a HUD panel (NameTagDeclutter holds the rule).
// While a screen covers the race (the finish screen, the pause menu, the championship standings)
// every tag is hidden: the tags are drawn over the 3D view, and text must not show through a panel.

#include <string>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class Camera;
class Canvas;
class CanvasGroup;
class ComponentRegistry;
class RectTransform;
class Text;
class World;
}

namespace vorn {

class VornCarControllerAI;
struct NameTagCandidate;

class VornDriverNameLabel : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnFrame() override;
  void OnLateFrame() override;

  static constexpr float kNearestShown = 10.0f;  // m from the main camera
  /// The least height of the tag's letters (its font size) on the screen, as a share of the screen's
  /// height: 18 px at 720 px, 27 px at 1080 px.
  static constexpr float kLeastFontShareOfScreenHeight = 0.025f;

  /// The screens that cover the race, each setting and clearing its own cover.
  enum class Cover : unsigned { FinishScreen = 1u, PauseMenu = 2u };
  /// Screen `by` covers the race in `world`, or no longer does (the finish screen covers it from
  /// the finish until a restart or until it goes, the pause menu while paused): no name tag is
  /// drawn while any screen covers the race.
  static void SetCovered(engine::World& world, Cover by, bool covered);
  /// The tags are hidden: a screen covers the race, or the championship standings window is up.
  static bool Covered(engine::World& world);

  /// The text shown, "" until the label sits on a car with a driver.
  const std::string& shownName() const { return shownName_; }
  /// How strongly the tag is drawn this frame: 0 (not at all) to 1.
  float shownAlpha() const { return shownAlpha_; }

  /// The camera's matrices, taken once a frame for every tag.
  struct View {
    engine::Matrix4x4 worldToCamera;
    engine::Matrix4x4 projection;
    engine::Rect pixels;     ///< the camera's rectangle, pixels, origin bottom left
    float screenHeight = 0;  ///< pixels
    float nearClipPlane = 0;
    engine::Vector3 eye;
    /// The car the camera follows: its own tag is never drawn (the player knows their name, and
    /// behind the car the tag would float over the road ahead).
    const VornCarControllerAI* followedCar = nullptr;
  };
  /// Sizes the tag for the camera and says where on the screen it would be drawn.
  void Prepare(const View& view, bool covered, NameTagCandidate& candidate);
  /// Draws the tag at `alpha` (0 hides it).
  void Apply(float alpha);

 private:
  /// How much larger than the template the tag is drawn at `position` so its letters keep the least
  /// legible size (1 where they are that large already).
  float LegibleGrowth(const View& view, const engine::Vector3& position) const;
  /// The car's driver, found once the label sits on the car.
  engine::Handle<VornCarControllerAI> driver_;
  /// The label's own canvas, found on the first late frame.
  engine::Handle<engine::Canvas> canvas_;
  /// Fades the whole tag; added on the first late frame when the template has none.
  engine::Handle<engine::CanvasGroup> fade_;
  /// The name's text, measured for the tag's box on the screen.
  engine::Handle<engine::Text> text_;
  engine::Handle<engine::RectTransform> rect_;
  std::string shownName_;
  /// The template's scale, taken on the first frame (the label's size at close range).
  engine::Vector3 baseScale_;
  bool haveBaseScale_ = false;
  bool onBoard_ = false;
  float shownAlpha_ = 0.0f;
};

}  // namespace vorn
