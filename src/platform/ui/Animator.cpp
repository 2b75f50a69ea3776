/*
 * Runs a small state machine. Setting a parameter, and every frame, scans the transitions in list
 * order and enters the first match through Play, which also restarts the state time. Triggers and
 * bools live in separate maps, so one name can exist in both.
 */
#include "platform/ui/Animator.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace engine {

void Animator::Register(ComponentRegistry& registry) {
  registry.RegisterStruct<AnimatorTransition>("AnimatorTransition")
      .Field("from", &AnimatorTransition::from)
      .Field("to", &AnimatorTransition::to)
      .Field("parameter", &AnimatorTransition::parameter);
  registry.RegisterComponent<Animator>("Animator")
      .Field("defaultState", &Animator::defaultState)
      .Field("transitions", &Animator::transitions)
      .Field("speed", &Animator::speed);
}

// A state entered through Play before creation is kept; the default only fills an empty one.
void Animator::OnCreate() {
  if (current_.empty()) {
    current_ = defaultState;
  }
}

void Animator::Play(const std::string& state) {
  current_ = state;
  stateTime_ = 0.0f;
}

void Animator::SetTrigger(const std::string& name) {
  triggers_[name] = true;
  FollowTransitions();
}

void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }

void Animator::SetBool(const std::string& name, bool value) {
  bools_[name] = value;
  FollowTransitions();
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::FollowTransitions() {
  // One transition per call, so a chain of states moves one step per change.
  for (const AnimatorTransition& transition : transitions) {
    if (!transition.from.empty() && transition.from != current_) {
      continue;
    }
    if (auto trigger = triggers_.find(transition.parameter); trigger != triggers_.end()) {
      triggers_.erase(trigger);
      Play(transition.to);
      return;
    }
    // The target check stops a bool that stays true from re-entering its state every frame and
    // pinning the state time at zero. Triggers have no such check, so one can restart the current
    // state.
    if (GetBool(transition.parameter) && transition.to != current_) {
      Play(transition.to);
      return;
    }
  }
}

void Animator::OnFrame() {
  stateTime_ += world().time().deltaTime() * speed;
  FollowTransitions();
}

}  // namespace engine
