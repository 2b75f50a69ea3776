#pragma once

namespace engine {
class ComponentRegistry;
}

namespace vorn {
/// Registers the race set-up components and records with the registry.
void RegisterRaceSetupTypes(engine::ComponentRegistry& registry);
}  // namespace vorn
