// Every shipped car template on the built-in drivetrain, driven flat out on flat ground: it pulls
// away, runs up through its gears, tops out close to its own top speed and never past it. The
// figures are printed so tuning changes are visible in the test log. (The Toyota runs on the
// vehicle platform; its run is in tests/vehicle.)

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "race/car/CarTestScene.h"
#include "race/car/ShippedCarTemplates.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornDrivetrain.h"

namespace vorn {
namespace {

using testing::CarScene;

class CarTemplateRun : public ::testing::TestWithParam<std::string> {};

TEST_P(CarTemplateRun, AcceleratesThroughItsGearsAndTopsOutAtItsTopSpeed) {
  CarScene car(GetParam());
  ASSERT_TRUE(car.valid()) << GetParam();
  car.input->carPilot = false;
  car.drivetrain->changeGearToTarget(VornDrivetrain::kFirst, 0.0f);
  car.input->setThrottleInput(1.0f);

  const float to100 = car.TimeTo(100.0f, 30.0f);
  int highestGear = GearIndex(car.drivetrain->gear);
  float topKmh = 0.0f;
  for (int step = 0; step < 90 * 50; ++step) {
    car.Steps(1);
    highestGear = std::max(highestGear, GearIndex(car.drivetrain->gear));
    topKmh = std::max(topKmh, car.input->carSpeed);
  }
  const float limit = car.input->topSpeed;
  std::printf("[ figures  ] %-26s 0-100 km/h %5.2f s  top %6.1f km/h (limit %5.0f)  gear %d of %d  fuel %.2f kg\n",
              GetParam().c_str(), to100, topKmh, limit, GearIndex(car.drivetrain->gear), GearIndex(car.drivetrain->lastGear()),
              car.drivetrain->fuel);

  EXPECT_GT(to100, 1.5f);
  EXPECT_LT(to100, 12.0f);
  EXPECT_EQ(highestGear, GearIndex(car.drivetrain->lastGear())) << "never reached its top gear";
  EXPECT_GT(topKmh, 0.95f * limit);
  EXPECT_LT(topKmh, 1.01f * limit);
  EXPECT_LT(std::abs(car.body->transform().position().x), 5.0f) << "pulled off its straight line";
}

INSTANTIATE_TEST_SUITE_P(ShippedCars, CarTemplateRun, testing::ShippedCarTemplates(), testing::TemplateTestName);

}  // namespace
}  // namespace vorn
