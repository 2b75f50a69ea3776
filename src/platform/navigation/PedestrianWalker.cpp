/*
 * Drives a NavMeshAgent from waypoint to waypoint as a two-state machine held in framesToWait_:
 * zero or more means pausing, -1 means walking. OnStart finds the agent and the optional animator,
 * then OnFrame counts the pause down, asks WalkToNextWaypoint for a new target, and watches the
 * path until Arrive starts the next pause. Failed choices and lost paths also lead back to a
 * pause, so the walker keeps retrying.
 */
#include "platform/navigation/PedestrianWalker.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/navigation/AnimatorSpeedSink.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshService.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace engine {

void PedestrianWalker::Register(ComponentRegistry& registry) {
  registry.RegisterComponent<PedestrianWalker>("PedestrianWalker")
      .Field("animatorController", &PedestrianWalker::animatorController)
      .Field("waypointParent", &PedestrianWalker::waypointParent)
      .Field("minFramesToWait", &PedestrianWalker::minFramesToWait)
      .Field("maxFramesToWait", &PedestrianWalker::maxFramesToWait)
      .Field("range", &PedestrianWalker::range)
      .Field("limitRange", &PedestrianWalker::limitRange)
      .Field("stoppingDistance", &PedestrianWalker::stoppingDistance)
      .Field("usualSpeed", &PedestrianWalker::usualSpeed);
}

void PedestrianWalker::OnStart() {
  startPosition_ = transform().position();
  agent_ = gameObject().GetComponent<NavMeshAgent>();
  if (!agent_) {
    Log::Error("PedestrianWalker on \"" + name() + "\" needs a NavMeshAgent on the same object; it stands still.");
    SetEnabled(false);
    return;
  }
  animator_ = gameObject().GetComponent<AnimatorSpeedSink>();
  if (!animatorController.empty()) {
    if (animator_) {
      animator_->SetAnimatorController(animatorController);
    } else {
      Log::Warning("PedestrianWalker on \"" + name() + "\" has the animator controller \"" + animatorController.path +
                   "\" but no animator to play it.");
    }
  }
  framesToWait_ = 0;  // leaves for the first waypoint on its first frame
}

void PedestrianWalker::OnFrame() {
  NavMeshAgent* agent = agent_.Get();
  if (!agent) {
    return;
  }
  // Rewritten each frame, so a change to usualSpeed takes effect while walking and other writes to
  // the agent's speed do not last.
  agent->speed = usualSpeed;
  if (framesToWait_ >= 0) {
    // A pause of 3 counts 2, 1, 0 and leaves on the third frame.
    if (framesToWait_ > 0) {
      --framesToWait_;
    }
    if (framesToWait_ == 0 && !WalkToNextWaypoint()) {
      // Nowhere to go just now: try again after another pause rather than every frame.
      framesToWait_ = std::max(1, DrawPause());
    }
  } else if (!agent->pathPending()) {
    // The widest of the three distances wins, so an agent that halts at its own stoppingDistance
    // still counts as arrived: 1.0, 0 and 0.05 give 1.0, while 0, 0 and 0.05 give 0.05.
    const float reachedWithin =
        std::max({stoppingDistance, agent->stoppingDistance, NavMeshService::kArrivalTolerance});
    if (!agent->hasPath()) {
      framesToWait_ = std::max(1, DrawPause());  // the path was lost: pick another waypoint later
    } else if (agent->remainingDistance() <= reachedWithin) {
      Arrive();
    }
  }
  TellAnimatorSpeed(agent->velocity().Magnitude());
}

bool PedestrianWalker::WalkToNextWaypoint() {
  NavMeshAgent* agent = agent_.Get();
  Transform* parent = waypointParent.Get();
  if (!parent) {
    if (!warnedNoWaypoints_) {
      warnedNoWaypoints_ = true;
      Log::Warning("PedestrianWalker on \"" + name() + "\" has no waypoint parent; it stands still.");
    }
    return false;
  }
  std::vector<Transform*> candidates;
  for (Transform* waypoint : parent->children()) {
    // The current target is skipped, so a lone waypoint is walked to once and then leaves no
    // candidates.
    if (waypoint == target_.Get() || !waypoint->gameObject().activeInHierarchy()) {
      continue;
    }
    // Measured in a straight line from the start, not from here, so repeated walks cannot drift
    // out of range; a waypoint exactly at range still counts.
    if (limitRange && Vector3::Distance(waypoint->position(), startPosition_) > range) {
      continue;
    }
    candidates.push_back(waypoint);
  }
  if (candidates.empty()) {
    if (!warnedNoWaypoints_) {
      warnedNoWaypoints_ = true;
      Log::Warning("PedestrianWalker on \"" + name() + "\" has no other waypoint under \"" +
                   parent->gameObject().name() + "\"" + (limitRange ? " within its range" : "") +
                   "; it stays where it is.");
    }
    return false;
  }
  if (!agent->isOnNavMesh()) {
    return false;  // the agent has said why
  }
  Transform* next = candidates[static_cast<size_t>(world().random().Range(0, static_cast<int>(candidates.size())))];
  if (!agent->SetDestination(next->position())) {
    return false;
  }
  warnedNoWaypoints_ = false;
  // Recorded only after the agent accepts the destination, so a failed try leaves the previous
  // waypoint as the current one.
  target_ = next;
  framesToWait_ = -1;
  return true;
}

void PedestrianWalker::Arrive() {
  // Stand still for the pause, even when the agent's own stopping distance is shorter.
  if (NavMeshAgent* agent = agent_.Get()) {
    agent->ResetPath();
  }
  // Drawn before the event so that listeners find isWaiting() true; a draw of 0 sets off again in
  // this same frame.
  framesToWait_ = DrawPause();
  if (Transform* reached = target_.Get()) {
    WaypointReached.Invoke(*reached);
  }
  if (framesToWait_ == 0 && !WalkToNextWaypoint()) {
    framesToWait_ = std::max(1, DrawPause());
  }
}

int PedestrianWalker::DrawPause() { return std::max(0, world().random().Range(minFramesToWait, maxFramesToWait)); }

void PedestrianWalker::TellAnimatorSpeed(float metresPerSecond) {
  if (AnimatorSpeedSink* animator = animator_.Get()) {
    animator->SetSpeed(metresPerSecond);
  }
}

}  // namespace engine
