#pragma once

namespace engine {
class ComponentRegistry;
}

namespace vorn {
/// Registers the race's settings records and the level-load settings with the registry.
void RegisterRaceCommonTypes(engine::ComponentRegistry& registry);
}  // namespace vorn
