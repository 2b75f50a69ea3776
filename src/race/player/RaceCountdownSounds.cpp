/*
 * Creates two audio sources as children of its own object and plays them when VornStatistics
 * raises its count and start events. The handlers capture this component, so OnDestroy has to
 * remove both of them.
 */
#include "race/player/RaceCountdownSounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/control/VornStatistics.h"

namespace vorn {

void RaceCountdownSounds::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<RaceCountdownSounds>("RaceCountdownSounds")
      .Field("beepClip", &RaceCountdownSounds::beepClip)
      .Field("startClip", &RaceCountdownSounds::startClip)
      .Field("volume", &RaceCountdownSounds::volume);
}

void RaceCountdownSounds::OnCreate() {
  const auto make = [&](const char* name, const std::string& clip) {
    engine::GameObject& child = world().CreateGameObject(name);
    child.transform().SetParent(&transform(), false);
    auto* source = child.AddComponent<engine::AudioSource>();
    // Clip and volume are taken over once, so changing the fields later does not reach the
    // sources.
    source->clip = clip;
    source->volume = volume;
    return source;
  };
  beep_ = make("CountdownBeepSound", beepClip);
  start_ = make("RaceStartSound", startClip);
  // The sources exist before the handlers are added, so the first event finds them. Without
  // statistics at this point nothing is subscribed, and no later attempt follows.
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics_ = statistics;
    countId_ = statistics->onCountSound.Add([this](int count) { Beep(count); });
    startId_ = statistics->onRaceStart.Add([this] { Start(); });
  }
}

void RaceCountdownSounds::OnDestroy() {
  if (VornStatistics* statistics = statistics_.Get()) {
    statistics->onCountSound.Remove(countId_);
    statistics->onRaceStart.Remove(startId_);
  }
}

// The count is ignored: each one sounds the same. The counter moves only when there was a source
// to play.
void RaceCountdownSounds::Beep(int /*count*/) {
  if (auto* beep = beep_.Get()) {
    beep->Play();
    ++beeps;
  }
}

void RaceCountdownSounds::Start() {
  if (auto* start = start_.Get()) {
    start->Play();
    ++starts;
  }
}

}  // namespace vorn
