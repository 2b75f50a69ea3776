/*
 * Turns the followed car's state into label texts, a needle rotation and bar fills. OnFrame adds
 * up time and, once refreshInterval has passed, hands the current car to Show, which can also be
 * called directly to skip that wait. Show remembers the speed, gear and boost kind it last wrote
 * and touches those labels only on a change, while the bar fills are set on each call that finds a
 * drivetrain.
 */
#include "race/hud/RaceHudGauges.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornDrivetrain.h"
#include "race/control/VornStatistics.h"
#include "race/hud/VornUIUtility.h"

namespace vorn {

void RaceHudGauges::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<RaceHudGauges>("RaceHudGauges")
      .Field("speedText", &RaceHudGauges::speedText)
      .Field("gearText", &RaceHudGauges::gearText)
      .Field("speedNeedle", &RaceHudGauges::speedNeedle)
      .Field("revFill", &RaceHudGauges::revFill)
      .Field("boostFill", &RaceHudGauges::boostFill)
      .Field("boostLabel", &RaceHudGauges::boostLabel)
      .Field("topSpeed", &RaceHudGauges::topSpeed)
      .Field("stopAngle", &RaceHudGauges::stopAngle)
      .Field("topAngle", &RaceHudGauges::topAngle)
      .Field("nitroCapacity", &RaceHudGauges::nitroCapacity)
      .Field("refreshInterval", &RaceHudGauges::refreshInterval);
}

std::string RaceHudGauges::GearText(DrivetrainGear gear) {
  if (gear <= VornDrivetrain::kReverse) return "R";
  if (gear == VornDrivetrain::kNeutral) return "N";
  return std::to_string(ForwardGearNumber(gear));
}

void RaceHudGauges::OnFrame() {
  sinceRefresh_ += world().time().unscaledDeltaTime();
  // sinceRefresh_ starts at 1e6, so the first frame passes this test at once with an ordinary
  // interval.
  if (sinceRefresh_ < refreshInterval) return;
  sinceRefresh_ = 0.0f;
  if (const VornCarControllerAI* car = VornStatistics::CurrentCar(world()).Get()) Show(*car);
}

void RaceHudGauges::Show(const VornCarControllerAI& car) {
  const VornCarControllInput* input = car.carInputs.Get();
  // The fallback multiplies by 3.6 to get km/h: 50 becomes 180.
  const float speed = input ? input->carSpeed : car.GetCarSpeed() * 3.6f;  // km/h
  const int shown = static_cast<int>(std::lround(std::max(speed, 0.0f)));
  // The needle turns only when the rounded number changes, so it moves in steps of about 1 km/h.
  // shownSpeed_ starts at -1, which the clamped value can't equal, so the first call sets both
  // label and needle.
  if (shown != shownSpeed_) {
    shownSpeed_ = shown;
    if (engine::Text* label = speedText.Get()) label->text = std::to_string(shown);
    VornUIUtility::UpdateRotation(speedNeedle.Get(), speed, topSpeed, stopAngle, topAngle);
  }
  const VornDrivetrain* drivetrain = car.drivetrain.Get();
  // Without a drivetrain the speed is already up to date, but gear, bars and boost label keep what
  // they last showed.
  if (!drivetrain) return;
  if (drivetrain->gear != shownGear_) {  // also when no gear was shown yet
    shownGear_ = drivetrain->gear;
    if (engine::Text* label = gearText.Get()) label->text = GearText(drivetrain->gear);
  }
  if (engine::Image* rev = revFill.Get()) {
    // The floor of 1 keeps the division valid when both limits are equal. With limits 1000 and
    // 7000, 4000 rpm fills half the bar.
    const float span = std::max(drivetrain->maxRPM - drivetrain->minRPM, 1.0f);
    rev->fillAmount = std::clamp((drivetrain->rpm - drivetrain->minRPM) / span, 0.0f, 1.0f);
  }
  // A car that set out with nitro shows its nitro (down to empty); one without shows its fuel.
  if (&car != shownCar_) {
    shownCar_ = &car;
    // Decided once when the shown car changes, so nitro gained later by the same car doesn't
    // switch a fuel bar over.
    carHasNitro_ = drivetrain->nitroFuel > 0.0f;
  }
  const bool nitro = carHasNitro_;
  if (engine::Image* boost = boostFill.Get()) {
    const float tank = std::max(drivetrain->fuelTankCapacity, 1e-3f);
    // Negative fuel counts as a full tank, which gives a fill of 1.
    const float fuel = drivetrain->fuel < 0.0f ? tank : drivetrain->fuel;
    boost->fillAmount = nitro ? std::clamp(drivetrain->nitroFuel / std::max(nitroCapacity, 1e-3f), 0.0f, 1.0f)
                              : std::clamp(fuel / tank, 0.0f, 1.0f);
  }
  const int kind = nitro ? 1 : 0;
  if (kind != shownBoostKind_) {
    shownBoostKind_ = kind;
    if (engine::Text* label = boostLabel.Get()) label->text = nitro ? "NITRO" : "FUEL";
  }
}

}  // namespace vorn
