/*
 * Drives the throttle for the player: full on the grid, then whatever the brake leaves. It also
 * brings the car out of reverse when no pedal is used, and shifts up once when racing begins.
 */
#include "race/common/RaceState.h"
#include "race/player/AutoThrottle.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornDrivetrain.h"
#include "race/control/VornStatistics.h"

namespace vorn {

namespace {
constexpr float kStandstillKmh = 1.0f;  // km/h
}  // namespace

void AutoThrottle::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<AutoThrottle>("AutoThrottle")
      .Field("carInput", &AutoThrottle::carInput)
      .Field("once", &AutoThrottle::once);
}

void AutoThrottle::OnStart() {
  if (!carInput) {
    carInput = gameObject().GetComponent<VornCarControllInput>();
  }
  // Switches itself off on a car with no input adapter or with carPilot unset.
  if (!carInput || !carInput->carPilot) {
    SetEnabled(false);
  }
}

void AutoThrottle::OnLateFrame() {
  VornCarControllInput* input = carInput.Get();
  if (!input) {
    return;
  }
  if (!RaceState::Of(world()).canRace) {
    input->setThrottleInput(1.0f);  // the engine revs on the grid
    return;
  }
  VornDrivetrain* train = input->Drivetrain();
  // A car rolling in reverse is first slowed by the handbrake; first gear is requested only below
  // 1 km/h.
  if (train && input->actualInputTorque == 0.0f && input->actualBrake == 0.0f && train->gear == VornDrivetrain::kReverse) {
    if (input->carSpeed < kStandstillKmh) {
      train->gearWanted = VornDrivetrain::kFirst;
    } else {
      input->setHandBrakeInput(1.0f);
    }
  }
  // A brake of 0.3 leaves a throttle of 0.7.
  input->setThrottleInput(1.0f - input->actualBrake);
  // A car whose once field is already set skips this shift.
  if (!once) {
    once = true;
    input->shiftUp();
  }
}

}  // namespace vorn
