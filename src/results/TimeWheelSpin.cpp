/*
 * Supplies the grip condition for its elapsed-time meter, judged by the worst wheel of the car.
 */
#include "results/TimeWheelSpin.h"

#include <algorithm>
#include <limits>

#include "platform/data/ComponentRegistry.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornWheel.h"

namespace vorn {

void TimeWheelSpin::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<TimeWheelSpin>("TimeWheelSpin")
      .Field("minWheelSpinPercentage", &TimeWheelSpin::minWheelSpinPercentage)
      .Field<int>("shownDecimals", &TimeWheelSpin::shownDecimals)
      .Field<std::string>("shownUnit", &TimeWheelSpin::shownUnit);
}

bool TimeWheelSpin::Holds(const VornCarControllInput& inputs) const {
  // Starts at the lowest float so that the first wheel found replaces it, even with a negative
  // sum.
  float spin = -std::numeric_limits<float>::max();
  for (const auto& handle : inputs.wheels) {
    if (const VornWheel* wheel = handle.Get()) spin = std::max(spin, wheel->unitAngle + wheel->unitSlip);
  }
  // With the limit at 0.5, wheel sums of 0.3 and 0.55 give a spin of 0.55 and the condition fails.
  return minWheelSpinPercentage > spin;
}

}  // namespace vorn
