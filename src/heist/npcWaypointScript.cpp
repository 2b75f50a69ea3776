/*
 * Registers the waypoint marker component and its gizmoRadius field; the component has no
 * behaviour of its own.
 */
#include "heist/npcWaypointScript.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

void npcWaypointScript::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<npcWaypointScript>("npcWaypointScript").Field("gizmoRadius", &npcWaypointScript::gizmoRadius);
}

}  // namespace vorn
