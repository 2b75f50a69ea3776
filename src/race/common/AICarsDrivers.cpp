/*
 * Registers the fields of one AI driver entry by name, so the registry can handle the entry as a
 * struct.
 */
#include "race/common/AICarsDrivers.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

// The nested driverSettings type is not registered by this call; it has its own
// DriversSettings::Register.
void AICarsDrivers::Register(engine::ComponentRegistry& registry) {
  registry.RegisterStruct<AICarsDrivers>("AICarsDrivers")
      .Field("car", &AICarsDrivers::car)
      .Field("driverName", &AICarsDrivers::driverName)
      .Field("carNumber", &AICarsDrivers::carNumber)
      .Field("randomCarNumber", &AICarsDrivers::randomCarNumber)
      .Field("carColor", &AICarsDrivers::carColor)
      .Field("gridPosNumber", &AICarsDrivers::gridPosNumber, {0, 100})  // a slot of a grid of at most 100
      .Field("useOwnSettings", &AICarsDrivers::useOwnSettings)
      .Field("showSettings", &AICarsDrivers::showSettings)
      .Field("driverSettings", &AICarsDrivers::driverSettings);
}

}  // namespace vorn
