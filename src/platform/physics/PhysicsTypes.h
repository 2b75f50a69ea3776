#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the physics components and records (bodies, colliders, wheels, traffic waypoints).
void RegisterPhysicsTypes(ComponentRegistry& registry);

}  // namespace engine
