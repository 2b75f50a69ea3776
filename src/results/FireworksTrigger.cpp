/*
 * Counts the player's completed laps and enables this object's trigger collider when the count
 * reaches the lap total read from the profile. While it is enabled, a collider belonging to the
 * player's car plays the particle effect. Laps and restarts arrive through handlers that OnEnable
 * adds and OnDisable removes, and a restart returns the count to zero and disables the collider
 * again.
 */
#include "results/FireworksTrigger.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/ProfileStore.h"
#include "profile/ProfileKeys.h"
#include "race/control/VornStatistics.h"

namespace vorn {

void FireworksTrigger::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<FireworksTrigger>("FireworksTrigger")
      .Field("fireworks", &FireworksTrigger::fireworks)
      .Field("totalLaps", &FireworksTrigger::totalLaps)
      .Field("currentLap", &FireworksTrigger::currentLap)
      .Field("followPlayerLaps", &FireworksTrigger::followPlayerLaps)
      .Field("placeAt", &FireworksTrigger::placeAt);
}

void FireworksTrigger::OnEnable() {
  // The flag stops a second subscription, and stays false when no statistics exist, so a later
  // enable tries again.
  if (!followPlayerLaps || subscribed_) return;
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->onCurrentCarLapCompleted.Add(this, &FireworksTrigger::OnLap);
    VornStatistics::OnRaceRestarted(world()).Add(this, &FireworksTrigger::OnRestart);
    subscribed_ = true;
  }
}

void FireworksTrigger::OnDisable() {
  // Tests subscribed_ and not followPlayerLaps, which is public and may have changed since the
  // handlers were added.
  if (!subscribed_) return;
  subscribed_ = false;
  VornStatistics::OnRaceRestarted(world()).Remove(this, &FireworksTrigger::OnRestart);
  if (VornStatistics* statistics = VornStatistics::Instance(world())) {
    statistics->onCurrentCarLapCompleted.Remove(this, &FireworksTrigger::OnLap);
  }
}

void FireworksTrigger::OnStart() {
  totalLaps = engine::ProfileStore::Default().GetInt(ProfileKeys::kLapsCount, 3);
  if (const engine::Transform* line = placeAt.Get()) transform().SetPositionAndRotation(line->position(), line->rotation());
}

void FireworksTrigger::PlayerCompletedLap() {
  ++currentLap;
  // With totalLaps 3, the third call raises the count from 2 to 3 and arms the trigger.
  if (currentLap >= totalLaps) SetArmed(true);
}

void FireworksTrigger::OnRestart() {
  currentLap = 0;
  SetArmed(false);
}

void FireworksTrigger::SetArmed(bool armed) {
  if (engine::Collider* trigger = gameObject().GetComponent<engine::Collider>()) trigger->SetEnabled(armed);
}

void FireworksTrigger::OnTriggerEnter(engine::Collider& other) {
  // The tag is read from the root object, so a collider on a child part of the car counts too.
  if (!other.transform().root().gameObject().CompareTag("Player")) return;
  if (engine::ParticleSystem* effect = fireworks.Get()) effect->Play();
}

}  // namespace vorn
