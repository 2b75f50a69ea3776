/*
 * Gathers the registration of the navigation components into one call that passes the same
 * registry to each of them.
 */
#include "platform/navigation/NavigationTypes.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/PedestrianWalker.h"

namespace engine {

void RegisterNavigationTypes(ComponentRegistry& registry) {
  NavMeshSource::Register(registry);
  NavMeshAgent::Register(registry);
  PedestrianWalker::Register(registry);
}

}  // namespace engine
