/*
 * Plays a list of music clips through one audio source created at start. OnFrame watches that
 * source and starts the next clip when it falls silent, while a listener registered in OnEnable
 * keeps the loudness in step with the menu's music volume. musicIndex holds the clip to play next,
 * not the one playing.
 */
#include "menu/backgoundMusic.h"

#include "menu/MenuManager.h"
#include "profile/ProfileKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"

namespace vorn {

void backgoundMusic::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<backgoundMusic>("backgoundMusic")
      .Field("bgMusic", &backgoundMusic::bgMusic)
      .Field("volume", &backgoundMusic::volume)
      .Field("loopOneMusic", &backgoundMusic::loopOneMusic)
      .Field("randomPlay", &backgoundMusic::randomPlay)
      .Field("musicIndex", &backgoundMusic::musicIndex);
}

void backgoundMusic::OnEnable() {
  // The stored music volume counts from the start, before any menu manager raised its event.
  const engine::ProfileStore& store = engine::ProfileStore::Default();
  if (store.HasKey(ProfileKeys::kMusicVolume)) musicVolume_ = store.GetFloat(ProfileKeys::kMusicVolume);
  // A volume change heard before OnStart has made the source is only stored; OnStart applies it
  // when the source exists.
  volumeListener_ = MenuManager::onMusicVolumeChanges.Add([handle = engine::Handle<backgoundMusic>(this)](float v) {
    if (backgoundMusic* self = handle.Get()) {
      self->musicVolume_ = v;
      self->ApplyVolume();
    }
  });
}

void backgoundMusic::OnDisable() {
  MenuManager::onMusicVolumeChanges.Remove(volumeListener_);
  volumeListener_ = {};
}

void backgoundMusic::ApplyVolume() {
  // Both factors count: a volume of 0.5 with a music volume of 0.4 plays at 0.2.
  if (engine::AudioSource* source = backgroundMusicSource.Get()) source->volume = volume * musicVolume_;
}

void backgoundMusic::OnStart() {
  if (bgMusic.empty()) {
    return;
  }
  const int count = static_cast<int>(bgMusic.size());
  if (randomPlay) musicIndex = world().random().Range(0, count);
  // An index from the scene that lies outside the list falls back to the first clip.
  if (musicIndex < 0 || musicIndex >= count) musicIndex = 0;
  engine::GameObject& audio = world().CreateGameObject("audio", gameObject().sceneHandle());
  audio.transform().SetParent(&transform(), false);
  audio.transform().SetLocalPosition(engine::Vector3::Zero());
  engine::AudioSource* source = audio.AddComponent<engine::AudioSource>();
  source->clip = bgMusic[static_cast<size_t>(musicIndex)];
  source->loop = loopOneMusic;
  backgroundMusicSource = engine::Handle<engine::AudioSource>(source);
  ApplyVolume();
  source->Play();
  musicIndex += 1;
}

void backgoundMusic::OnFrame() {
  engine::AudioSource* source = backgroundMusicSource.Get();
  if (!source) {
    return;
  }
  // Copied every frame, so switching loopOneMusic during play takes effect on the current clip.
  source->loop = loopOneMusic;
  if (source->isPlaying() || bgMusic.empty()) {
    return;
  }
  const int count = static_cast<int>(bgMusic.size());
  // Wraps after the last clip: with 3 clips the index reaches 3 once the third has started, and
  // the next start uses 0. A random pick replaces this value.
  if (musicIndex >= count) musicIndex = 0;
  if (randomPlay) musicIndex = world().random().Range(0, count);
  source->clip = bgMusic[static_cast<size_t>(musicIndex)];
  source->Play();
  musicIndex += 1;
}

}  // namespace vorn
