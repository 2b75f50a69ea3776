// The race drivetrain's gear numbering against the platform car's: the conversion table both ways,
// and that neither numbering passes for the other or for a plain number without a conversion.

#include <gtest/gtest.h>

#include <type_traits>

#include "platform/physics/vehicle/VehicleGearbox.h"
#include "race/car/DrivetrainGear.h"
#include "race/hud/RaceHudGauges.h"

namespace vorn {
namespace {

static_assert(!std::is_convertible_v<int, DrivetrainGear>, "a plain number is no drivetrain gear");
static_assert(!std::is_convertible_v<DrivetrainGear, int>, "a drivetrain gear is no plain number");
static_assert(!std::is_convertible_v<DrivetrainGear, engine::VehicleGear>, "converted only through ToVehicleGear");
static_assert(!std::is_convertible_v<engine::VehicleGear, DrivetrainGear>, "converted only through FromVehicleGear");

TEST(DrivetrainGear, ConvertsToThePlatformNumberingAndBack) {
  struct Case {
    DrivetrainGear drivetrain;
    int tableIndex;
    engine::VehicleGear platform;
    const char* shown;  // on the race HUD
  };
  for (const Case& c : {Case{DrivetrainGear::Reverse, 0, engine::VehicleGearbox::kReverse, "R"},
                        Case{DrivetrainGear::Neutral, 1, engine::VehicleGearbox::kNeutral, "N"},
                        Case{DrivetrainGear::First, 2, engine::VehicleGearbox::kFirst, "1"},
                        Case{DrivetrainGear::First + 1, 3, engine::VehicleGear{2}, "2"},
                        Case{GearAtIndex(7), 7, engine::VehicleGear{6}, "6"}}) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(GearIndex(c.drivetrain), c.tableIndex);
    EXPECT_EQ(ToVehicleGear(c.drivetrain), c.platform);
    EXPECT_EQ(FromVehicleGear(c.platform), c.drivetrain);
    EXPECT_EQ(ForwardGearNumber(c.drivetrain), c.platform.number);
    EXPECT_EQ(RaceHudGauges::GearText(c.drivetrain), c.shown);
  }
  EXPECT_EQ(DrivetrainGear::First - 1, DrivetrainGear::Neutral);
  EXPECT_LT(DrivetrainGear::Reverse, DrivetrainGear::Neutral);
  EXPECT_LT(DrivetrainGear::Neutral, DrivetrainGear::First);
}

}  // namespace
}  // namespace vorn
