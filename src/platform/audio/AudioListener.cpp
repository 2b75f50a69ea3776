/*
 * Holds the master volume and a handle to the active listener, which enabling a listener replaces;
 * sources read both when they compute their levels.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"

#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

namespace engine {
namespace {
float masterVolume = 1.0f;
Handle<AudioListener> activeListener;
}

void AudioListener::Register(ComponentRegistry& registry) { registry.RegisterComponent<AudioListener>("AudioListener"); }

float AudioListener::volume() { return masterVolume; }
void AudioListener::SetVolume(float volume) { masterVolume = std::clamp(volume, 0.0f, 1.0f); }

void AudioListener::OnEnable() { activeListener = this; }

void AudioListener::OnDisable() {
  // Only the active listener clears the handle: if A and then B were enabled, disabling A leaves B
  // active.
  if (activeListener.Get() == this) {
    activeListener = {};
  }
}

bool AudioListener::ActivePose(Vector3& position, Vector3& right) {
  const AudioListener* listener = activeListener.Get();
  if (!listener) {
    return false;
  }
  position = listener->transform().position();
  right = listener->transform().right();
  return true;
}

}  // namespace engine
