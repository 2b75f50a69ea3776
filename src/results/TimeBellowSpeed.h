#pragma once
// How long the followed car has been below a speed without a break, on the label of its object.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

/// How long the followed car has been below minSpd without a break (s).
class TimeBellowSpeed : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
  void OnStart() override;
  void OnFrame() override;
  float EllapsedTime() const { return ellapsedTime; }

  /// In the unit of the input adapter's carSpeed.
  float minSpd = 10.0f;
  float ellapsedTime = 0.0f;
  engine::Handle<engine::Text> myText;
  bool hasText = false;
  /// How the label shows the value: decimal places (negative: the shortest form) and a unit after it.
  int shownDecimals = -1;
  std::string shownUnit;
};

}  // namespace vorn
