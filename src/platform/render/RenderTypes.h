#pragma once

namespace engine {
class ComponentRegistry;

/// Registers the rendering components (MeshFilter, MeshRenderer, Camera, Light, ImageEffect,
/// LineRenderer, ParticleSystem) with the registry.
void RegisterRenderTypes(ComponentRegistry& registry);
}  // namespace engine
