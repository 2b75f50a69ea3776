#include "results/TimeWheelSpin.h"

#include <algorithm>
#include <limits>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornWheel.h"
#include "results/DrivingMeters.h"

namespace vorn {

void TimeWheelSpin::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<TimeWheelSpin>("TimeWheelSpin")
      .Field("minWheelSpinPercentage", &TimeWheelSpin::minWheelSpinPercentage)
      .Field("shownDecimals", &TimeWheelSpin::shownDecimals)
      .Field("shownUnit", &TimeWheelSpin::shownUnit);
}

void TimeWheelSpin::OnStart() { driving_meters::FindOwnLabel(gameObject(), myText, hasText); }

void TimeWheelSpin::OnFrame() {
  const VornCarControllInput* inputs = driving_meters::CurrentCarInputs(world());
  if (!inputs) return;
  float spin = -std::numeric_limits<float>::max();
  for (const auto& handle : inputs->wheels) {
    if (const VornWheel* wheel = handle.Get()) spin = std::max(spin, wheel->unitAngle + wheel->unitSlip);
  }
  ellapsedTime = minWheelSpinPercentage > spin ? ellapsedTime + world().time().deltaTime() : 0.0f;
  driving_meters::ShowValue(myText, hasText, ellapsedTime, shownDecimals, shownUnit);
}

}  // namespace vorn
