#pragma once
// Base of every component. A component lives on one GameObject and receives the
// engine's life-cycle hooks (the frame order is written down once, in World.cpp):
//
//   OnCreate     once, when the object is first active (at once for active objects)
//   OnEnable     each time the component becomes enabled and its object active
//   OnStart      once, before the component's first fixed step or frame hook
//   OnFixedStep  every fixed step (Time::FixedDeltaTime apart)
//   OnFrame      every frame
//   OnLateFrame  every frame, after all OnFrame hooks, routines and tweens
//   OnGui        once per immediate-mode UI pass
//   OnWillRenderObject  before a camera draws a renderer of the object (culled renderers
//                excepted), once per camera per frame, before that camera binds its target: the
//                hook may draw other cameras (a mirror's reflection)
//   OnTriggerEnter / OnTriggerExit / OnCollisionEnter  after the physics step that produced them
//   OnDisable    when it stops being enabled and active (also before OnDestroy)
//   OnDestroy    once, when it is destroyed
//   OnApplicationQuit  when the game quits, before everything is destroyed
//
// Hooks run only while the component is enabled and its object active in the
// hierarchy (OnCreate and OnDestroy aside).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/routines/Routine.h"
#include "platform/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Camera;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  /// Runs OnWillRenderObject when the component is active and its type uses the hook (the
  /// render service calls it for the components beside each renderer it is about to draw).
  void NotifyWillRender(Camera& camera) {
    if (!(unusedHooks_ & kWillRenderHook) && isActiveAndEnabled()) OnWillRenderObject(camera);
  }

  // ---- timed routines (die with the component and when its object is deactivated) ----
  /// Runs the routine at once up to its first wait.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  /// Calls action after `delaySeconds` of game time.
  RoutineId Invoke(std::function<void()> action, float delaySeconds);

  // ---- life-cycle hooks ----
  // The empty per-step and per-frame hooks note that the component's type does not use them, so
  // the world's walks skip it from then on (a track scene has thousands of components that only
  // draw). An override therefore never calls these base versions.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnFixedStep() { unusedHooks_ |= kFixedStepHook; }
  virtual void OnFrame() { unusedHooks_ |= kFrameHook; }
  virtual void OnLateFrame() { unusedHooks_ |= kLateFrameHook; }
  virtual void OnGui() { unusedHooks_ |= kGuiHook; }
  virtual void OnWillRenderObject(Camera& /*camera*/) { unusedHooks_ |= kWillRenderHook; }
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

 protected:
  /// Components that never take part in the life cycle (Transform) return false.
  virtual bool ReceivesLifeCycle() const { return true; }

 private:
  friend class GameObject;
  friend class World;

  enum : uint8_t { kFixedStepHook = 1, kFrameHook = 2, kLateFrameHook = 4, kGuiHook = 8, kWillRenderHook = 16 };

  GameObject* gameObject_ = nullptr;
  // The object's transform and world, kept beside it: read on every step by almost every component.
  Transform* transform_ = nullptr;
  World* world_ = nullptr;
  uint8_t unusedHooks_ = 0;  ///< hooks this type leaves empty (kFixedStepHook, ...), learnt on first call
  bool enabled_ = true;
  // Life-cycle bookkeeping, owned by World.
  bool created_ = false;
  bool enableCalled_ = false;  ///< OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool destroyQueued_ = false;
  size_t lifeCycleIndex_ = 0;  ///< position in World's life-cycle list
};

}  // namespace engine
