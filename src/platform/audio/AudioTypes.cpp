/*
 * Hands one registry to the Register function of each audio component, where its name and fields
 * are declared.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/EngineSound.h"

namespace engine {

void RegisterAudioTypes(ComponentRegistry& registry) {
  AudioSource::Register(registry);
  AudioListener::Register(registry);
  EngineSound::Register(registry);
}

}  // namespace engine
