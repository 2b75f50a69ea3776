#pragma once
// The start of a race as heard: a beep with every count of the start countdown and the start
// sound at the green light (2D, on the race camera).

#include <string>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class AudioSource;
class ComponentRegistry;
}  // namespace engine

namespace vorn {

class VornStatistics;

class RaceCountdownSounds : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  std::string beepClip = "Audio/CountdownBeep.wav";
  std::string startClip = "Audio/RaceStart.wav";
  float volume = 0.5f;
  /// Read back: beeps and start sounds played.
  int beeps = 0;
  int starts = 0;

  /// Subscribes at once: the countdown may raise its first count in the statistics' first frame.
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Beep(int count);
  void Start();

  engine::Handle<VornStatistics> statistics_;
  engine::Handle<engine::AudioSource> beep_, start_;
  engine::EventHandlerId countId_{}, startId_{};
};

}  // namespace vorn
