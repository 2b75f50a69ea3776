#pragma once
// Registers the types of every game library with the component registry.

namespace engine {
class ComponentRegistry;
}

namespace vorn {
void RegisterGameTypes(engine::ComponentRegistry& registry);
}
