#pragma once
// Plays one clip: Play, Stop, loop, volume and pitch. The source keeps its own clock on game
// time, so isPlaying and time are the same with a sound card, with the dummy driver and in
// headless runs; a clip that is not looping stops after its length divided by the pitch.

#include <memory>
#include <string>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace engine {

class AudioClip;
class ComponentRegistry;

class AudioSource final : public Component {
 public:
  AudioSource();
  ~AudioSource() override;
  static void Register(ComponentRegistry& registry);

  /// Resource path of the clip ("Sounds/Engine.wav"); loaded when first played.
  std::string clip;
  bool playOnAwake = false;
  bool loop = false;
  /// [0, 1], times the listener's master volume.
  float volume = 1.0f;
  /// Playback speed and pitch factor, (0, 3]; 1 is the recorded pitch.
  float pitch = 1.0f;
  /// 0: heard the same everywhere (2D); 1: placed in the world (3D), louder near the active
  /// AudioListener and panned to its side; values between mix the two.
  float spatialBlend = 0.0f;
  /// 3D: full volume up to minDistance, then falling as minDistance / distance, silent from
  /// maxDistance on (metres).
  float minDistance = 5.0f;
  float maxDistance = 250.0f;

  /// 3D gain [0, 1] and pan [-1 left, 1 right] of a sound at `source` heard by a listener at
  /// `listener` whose right-hand direction is `listenerRight` (unit length).
  static void Spatialise(const Vector3& source, const Vector3& listener, const Vector3& listenerRight,
                         float minDistance, float maxDistance, float& gain, float& pan);
  /// The volume [0, 1] the mixer plays now (volume, master volume and, in 3D, distance).
  float effectiveVolume() const { return effectiveVolume_; }
  /// Pan [-1, 1] the mixer plays now.
  float effectivePan() const { return effectivePan_; }

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  /// Seconds into the clip.
  float time() const { return timeSeconds_; }

  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  struct Voice;
  void UpdateVoice();
  void UpdateLevels();
  void StopVoice();

  std::shared_ptr<AudioClip> loaded_;
  std::unique_ptr<Voice> voice_;
  bool playing_ = false;
  float timeSeconds_ = 0.0f;
  float effectiveVolume_ = 0.0f;
  float effectivePan_ = 0.0f;
};

}  // namespace engine
