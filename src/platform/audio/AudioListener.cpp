#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"

namespace engine {
namespace {
float masterVolume = 1.0f;
}

void AudioListener::Register(ComponentRegistry& registry) { registry.RegisterComponent<AudioListener>("AudioListener"); }

float AudioListener::volume() { return masterVolume; }
void AudioListener::SetVolume(float volume) { masterVolume = std::clamp(volume, 0.0f, 1.0f); }

}  // namespace engine
