#pragma once

namespace engine {
class ComponentRegistry;

/// Registers AudioSource, AudioListener and EngineSound.
void RegisterAudioTypes(ComponentRegistry& registry);
}  // namespace engine
