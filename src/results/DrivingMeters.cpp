/*
 * Reads the followed car and formats numbers for the meters, keeping no state of its own. A meter
 * hands in its label and hasText, which FindOwnLabel fills and ShowValue later checks.
 */
#include "results/DrivingMeters.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/control/VornStatistics.h"

namespace vorn::driving_meters {

VornCarControllInput* CurrentCarInputs(const engine::World& world) {
  VornCarControllerAI* car = VornStatistics::CurrentCar(world).Get();
  return car ? car->carInputs.Get() : nullptr;
}

std::string NumberText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// With 1 decimal the zero limit is 0.05, so -0.04 shows as 0.0 while -0.06 shows as -0.1.
std::string MeterText(float value, int decimals, const std::string& unit) {
  if (decimals < 0) return NumberText(value) + unit;
  // Room for the longest case: a sign, 39 digits of the largest float, the point, 6 decimals and
  // the terminator make 48.
  char buffer[48];
  // "-0.0" reads as a fault on a meter: a value that rounds to zero shows as zero.
  const double shown = std::abs(value) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : static_cast<double>(value);
  std::snprintf(buffer, sizeof buffer, "%.*f", std::min(decimals, 6), shown);
  return buffer + unit;
}

void FindOwnLabel(engine::GameObject& object, engine::Handle<engine::Text>& label, bool& hasText) {
  if (engine::Text* text = object.GetComponent<engine::Text>()) {
    label = engine::Handle<engine::Text>(text);
    hasText = true;
  }
}

void ShowValue(const engine::Handle<engine::Text>& label, bool hasText, float value, int decimals, const std::string& unit) {
  if (!hasText) return;
  if (engine::Text* text = label.Get()) text->text = MeterText(value, decimals, unit);
}

}  // namespace vorn::driving_meters
