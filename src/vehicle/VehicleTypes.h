#pragma once

namespace engine {
class ComponentRegistry;
}

namespace vorn {

/// Registers the player-vehicle components of the game (the bridge to the vehicle platform).
void RegisterGameVehicleTypes(engine::ComponentRegistry& registry);

}  // namespace vorn
