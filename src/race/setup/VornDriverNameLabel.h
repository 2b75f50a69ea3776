#pragma once
// The name label put above a car (AddDriverNameLabel): a small world-space canvas whose text
// shows the driver's name of the car it is parented to, kept up to date while the race runs.
// Seen from the race camera it keeps a readable size: hidden when the camera is right on top of
// the car (it would fill the screen), grown with distance further away, hidden when too far.
// While a screen covers the race (the finish screen, the pause menu, the championship standings)
// every tag is hidden: the tags are drawn over the 3D view, and text must not show through a panel.

#include <string>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class Canvas;
class ComponentRegistry;
class World;
}

namespace vorn {

class VornCarControllerAI;

class VornDriverNameLabel : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  void OnFrame() override;
  void OnLateFrame() override;

  static constexpr float kNearestShown = 10.0f;       // m from the main camera
  static constexpr float kFarthestShown = 250.0f;     // m
  static constexpr float kConstantSizeFrom = 40.0f;   // m; beyond, the label keeps its size on screen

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

 private:
  /// The car's driver, found once the label sits on the car.
  engine::Handle<VornCarControllerAI> driver_;
  /// The label's own canvas, found on the first late frame.
  engine::Handle<engine::Canvas> canvas_;
  std::string shownName_;
  /// The template's scale, taken on the first frame (the label's size at close range).
  engine::Vector3 baseScale_;
  bool haveBaseScale_ = false;
};

}  // namespace vorn
