#include "results/DrivingMeters.h"

#include <charconv>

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

}  // namespace vorn::driving_meters
