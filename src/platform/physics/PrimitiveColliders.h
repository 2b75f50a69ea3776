#pragma once
// Gives primitives made by Primitives::CreatePrimitive their default collider:
// a box for a cube, a sphere for a sphere, a triangle mesh for a plane or a quad.

namespace engine {

/// Installs the hook; the host calls it once at start-up.
void InstallPrimitiveColliders();

}  // namespace engine
