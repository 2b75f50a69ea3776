#pragma once
// Where the walkable geometry of a scene comes from. NavMeshSource components
// are always gathered; other kinds of geometry (render meshes, static
// colliders) join by registering a provider once at start-up:
//
//   NavMeshGeometryProviders::Register("MeshCollider", [](World& world, NavMeshGeometry& out) {
//     for (MeshCollider* collider : world.FindObjectsOfType<MeshCollider>()) { ... out.AddTriangles(...); }
//   });
//
// Providers run in registration order after the NavMeshSource components, so a
// build from the same scene always sees the triangles in the same order.

#include <functional>
#include <string>

#include "platform/navigation/NavMeshGeometry.h"

namespace engine {

class World;

/// Appends the walkable triangles (world space) one kind of scene content contributes.
using NavMeshGeometryProvider = std::function<void(World& world, NavMeshGeometry& geometry)>;

class NavMeshGeometryProviders {
 public:
  /// Adds a provider under a name; registering a name again replaces that provider in place.
  static void Register(const std::string& name, NavMeshGeometryProvider provider);
  /// Removes the provider of that name (nothing happens when there is none).
  static void Unregister(const std::string& name);
  /// Names of the registered providers, in the order they run.
  static std::vector<std::string> Names();
  /// Runs every registered provider in order.
  static void CollectAll(World& world, NavMeshGeometry& geometry);
};

/// Every walkable triangle of the world: the active NavMeshSource components (creation order),
/// then every registered provider.
NavMeshGeometry CollectNavMeshGeometry(World& world);

}  // namespace engine
