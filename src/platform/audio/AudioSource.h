#pragma once
// Plays one clip: Play, Stop, loop, volume and pitch. The source keeps its own clock on game
// time, so isPlaying and time are the same with a sound card, with the dummy driver and in
// headless runs; a clip that is not looping stops after its length divided by the pitch.

#include <memory>
#include <string>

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
  void StopVoice();

  std::shared_ptr<AudioClip> loaded_;
  std::unique_ptr<Voice> voice_;
  bool playing_ = false;
  float timeSeconds_ = 0.0f;
};

}  // namespace engine
