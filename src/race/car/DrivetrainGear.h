#pragma once
// A gear of the race drivetrain (VornDrivetrain), numbered as its gear tables are: reverse 0,
// neutral 1, first 2, higher numbers higher gears. The platform car counts its gears otherwise
// (engine::VehicleGear: reverse -1, neutral 0, first 1); each numbering is a type of its own, so one
// cannot be handed where the other is meant, and the car bridge converts between them explicitly.
// Stored in scenes and templates as the whole number of the index.

#include <cstddef>

#include "platform/physics/vehicle/VehicleGearbox.h"

namespace vorn {

enum class DrivetrainGear : int { Reverse = 0, Neutral = 1, First = 2 };

/// Position in gearRatios / gearSpeed.
constexpr int GearIndex(DrivetrainGear gear) { return static_cast<int>(gear); }
constexpr size_t GearSlot(DrivetrainGear gear) { return static_cast<size_t>(GearIndex(gear)); }
/// The gear at a table index.
constexpr DrivetrainGear GearAtIndex(int index) { return static_cast<DrivetrainGear>(index); }
/// The gear `steps` above (below when negative); no clamping.
constexpr DrivetrainGear operator+(DrivetrainGear gear, int steps) { return GearAtIndex(GearIndex(gear) + steps); }
constexpr DrivetrainGear operator-(DrivetrainGear gear, int steps) { return GearAtIndex(GearIndex(gear) - steps); }
/// Forward gear number as a driver counts it: 1 for first gear (0 in neutral, -1 in reverse).
constexpr int ForwardGearNumber(DrivetrainGear gear) { return GearIndex(gear) - GearIndex(DrivetrainGear::Neutral); }

/// The same gear in the platform car's numbering.
constexpr engine::VehicleGear ToVehicleGear(DrivetrainGear gear) { return engine::VehicleGear{ForwardGearNumber(gear)}; }
constexpr DrivetrainGear FromVehicleGear(engine::VehicleGear gear) {
  return GearAtIndex(gear.number + GearIndex(DrivetrainGear::Neutral));
}

}  // namespace vorn
