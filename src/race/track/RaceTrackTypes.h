#pragma once

namespace engine {
class ComponentRegistry;
}

namespace vorn {
/// Registers the track data components (waypoints, sub-tracks, gates, surfaces, the race manager) with the registry.
void RegisterRaceTrackTypes(engine::ComponentRegistry& registry);
}  // namespace vorn
