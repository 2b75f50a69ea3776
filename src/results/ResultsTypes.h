#pragma once
// Registers the finish screen, reward, fireworks and driving-meter components.

namespace engine {
class ComponentRegistry;
}

namespace vorn {
void RegisterResultsTypes(engine::ComponentRegistry& registry);
}
