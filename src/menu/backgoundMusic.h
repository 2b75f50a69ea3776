#pragma once
// The menu's background music: plays the clips one after another (or one on a loop, or in a
// random order) on a child source named "audio". Its loudness is `volume` times the music
// volume of the menu settings.

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class AudioSource;
class ComponentRegistry;
}  // namespace engine

namespace vorn {

class backgoundMusic final : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// Resource paths of the clips.
  std::vector<std::string> bgMusic;
  float volume = 1.0f;
  bool loopOneMusic = false;
  bool randomPlay = false;
  int musicIndex = 0;
  engine::Handle<engine::AudioSource> backgroundMusicSource;

  /// The music volume of the menu settings (0..1) last heard.
  float musicVolume() const { return musicVolume_; }

  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void ApplyVolume();
  float musicVolume_ = 1.0f;
  engine::EventHandlerId volumeListener_;
};

}  // namespace vorn
