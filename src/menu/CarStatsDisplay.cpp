/*
 * Fills the shop's three bars and class label from figures in the car's template. OnFrame compares
 * the selector's car name with the last one shown and calls Of only when it differs. Of digs the
 * numbers out of the template's component list, puts a default in place of a missing one, and
 * scales each bar to 0..1.
 */
#include "menu/CarStatsDisplay.h"

#include <algorithm>

#include "menu/RGCarSelector.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vorn {

namespace {
// Figures at which a bar is full.
constexpr float kFullSpeedKmh = 360.0f;
constexpr float kFullPushNewtonMetresPerKg = 8.0f;  ///< first-gear wheel torque per kg of car
constexpr float kLightCarKg = 1000.0f;
constexpr float kHeavyCarKg = 2400.0f;

// The first component of the type wins. A null result is fine for Number, which then returns its
// fallback, so callers need no check in between.
const engine::DataValue* ComponentFields(const engine::DataValue& root, std::string_view type) {
  const engine::DataValue* components = root.Find("components");
  if (!components || !components->IsArray()) return nullptr;
  for (const engine::DataValue& component : components->AsArray()) {
    if (component.StringOr("type", "") == type) return component.Find("fields");
  }
  return nullptr;
}

float Number(const engine::DataValue* fields, std::string_view name, float fallback) {
  if (!fields) return fallback;
  const engine::DataValue* value = fields->Find(name);
  return value && value->IsNumber() ? static_cast<float>(value->AsNumber()) : fallback;
}
}  // namespace

void CarStatsDisplay::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<CarStatsDisplay>("CarStatsDisplay")
      .Field("shop", &CarStatsDisplay::shop)
      .Field("speedBar", &CarStatsDisplay::speedBar)
      .Field("accelerationBar", &CarStatsDisplay::accelerationBar)
      .Field("handlingBar", &CarStatsDisplay::handlingBar)
      .Field("classText", &CarStatsDisplay::classText);
}

CarStatsDisplay::Figures CarStatsDisplay::Of(const std::string& carName) {
  Figures figures;
  const auto car = engine::Resources::LoadTemplate("Cars/" + carName);
  if (!car) return figures;
  const engine::DataValue& root = car->root();
  const float topSpeed = Number(ComponentFields(root, "VornCarControllInput"), "topSpeed", 200.0f);
  // The floor of 1 keeps the division by mass below from meeting zero or a negative number.
  const float mass = std::max(1.0f, Number(ComponentFields(root, "Rigidbody"), "mass", 1500.0f));
  const engine::DataValue* drivetrain = ComponentFields(root, "VornDrivetrain");
  const float torque = Number(drivetrain, "maxTorque", 400.0f);
  const float finalDrive = Number(drivetrain, "finalDriveRatio", 3.5f);
  float firstGear = 3.0f;
  // Entry 2 of the ratio list is taken as first gear; a shorter list or a non-number keeps 3.0.
  if (const engine::DataValue* gears = drivetrain ? drivetrain->Find("gearRatios") : nullptr;
      gears && gears->IsArray() && gears->AsArray().size() > 2 && gears->AsArray()[2].IsNumber()) {
    firstGear = static_cast<float>(gears->AsArray()[2].AsNumber());
  }
  figures.speed = std::clamp(topSpeed / kFullSpeedKmh, 0.0f, 1.0f);
  // With the defaults: 400 * 3 * 3.5 / 1500 = 2.8 per kg, and 2.8 / 8 fills 0.35 of the bar.
  figures.acceleration = std::clamp(torque * firstGear * finalDrive / mass / kFullPushNewtonMetresPerKg, 0.0f, 1.0f);
  // Gives 1 at 1000 kg or less, 0.65 at 1700, 0.3 at 2400 and 0 from 3000 kg on.
  figures.handling = std::clamp(1.0f - (mass - kLightCarKg) / (kHeavyCarKg - kLightCarKg) * 0.7f, 0.0f, 1.0f);
  figures.carClass = topSpeed >= 330.0f ? "S" : topSpeed >= 300.0f ? "A" : topSpeed >= 260.0f ? "B" : "C";
  return figures;
}

void CarStatsDisplay::OnFrame() {
  const RGCarSelector* selector = shop.Get();
  if (!selector || selector->carName == shown_) return;
  // Remembered before the lookup, so a car without a template is tried once and not again each
  // frame.
  shown_ = selector->carName;
  const Figures figures = Of(shown_);
  if (engine::Image* bar = speedBar.Get()) bar->fillAmount = figures.speed;
  if (engine::Image* bar = accelerationBar.Get()) bar->fillAmount = figures.acceleration;
  if (engine::Image* bar = handlingBar.Get()) bar->fillAmount = figures.handling;
  if (engine::Text* label = classText.Get()) label->text = figures.carClass.empty() ? "" : "CLASS " + figures.carClass;
}

}  // namespace vorn
