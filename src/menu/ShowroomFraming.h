#pragma once
// Keeps the showroom camera's framing on screens narrower than the layout's shape: the menus are
// laid out for a 16:9 screen with the car between the panels, so on a 4:3 or 16:10 screen the
// camera widens its vertical field of view until it sees as far to the sides as it does at 16:9.
// The car then sits where the panels leave room for it, only smaller. Wider screens keep the
// camera's own field of view.

#include "platform/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class ShowroomFraming final : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Width over height of the screen the camera's field of view is chosen for.
  float referenceAspect = 16.0f / 9.0f;

  /// The vertical field of view (degrees) that shows at `aspect` what `fieldOfView` shows at
  /// referenceAspect across the screen (never less than fieldOfView).
  static float FieldOfViewFor(float fieldOfView, float referenceAspect, float aspect);

  void OnStart() override;
  void OnLateFrame() override;

 private:
  /// The camera's own field of view (degrees), taken on the first frame.
  float designFieldOfView_ = 0.0f;
  bool haveDesign_ = false;
};

}  // namespace vorn
