#pragma once

namespace engine {
class ComponentRegistry;
}

namespace vorn {

/// Registers the components around the player's driving: touch pedals and tilt, auto-throttle,
/// nitro, brake lights, camera and aid keys, the start hint and the countdown sounds.
void RegisterRacePlayerTypes(engine::ComponentRegistry& registry);

}  // namespace vorn
