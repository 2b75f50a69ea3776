#pragma once
// How long no wheel of the followed car has spun or slid past a share of its peak grip, on the
// label of its object.

#include "results/ElapsedTimeMeter.h"

namespace engine {
class ComponentRegistry;
}

namespace vorn {

/// How long no wheel of the followed car has reached minWheelSpinPercentage of angle plus slip (s).
class TimeWheelSpin : public ElapsedTimeMeter {
 public:
  static void Register(engine::ComponentRegistry& registry);

  float minWheelSpinPercentage = 0.5f;

 protected:
  bool Holds(const VornCarControllInput& inputs) const override;
};

}  // namespace vorn
