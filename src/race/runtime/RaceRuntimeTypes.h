#pragma once

namespace engine {
class ComponentRegistry;
}

namespace vorn {
/// Registers the racing runtime components with the registry (their track records come with
/// RegisterRaceNavigationTypes, which must be called too).
void RegisterRaceRuntimeTypes(engine::ComponentRegistry& registry);
}  // namespace vorn
