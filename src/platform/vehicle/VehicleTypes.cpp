/*
 * Adds the vehicle controller and the two camera components to a registry, each through its own
 * Register function.
 */
#include "platform/vehicle/VehicleTypes.h"

#include "platform/vehicle/CinematicCamera.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace engine {

void RegisterVehicleTypes(ComponentRegistry& registry) {
  VehicleController::Register(registry);
  VehicleCamera::Register(registry);
  CinematicCamera::Register(registry);
}

}  // namespace engine
