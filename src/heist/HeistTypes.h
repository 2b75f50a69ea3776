#pragma once
// Registers the heist, police, pedestrian and free-roaming components with the scene loader.

namespace engine {
class ComponentRegistry;
}

namespace vorn {

void RegisterHeistTypes(engine::ComponentRegistry& registry);

}  // namespace vorn
