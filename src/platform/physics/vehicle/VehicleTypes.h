#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the vehicle platform: the car controller with its records and the two car cameras.
void RegisterVehicleTypes(ComponentRegistry& registry);

}  // namespace engine
