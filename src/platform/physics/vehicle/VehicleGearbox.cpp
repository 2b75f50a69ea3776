/*
 * Reduces a gear to one signed ratio between engine and wheels, and registers the gearbox settings
 * by name.
 */
#include "platform/physics/vehicle/VehicleGearbox.h"

#include "platform/data/ComponentRegistry.h"

namespace engine {

// The sign carries the direction: by default first gear gives 3.3 * 3.7 = 12.21 and reverse -3.2 *
// 3.7 = -11.84.
float VehicleGearbox::OverallRatio(VehicleGear gear) const {
  if (gear == kReverse) {
    return -reverseRatio * finalDrive;
  }
  if (gear >= kFirst && gear <= TopGear()) {
    // Gear numbers start at 1 and the vector at 0; the range check above keeps the index inside
    // it, also when there are no forward gears.
    return forwardRatios[static_cast<size_t>(gear.number - 1)] * finalDrive;
  }
  return 0.0f;
}

void VehicleGearbox::Register(ComponentRegistry& registry) {
  registry.RegisterStruct<VehicleGearbox>("VehicleGearbox")
      .Field("forwardRatios", &VehicleGearbox::forwardRatios)
      .Field("reverseRatio", &VehicleGearbox::reverseRatio)
      .Field("finalDrive", &VehicleGearbox::finalDrive)
      .Field("efficiency", &VehicleGearbox::efficiency)
      .Field("automatic", &VehicleGearbox::automatic)
      .Field("shiftUpRpm", &VehicleGearbox::shiftUpRpm)
      .Field("shiftDownRpm", &VehicleGearbox::shiftDownRpm)
      .Field("shiftTime", &VehicleGearbox::shiftTime);
}

}  // namespace engine
