#pragma once

namespace engine {
class ComponentRegistry;
}

namespace vorn {
/// Registers the race set-up components (car placement, driver name labels) with the registry.
void RegisterRaceSetupTypes(engine::ComponentRegistry& registry);
}  // namespace vorn
