/*
 * Connects a walker component to the navigation service of its world, which does the actual path
 * and crowd work. Enabling the component hands it to the service and disabling takes it back; in
 * between, destination, reset, warp and stop requests are forwarded with the agent itself as the
 * key. The service writes the results into the agent's private state, which the header's getters
 * read. Each request copes with a world that has no service.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/navigation/NavMeshService.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace engine {

void NavMeshAgent::Register(ComponentRegistry& registry) {
  // The strings are the names the fields are registered under, separate from the C++ members, so
  // renaming a member need not change its string.
  registry.RegisterComponent<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
      .Field("areaMask", &NavMeshAgent::areaMask)
      .Field("updateRotation", &NavMeshAgent::updateRotation);
}

// Looked up on every call instead of being cached, and the result may be null, so each caller
// tests it first.
NavMeshService* NavMeshAgent::Service() const { return world().GetService<NavMeshService>(); }

void NavMeshAgent::OnEnable() {
  // This only warns; the field keeps its out-of-range value here.
  if (avoidancePriority < 0 || avoidancePriority > 99) {
    Log::Warning("NavMeshAgent on \"" + name() + "\" has avoidance priority " + std::to_string(avoidancePriority) +
                 ", outside 0..99; it is clamped.");
  }
  if (NavMeshService* service = Service()) {
    service->AddAgent(*this);
  } else {
    Log::Warning("NavMeshAgent on \"" + name() + "\" cannot move: the world has no navigation service.");
  }
}

void NavMeshAgent::OnDisable() {
  // A missing service is passed over silently, since OnEnable has already warned about it.
  if (NavMeshService* service = Service()) {
    service->RemoveAgent(*this);
  }
}

bool NavMeshAgent::SetDestination(Vector3 point) {
  NavMeshService* service = Service();
  if (!service) {
    Log::Warning("NavMeshAgent on \"" + name() + "\" cannot take a destination: the world has no navigation service.");
    return false;
  }
  // The service decides the result; false above means only that there was no service to ask.
  return service->SetAgentDestination(*this, point);
}

void NavMeshAgent::ResetPath() {
  if (NavMeshService* service = Service()) {
    service->ResetAgentPath(*this);
  }
}

bool NavMeshAgent::Warp(Vector3 position) {
  NavMeshService* service = Service();
  if (!service) {
    Log::Warning("NavMeshAgent on \"" + name() + "\" cannot be warped: the world has no navigation service.");
    return false;
  }
  return service->WarpAgent(*this, position);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
  if (NavMeshService* service = Service()) {
    service->SetAgentStopped(*this, stopped);
  } else {
    // Without a service nobody else writes the state, so the flag is stored here and isStopped()
    // still reports the request.
    state_.isStopped = stopped;
  }
}

}  // namespace engine
