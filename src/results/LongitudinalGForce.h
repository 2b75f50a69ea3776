#pragma once
// The followed car's longitudinal acceleration in g: the change of its forward body velocity since
// the last frame over the frame's time, eased in by ten physics steps' share (at most 1) per frame
// so that one bumpy frame does not throw the figure about.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

class LongitudinalGForce : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
  void OnStart() override;
  void OnFrame() override;
  float TotalGForce() const { return totalGForce; }

  float totalGForce = 0.0f;
  engine::Handle<engine::Text> myText;
  bool hasText = false;
  /// How the label shows the value: decimal places (negative: the shortest form) and a unit after it.
  int shownDecimals = -1;
  std::string shownUnit;
  /// Forward body velocity of the previous frame (m/s).
  float lastVelocity = 0.0f;
};

}  // namespace vorn
