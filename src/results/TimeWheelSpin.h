#pragma once
// How long no wheel of the followed car has spun or slid past a share of its peak grip, on the
// label of its object.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

/// How long no wheel of the followed car has reached minWheelSpinPercentage of angle plus slip (s).
class TimeWheelSpin : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
  void OnStart() override;
  void OnFrame() override;
  float EllapsedTime() const { return ellapsedTime; }

  float minWheelSpinPercentage = 0.5f;
  float ellapsedTime = 0.0f;
  engine::Handle<engine::Text> myText;
  bool hasText = false;
  /// How the label shows the value: decimal places (negative: the shortest form) and a unit after it.
  int shownDecimals = -1;
  std::string shownUnit;
};

}  // namespace vorn
