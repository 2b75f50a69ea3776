#pragma once

namespace engine {
class ComponentRegistry;
}

namespace vorn {
/// Registers the track data and navigation components and records with the registry.
void RegisterRaceNavigationTypes(engine::ComponentRegistry& registry);
}  // namespace vorn
