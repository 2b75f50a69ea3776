#pragma once
// Stand-in for an animation controller: named states, the one playing, a speed, and minimal
// parameters. A transition leaves `from` (or any state when `from` is empty) for `to` when its
// parameter is a trigger that was set (the trigger is then used up) or a bool that is true.
// The states carry no animation data; game code asks which state plays and for how long.

#include <map>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace engine {

class ComponentRegistry;

struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string parameter;
};

class Animator final : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  /// State entered when the animator is created.
  std::string defaultState;
  std::vector<AnimatorTransition> transitions;
  /// Multiplies the state time; 0 holds it.
  float speed = 1.0f;

  /// Enters a state at once (any name: states need no declaration) and restarts its time.
  void Play(const std::string& state);
  const std::string& currentState() const { return current_; }
  bool IsInState(const std::string& state) const { return current_ == state; }
  /// Seconds of game time in the current state, times speed.
  float stateTime() const { return stateTime_; }

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;

  void OnCreate() override;
  void OnFrame() override;

 private:
  void FollowTransitions();

  std::string current_;
  float stateTime_ = 0.0f;
  std::map<std::string, bool> bools_;
  std::map<std::string, bool> triggers_;
};

}  // namespace engine
