/*
 * Connects a component to its world: changes of the enabled flag become life-cycle calls, and
 * routines go to the world's scheduler with this component as owner, so they can be stopped
 * together.
 */
#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace engine {
namespace {

Routine InvokeAfter(std::function<void()> action, float delaySeconds) {
  // This always suspends, so even with a delay of 0 the action runs in a later Resume, never
  // inside Invoke.
  co_await WaitForSeconds{delaySeconds};
  action();
}

}  // namespace

Component::~Component() = default;

const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || !ReceivesLifeCycle()) {
    return;
  }
  enabled_ = enabled;
  if (!IsAlive()) {
    return;
  }
  if (enabled) {
    // On an inactive object only the flag changes; the hooks follow when
    // GameObject::PropagateActivation finds the object active.
    if (gameObject_->activeInHierarchy()) {
      world().CreateAndEnable(*this);
    }
  } else {
    world().Disable(*this);
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!IsAlive() || !gameObject_->activeInHierarchy()) {
    Log::Warning("A routine could not start on \"" + name() + "\": the object is inactive or destroyed.");
    // The refused routine is destroyed with the parameter, without having run any of its body.
    return {};
  }
  const Time& time = world().time();
  return world().routines().Start(this, std::move(routine), time.timeUs(), time.unscaledTimeUs(),
                                  world().CurrentFrameNumber());
}

void Component::StopRoutine(RoutineId id) { world().routines().Stop(id); }

RoutineId Component::Invoke(std::function<void()> action, float delaySeconds) {
  return StartRoutine(InvokeAfter(std::move(action), delaySeconds));
}

}  // namespace engine
