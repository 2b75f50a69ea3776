/*
 * Maps engine speed to a fraction of the idle-to-maximum range and blends pitch and volume
 * linearly by it. The result is written to the neighbouring AudioSource each frame, replacing
 * values set there by others.
 */
#include "platform/audio/EngineSound.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace engine {

void EngineSound::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<EngineSound>("EngineSound")
      .Field("rpm", &EngineSound::rpm)
      .Field("idleRpm", &EngineSound::idleRpm)
      .Field("maxRpm", &EngineSound::maxRpm)
      .Field("idlePitch", &EngineSound::idlePitch)
      .Field("maxPitch", &EngineSound::maxPitch)
      .Field("idleVolume", &EngineSound::idleVolume)
      .Field("maxVolume", &EngineSound::maxVolume);
}

namespace {
float Fraction(const EngineSound& sound, float engineRpm) {
  const float span = sound.maxRpm - sound.idleRpm;
  // An empty or reversed range counts as idle. With the defaults, 3900 rpm gives 3100 / 6200 =
  // 0.5, so pitch 1.3 and volume 0.75.
  return span <= 0.0f ? 0.0f : std::clamp((engineRpm - sound.idleRpm) / span, 0.0f, 1.0f);
}
}  // namespace

float EngineSound::PitchFor(float engineRpm) const {
  return idlePitch + (maxPitch - idlePitch) * Fraction(*this, engineRpm);
}

void EngineSound::OnStart() {
  AudioSource* source = gameObject().GetComponent<AudioSource>();
  if (!source) {
    Log::Error("EngineSound on \"" + name() + "\" needs an AudioSource on the same object.");
    return;
  }
  source->loop = true;
  // A source already started by playOnAwake is left alone, because Play would restart the clip
  // from the beginning.
  if (!source->isPlaying()) {
    source->Play();
  }
}

void EngineSound::OnFrame() {
  if (AudioSource* source = gameObject().GetComponent<AudioSource>()) {
    source->pitch = PitchFor(rpm);
    source->volume = idleVolume + (maxVolume - idleVolume) * Fraction(*this, rpm);
  }
}

}  // namespace engine
