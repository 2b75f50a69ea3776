#pragma once

namespace engine {
class ComponentRegistry;
}

namespace vorn {

/// Registers the menu components (and the button-to-operation link they are wired with).
void RegisterMenuTypes(engine::ComponentRegistry& registry);

}  // namespace vorn
