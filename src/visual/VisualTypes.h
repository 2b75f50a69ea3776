#pragma once

namespace engine {
class ComponentRegistry;
}

namespace vorn {
/// Registers the small visual components with the registry.
void RegisterVisualTypes(engine::ComponentRegistry& registry);
}  // namespace vorn
