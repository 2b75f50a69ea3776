#pragma once
// Registration of the navigation components for scene and template files.

namespace engine {

class ComponentRegistry;

/// NavMeshSource, NavMeshAgent, PedestrianWalker.
void RegisterNavigationTypes(ComponentRegistry& registry);

}  // namespace engine
