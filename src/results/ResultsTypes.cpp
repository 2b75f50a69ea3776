/*
 * Hands one component registry to the Register function of each results component in turn, so a
 * single call makes them known to it.
 */
#include "results/ResultsTypes.h"

#include "results/CarDamagePercentage.h"
#include "results/FinishUI.h"
#include "results/FireworksTrigger.h"
#include "results/LongitudinalGForce.h"
#include "results/TimeBellowSpeed.h"
#include "results/TimeWheelSpin.h"
#include "results/RotateMoney.h"

namespace vorn {

void RegisterResultsTypes(engine::ComponentRegistry& registry) {
  FinishUI::Register(registry);
  FireworksTrigger::Register(registry);
  RotateMoney::Register(registry);
  // Declared in RotateMoney.h beside RotateMoney, so it has no include of its own.
  FinishUIAnimations::Register(registry);
  CarDamagePercentage::Register(registry);
  LongitudinalGForce::Register(registry);
  TimeBellowSpeed::Register(registry);
  TimeWheelSpin::Register(registry);
}

}  // namespace vorn
