#include "race/car/VornCarSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornWheel.h"

namespace vorn {

namespace {
constexpr float kOpponentMinDistance = 8.0f;    // m: an opponent is at full volume this close
constexpr float kOpponentMaxDistance = 220.0f;  // m: and silent this far
// Levels of the layers at full mix: a grid of eight cars plus the countdown must sum below the
// mixer's full scale, so each sound keeps well under it (the own car a little louder).
constexpr float kIdleLevel = 0.22f;
constexpr float kLoadLevel = 0.3f;
constexpr float kSquealLevel = 0.25f;
constexpr float kOpponentLevel = 0.5f;  // opponents' share of the own car's level
}  // namespace

void VornCarSounds::Register(engine::ComponentRegistry& registry) {
  using S = VornCarSounds;
  registry.RegisterComponent<S>("VornCarSounds")
      .Field("masterVolume", &S::masterVolume)
      .Field("idleClip", &S::idleClip)
      .Field("loadClip", &S::loadClip)
      .Field("squealClip", &S::squealClip)
      .Field("thumpClip", &S::thumpClip)
      .Field("nitroClip", &S::nitroClip)
      .Field("shiftClip", &S::shiftClip)
      .Field("minPitch", &S::minPitch)
      .Field("maxPitch", &S::maxPitch)
      .Field("fullThumpImpulse", &S::fullThumpImpulse)
      .Field("minThumpImpulse", &S::minThumpImpulse);
}

float VornCarSounds::EnginePitch(float rpm) const { return std::clamp(rpm / kRecordedRpm, minPitch, maxPitch); }

void VornCarSounds::EngineMix(float throttle, float revShare, float& idle, float& load) {
  throttle = std::clamp(throttle, 0.0f, 1.0f);
  revShare = std::clamp(revShare, 0.0f, 1.0f);
  // The idle layer carries a coasting or idling engine and gives way as the revs climb; the load
  // layer is the engine working, present a little even off the throttle at high revs.
  idle = (1.0f - 0.75f * throttle) * (1.0f - 0.6f * revShare);
  load = std::clamp(0.15f + 0.85f * throttle, 0.0f, 1.0f) * (0.55f + 0.45f * revShare);
}

float VornCarSounds::SquealVolume(float unitSlip) {
  // Quiet below the grip peak, full at twice the peak slip.
  return std::clamp((unitSlip - 0.9f) / 1.1f, 0.0f, 1.0f);
}

float VornCarSounds::ThumpVolume(float impulse) const {
  if (impulse < minThumpImpulse) {
    return 0.0f;
  }
  return std::clamp(impulse / std::max(fullThumpImpulse, 1.0f), 0.15f, 1.0f);
}

bool VornCarSounds::IsPlayerCar() const {
  const VornCarControllInput* input = input_.Get();
  return input && input->carPilot;
}

engine::AudioSource* VornCarSounds::MakeSource(const std::string& name, const std::string& clip, bool loop) {
  engine::GameObject& child = world().CreateGameObject(name);
  child.transform().SetParent(&transform(), false);
  auto* source = child.AddComponent<engine::AudioSource>();
  source->clip = clip;
  source->loop = loop;
  source->volume = 0.0f;
  return source;
}

void VornCarSounds::OnStart() {
  input_ = gameObject().GetComponent<VornCarControllInput>();
  if (!input_) {
    input_ = gameObject().GetComponentInChildren<VornCarControllInput>(true);
  }
  idle_ = MakeSource("EngineIdleSound", idleClip, true);
  load_ = MakeSource("EngineLoadSound", loadClip, true);
  squeal_ = MakeSource("TyreSquealSound", squealClip, true);
  thump_ = MakeSource("CollisionSound", thumpClip, false);
  nitro_ = MakeSource("NitroSound", nitroClip, false);
  shift_ = MakeSource("GearShiftSound", shiftClip, false);
  idle_->Play();
  load_->Play();
  squeal_->Play();
}

void VornCarSounds::OnFrame() {
  const VornCarControllInput* input = input_.Get();
  const VornDrivetrain* train = input ? input->Drivetrain() : nullptr;
  const float master = std::clamp(masterVolume, 0.0f, 1.0f) * (IsPlayerCar() ? 1.0f : kOpponentLevel);
  // The player hears the own car as it is; every other car sits in the world.
  const float blend = IsPlayerCar() ? 0.0f : 1.0f;
  if (blend != placedBlend_) {  // the car changed hands (the player's car, or an opponent's)
    placedBlend_ = blend;
    for (auto* source : {idle_.Get(), load_.Get(), squeal_.Get(), thump_.Get(), nitro_.Get(), shift_.Get()}) {
      if (source) {
        source->spatialBlend = blend;
        source->minDistance = kOpponentMinDistance;
        source->maxDistance = kOpponentMaxDistance;
      }
    }
  }
  // An opponent out of earshot gives its mixer channels back (a race may hold dozens of cars).
  audible_ = true;
  engine::Vector3 ear, earRight;
  if (blend > 0.0f && engine::AudioListener::ActivePose(ear, earRight)) {
    float gain = 1.0f, pan = 0.0f;
    engine::AudioSource::Spatialise(transform().position(), ear, earRight, kOpponentMinDistance, kOpponentMaxDistance,
                                    gain, pan);
    audible_ = gain > 0.0f;
  }
  // A paused game (time scale 0) is silent: the engine and the tyres stop droning and the short
  // sounds are cut; the loops start again when the game goes on.
  const bool paused = world().time().timeScale() <= 0.0f;
  if (paused && !paused_) {
    for (auto* once : {thump_.Get(), nitro_.Get(), shift_.Get()}) {
      if (once && once->isPlaying()) once->Stop();
    }
  }
  paused_ = paused;
  const bool sounding = audible_ && !paused;
  for (auto* loop : {idle_.Get(), load_.Get(), squeal_.Get()}) {
    if (loop && sounding != loop->isPlaying()) {
      sounding ? loop->Play() : loop->Stop();
    }
  }
  if (paused) {
    return;
  }
  float rpm = train ? train->rpm : 900.0f;
  float revShare = 0.0f;
  if (train && train->maxRPM > train->minRPM) {
    revShare = (rpm - train->minRPM) / (train->maxRPM - train->minRPM);
  }
  const float throttle = input ? input->actualInputTorque : 0.0f;
  float idleLevel = 0.0f, loadLevel = 0.0f;
  EngineMix(throttle, revShare, idleLevel, loadLevel);
  enginePitch_ = EnginePitch(rpm);
  if (auto* idle = idle_.Get()) {
    idle->pitch = enginePitch_;
    idle->volume = kIdleLevel * idleLevel * master;
  }
  if (auto* load = load_.Get()) {
    load->pitch = enginePitch_;
    load->volume = kLoadLevel * loadLevel * master;
  }
  float slip = 0.0f;
  if (input) {
    for (const auto& wheel : input->wheels) {
      if (const VornWheel* w = wheel.Get(); w && w->isGrounded()) {
        slip = std::max({slip, w->unitSlip, w->unitAngle});
      }
    }
  }
  const float speed = input ? input->carSpeed : 0.0f;  // km/h
  squealLevel_ = speed > 8.0f ? SquealVolume(slip) : 0.0f;
  if (auto* squeal = squeal_.Get()) {
    squeal->volume = kSquealLevel * squealLevel_ * master;
  }
  if (train) {
    if (lastGear_ && train->gear != *lastGear_ && train->gear >= VornDrivetrain::kFirst) {
      if (auto* shift = shift_.Get(); shift && audible_) {
        shift->volume = 0.3f * master;
        shift->Play();
      }
    }
    lastGear_ = train->gear;
    // The drivetrain's own boost (computer-driven cars); the player's button calls PlayNitroBurst.
    if (train->nitroActive && !lastNitro_) {
      PlayNitroBurst();
    }
    lastNitro_ = train->nitroActive;
  }
}

void VornCarSounds::PlayNitroBurst() {
  if (auto* nitro = nitro_.Get(); nitro && audible_) {
    nitro->volume = 0.5f * std::clamp(masterVolume, 0.0f, 1.0f);
    nitro->Play();
  }
}

void VornCarSounds::OnCollisionEnter(const engine::Collision& collision) {
  const float level = ThumpVolume(collision.impulse.Magnitude());
  if (level <= 0.0f || !audible_) {
    return;
  }
  if (auto* thump = thump_.Get()) {
    thump->volume = 0.6f * level * std::clamp(masterVolume, 0.0f, 1.0f);
    thump->Play();
  }
}

}  // namespace vorn
