/*
 * Gathers the registration of the vehicle components behind one call, passing the same registry to
 * the controller and then to both cameras.
 */
#include "platform/physics/vehicle/VehicleTypes.h"

#include "platform/physics/vehicle/CinematicCamera.h"
#include "platform/physics/vehicle/VehicleCamera.h"
#include "platform/physics/vehicle/VehicleController.h"

namespace engine {

void RegisterVehicleTypes(ComponentRegistry& registry) {
  VehicleController::Register(registry);
  VehicleCamera::Register(registry);
  CinematicCamera::Register(registry);
}

}  // namespace engine
