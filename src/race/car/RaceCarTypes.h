#pragma once

namespace engine {
class ComponentRegistry;
}

namespace vorn {
/// Registers the car components (driver, navigator, input, drivetrain, wheels, damage, visuals, player controls, the bridge to the platform car) with the registry.
void RegisterRaceCarTypes(engine::ComponentRegistry& registry);
}  // namespace vorn
