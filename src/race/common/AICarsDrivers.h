#pragma once
// One AI driver assigned to a car when the race assigns cars to drivers.

#include <string>

#include "platform/math/Color.h"
#include "race/common/DriversSettings.h"

namespace vorn {

struct AICarsDrivers {
  /// Name of the car template the driver races.
  std::string car;
  std::string driverName;
  std::string carNumber;
  bool randomCarNumber = false;
  engine::Color carColor{1.0f, 1.0f, 1.0f, 1.0f};
  /// Fixed grid slot when the grid is not random.
  int gridPosNumber = 0;
  /// Use `driverSettings` instead of a skill level of the race.
  bool useOwnSettings = false;
  /// Editor display only.
  bool showSettings = false;
  DriversSettings driverSettings;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace vorn
