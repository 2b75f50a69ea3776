#pragma once

namespace engine {
class ComponentRegistry;

/// Registers the rendering components (MeshFilter, MeshRenderer) with the registry.
void RegisterRenderTypes(ComponentRegistry& registry);
}  // namespace engine
