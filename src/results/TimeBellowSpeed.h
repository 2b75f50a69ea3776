#pragma once
// How long the followed car has been below a speed without a break, on the label of its object.

#include "results/ElapsedTimeMeter.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

/// How long the followed car has been below minSpd without a break (s).
class TimeBellowSpeed : public ElapsedTimeMeter {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// In the unit of the input adapter's carSpeed.
  float minSpd = 10.0f;

 protected:
  bool Holds(const VornCarControllInput& inputs) const override;
};

}  // namespace vorn
