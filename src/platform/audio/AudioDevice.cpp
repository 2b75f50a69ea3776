/*
 * Owns the single mixer device as file-level state that Open fills and Close resets. Open tries
 * SDL's own choice, then the dummy driver, and remembers when both fail. Clips open the device
 * while being constructed, and Close calls back into them to free decoded sound before the mixer
 * goes away.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

bool deviceOpen = false;
bool triedAndFailed = false;
bool outputEnabled = true;
int deviceFrequency = 0;
int deviceChannels = 0;

constexpr int kFrequency = 44100;   // samples per second
constexpr int kChunkFrames = 1024;  // frames per mixing buffer, about 23 ms
constexpr int kMixChannels = 96;    // sounds that can play at once: a full grid of cars has six each

bool TryOpen(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
    error = Mix_GetError();
    // Undoes the subsystem start, so the second attempt initialises audio again and picks up the
    // changed driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Uint16 format = 0;
  // Reads back what the device really uses, since it can differ from the request; clip lengths are
  // computed from these values.
  Mix_QuerySpec(&deviceFrequency, &format, &deviceChannels);
  Mix_AllocateChannels(kMixChannels);
  return true;
}

}  // namespace

void AudioDevice::SetOutputEnabled(bool enabled) {
  outputEnabled = enabled;
  if (!enabled) {
    Close();
  }
}

bool AudioDevice::outputEnabledFlag() { return outputEnabled; }

bool AudioDevice::Open() {
  if (!outputEnabled) {
    return false;
  }
  // After a double failure each call returns false at once, without a new attempt or log line,
  // until Close clears the flag.
  if (deviceOpen || triedAndFailed) {
    return deviceOpen;
  }
  std::string error;
  if (TryOpen(error)) {
    deviceOpen = true;
    return true;
  }
  Log::Warning("No audio device could be opened (" + error + "); using the dummy audio driver.");
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (TryOpen(error)) {
    deviceOpen = true;
    return true;
  }
  Log::Error("The dummy audio driver could not be opened either (" + error + "); sounds play silently.");
  triedAndFailed = true;
  return false;
}

void AudioDevice::Close() {
  if (deviceOpen) {
    // Order matters: playing channels still read the chunks, so they halt first, then the chunks
    // are freed while the mixer is open.
    Mix_HaltChannel(-1);
    AudioClip::ReleaseDecoded();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  deviceOpen = false;
  triedAndFailed = false;
  deviceFrequency = 0;
  deviceChannels = 0;
}

bool AudioDevice::isOpen() { return deviceOpen; }

std::string AudioDevice::driverName() {
  const char* name = deviceOpen ? SDL_GetCurrentAudioDriver() : nullptr;
  return name ? name : "";
}

int AudioDevice::frequency() { return deviceFrequency; }
int AudioDevice::channels() { return deviceChannels; }

}  // namespace engine
