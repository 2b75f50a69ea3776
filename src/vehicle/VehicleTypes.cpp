/*
 * Passes the component registry on to the control bridge's own registration.
 */
#include "vehicle/VehicleTypes.h"

#include "vehicle/VornCarControlBridge.h"

namespace vorn {

void RegisterGameVehicleTypes(engine::ComponentRegistry& registry) { VornCarControlBridge::Register(registry); }

}  // namespace vorn
