#pragma once
// A driving meter that times how long something has held on the followed car without a break
// (below a speed, no wheel spinning), on the label of its object. Each kind says what holds.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

namespace vorn {

class VornCarControllInput;

class ElapsedTimeMeter : public engine::Component {
 public:
  void OnStart() override;
  void OnFrame() override;
  float EllapsedTime() const { return ellapsedTime; }

  /// s since the condition last broke.
  float ellapsedTime = 0.0f;
  engine::Handle<engine::Text> myText;
  bool hasText = false;
  /// How the label shows the value: decimal places (negative: the shortest form) and a unit after it.
  int shownDecimals = -1;
  std::string shownUnit;

 protected:
  /// Whether the timed condition holds on the followed car this frame.
  virtual bool Holds(const VornCarControllInput& inputs) const = 0;
};

}  // namespace vorn
