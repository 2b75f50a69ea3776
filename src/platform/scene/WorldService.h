#pragma once
// An engine service plugged into a World's frame (physics, tweens, renderer, UI).
// The World calls these hooks at fixed points of the frame; see World.cpp for
// the order.

namespace engine {

class World;

class WorldService {
 public:
  virtual ~WorldService() = default;
  /// Advances the simulation by one fixed step of `fixedDeltaSeconds`; collects events.
  virtual void OnPhysicsStep(World& /*world*/, float /*fixedDeltaSeconds*/) {}
  /// Delivers the events collected during the step just run.
  virtual void OnPhysicsEvents(World& /*world*/) {}
  /// Per-frame work after the frame hooks and routines (tweens run here).
  virtual void OnFrame(World& /*world*/, float /*deltaSeconds*/) {}
  virtual void OnRender(World& /*world*/) {}
  virtual void OnUiBegin(World& /*world*/) {}
  virtual void OnUiEnd(World& /*world*/) {}
  /// After a scene was loaded and its objects created.
  virtual void OnSceneLoaded(World& /*world*/) {}
};

}  // namespace engine
