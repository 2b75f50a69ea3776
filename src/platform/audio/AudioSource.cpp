#include "platform/audio/AudioSource.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace engine {

// A playing sound on a mixer channel. The mixer plays the clip as a looping carrier; an effect
// on the channel replaces its samples with the clip read at `pitch` times the recorded speed
// (SDL_mixer has no pitch of its own). The effect runs on the audio thread: it reads only the
// atomics and the clip's samples, which outlive the channel.
struct AudioSource::Voice {
  int channel = -1;
  const Sint16* samples = nullptr;
  size_t frames = 0;
  int channels = 2;
  double cursor = 0.0;  ///< frames into the clip; audio thread only
  std::atomic<float> pitch{1.0f};
  std::atomic<bool> loop{false};
  // Levels last given to the mixer (main thread only): each mixer call takes the audio lock, so
  // a level is sent only when it changes.
  int volume = -1;
  int left = -1, right = -1;

  static void Effect(int /*channel*/, void* stream, int length, void* state) {
    auto& voice = *static_cast<Voice*>(state);
    auto* out = static_cast<Sint16*>(stream);
    const int channels = voice.channels;
    const auto outFrames = static_cast<size_t>(length) / (sizeof(Sint16) * static_cast<size_t>(channels));
    const double step = voice.pitch.load();
    const bool loop = voice.loop.load();
    const auto total = static_cast<double>(voice.frames);
    for (size_t f = 0; f < outFrames; ++f) {
      if (voice.cursor >= total) {
        if (loop && total > 0.0) {
          voice.cursor = std::fmod(voice.cursor, total);
        } else {
          std::fill(out + f * static_cast<size_t>(channels), out + outFrames * static_cast<size_t>(channels), Sint16{0});
          return;
        }
      }
      const auto i0 = static_cast<size_t>(voice.cursor);
      const size_t i1 = i0 + 1 < voice.frames ? i0 + 1 : (loop ? 0 : i0);
      const double blend = voice.cursor - static_cast<double>(i0);
      for (int c = 0; c < channels; ++c) {
        const double a = voice.samples[i0 * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        const double b = voice.samples[i1 * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        out[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] = static_cast<Sint16>(a + (b - a) * blend);
      }
      voice.cursor += step;
    }
  }
};

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() { StopVoice(); }

void AudioSource::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance);
}

void AudioSource::OnStart() {
  if (playOnAwake) {
    Play();
  }
}

void AudioSource::Play() {
  StopVoice();
  if (!loaded_ || loaded_->path() != clip) {
    loaded_ = clip.empty() ? nullptr : AudioClip::Load(clip);
  }
  if (!loaded_) {
    Log::Warning("AudioSource on \"" + name() + "\" has no clip to play.");
    playing_ = false;
    return;
  }
  playing_ = true;
  timeSeconds_ = 0.0f;
  auto* chunk = static_cast<Mix_Chunk*>(loaded_->chunk());
  if (!chunk || !AudioDevice::isOpen()) {
    return;  // no device: the source keeps its state and clock only
  }
  auto voice = std::make_unique<Voice>();
  voice->samples = reinterpret_cast<const Sint16*>(chunk->abuf);
  voice->channels = std::max(1, AudioDevice::channels());
  voice->frames = chunk->alen / (sizeof(Sint16) * static_cast<size_t>(voice->channels));
  voice->pitch = std::clamp(pitch, 0.01f, 3.0f);
  voice->loop = loop;
  voice->channel = Mix_PlayChannel(-1, chunk, -1);
  if (voice->channel < 0) {
    Log::Warning("Every sound channel is busy; \"" + clip + "\" plays silently.");
    return;
  }
  Mix_RegisterEffect(voice->channel, &Voice::Effect, nullptr, voice.get());
  voice_ = std::move(voice);
  UpdateVoice();
}

void AudioSource::Stop() {
  playing_ = false;
  timeSeconds_ = 0.0f;
  StopVoice();
}

void AudioSource::StopVoice() {
  if (!voice_) {
    return;
  }
  if (AudioDevice::isOpen()) {
    Mix_UnregisterAllEffects(voice_->channel);
    Mix_HaltChannel(voice_->channel);
  }
  voice_.reset();
}

void AudioSource::Spatialise(const Vector3& source, const Vector3& listener, const Vector3& listenerRight,
                             float minDistance, float maxDistance, float& gain, float& pan) {
  const Vector3 offset = source - listener;
  const float distance = offset.Magnitude();
  const float nearDistance = std::max(minDistance, 0.01f);
  if (distance >= maxDistance) {
    gain = 0.0f;
  } else {
    gain = std::min(1.0f, nearDistance / std::max(distance, nearDistance));
    // The last tenth of the range fades to silence, so a car leaving it does not click off.
    const float fadeStart = 0.9f * maxDistance;
    if (distance > fadeStart) {
      gain *= (maxDistance - distance) / (maxDistance - fadeStart);
    }
  }
  // Beside the listener a sound is panned fully, in front or behind it sits in the middle; near the
  // listener's head the pan eases to the middle.
  pan = distance > 1e-4f ? std::clamp(Vector3::Dot(offset, listenerRight) / distance, -1.0f, 1.0f) : 0.0f;
  pan *= std::min(1.0f, distance / nearDistance);
}

void AudioSource::UpdateLevels() {
  float level = std::clamp(volume, 0.0f, 1.0f) * AudioListener::volume();
  float pan = 0.0f;
  const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  Vector3 listener, right;
  if (blend > 0.0f && AudioListener::ActivePose(listener, right)) {
    float gain = 1.0f;
    Spatialise(transform().position(), listener, right, minDistance, maxDistance, gain, pan);
    level *= (1.0f - blend) + blend * gain;
    pan *= blend;
  }
  effectiveVolume_ = level;
  effectivePan_ = pan;
}

void AudioSource::UpdateVoice() {
  UpdateLevels();
  if (!voice_) {
    return;
  }
  voice_->pitch = std::clamp(pitch, 0.01f, 3.0f);
  voice_->loop = loop;
  const auto level = static_cast<int>(std::lround(effectiveVolume_ * MIX_MAX_VOLUME));
  if (level != voice_->volume) {
    voice_->volume = level;
    Mix_Volume(voice_->channel, level);
  }
  // Equal-power pan: each side keeps its full level on its own side.
  const float angle = (effectivePan_ + 1.0f) * 0.25f * 3.14159265f;
  const auto left = static_cast<int>(std::lround(255.0f * std::min(1.0f, std::sqrt(2.0f) * std::cos(angle))));
  const auto right = static_cast<int>(std::lround(255.0f * std::min(1.0f, std::sqrt(2.0f) * std::sin(angle))));
  if (left != voice_->left || right != voice_->right) {
    voice_->left = left;
    voice_->right = right;
    Mix_SetPanning(voice_->channel, static_cast<Uint8>(left), static_cast<Uint8>(right));
  }
}

void AudioSource::OnFrame() {
  if (!playing_) {
    return;
  }
  timeSeconds_ += world().time().deltaTime() * std::clamp(pitch, 0.01f, 3.0f);
  const float length = loaded_ ? loaded_->length() : 0.0f;
  if (length > 0.0f && timeSeconds_ >= length) {
    if (loop) {
      timeSeconds_ = std::fmod(timeSeconds_, length);
    } else {
      Stop();
      return;
    }
  }
  UpdateVoice();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
