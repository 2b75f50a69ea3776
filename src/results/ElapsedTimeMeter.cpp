/*
 * Adds up frame time while the derived meter's Holds is true and drops to 0 on a frame where it is
 * false; with no followed car, time and label stay as they are.
 */
#include "results/ElapsedTimeMeter.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "results/DrivingMeters.h"

namespace vorn {

void ElapsedTimeMeter::OnStart() { driving_meters::FindOwnLabel(gameObject(), myText, hasText); }

void ElapsedTimeMeter::OnFrame() {
  const VornCarControllInput* inputs = driving_meters::CurrentCarInputs(world());
  if (!inputs) return;
  ellapsedTime = Holds(*inputs) ? ellapsedTime + world().time().deltaTime() : 0.0f;
  driving_meters::ShowValue(myText, hasText, ellapsedTime, shownDecimals, shownUnit);
}

}  // namespace vorn
