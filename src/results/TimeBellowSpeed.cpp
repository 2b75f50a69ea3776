#include "results/TimeBellowSpeed.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "results/DrivingMeters.h"

namespace vorn {

void TimeBellowSpeed::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<TimeBellowSpeed>("TimeBellowSpeed")
      .Field("minSpd", &TimeBellowSpeed::minSpd)
      .Field("shownDecimals", &TimeBellowSpeed::shownDecimals)
      .Field("shownUnit", &TimeBellowSpeed::shownUnit);
}

void TimeBellowSpeed::OnStart() { driving_meters::FindOwnLabel(gameObject(), myText, hasText); }

void TimeBellowSpeed::OnFrame() {
  const VornCarControllInput* inputs = driving_meters::CurrentCarInputs(world());
  if (!inputs) return;
  ellapsedTime = inputs->carSpeed < minSpd ? ellapsedTime + world().time().deltaTime() : 0.0f;
  driving_meters::ShowValue(myText, hasText, ellapsedTime, shownDecimals, shownUnit);
}

}  // namespace vorn
