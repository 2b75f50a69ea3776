#pragma once

namespace engine {
class ComponentRegistry;
}

namespace vorn {
/// Registers the race control components (statistics, race camera, race UI widgets) with the registry.
void RegisterRaceControlTypes(engine::ComponentRegistry& registry);
}  // namespace vorn
