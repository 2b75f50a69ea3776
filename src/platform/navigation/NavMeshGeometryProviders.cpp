/*
 * Keeps a process-wide ordered list of named geometry callbacks and gathers a world's walkable
 * triangles with it. Enabled scene components append to the soup first, then the callbacks append
 * to the same soup in turn.
 */
#include "platform/navigation/NavMeshGeometryProviders.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/navigation/NavMeshSource.h"
#include "platform/scene/World.h"

namespace engine {
namespace {

struct NamedProvider {
  std::string name;
  NavMeshGeometryProvider provider;
};

// Created on first use, so a registration made during static initialisation finds a constructed
// list.
std::vector<NamedProvider>& Providers() {
  static std::vector<NamedProvider> providers;
  return providers;
}

}  // namespace

void NavMeshGeometryProviders::Register(const std::string& name, NavMeshGeometryProvider provider) {
  auto& providers = Providers();
  auto it = std::find_if(providers.begin(), providers.end(), [&](const NamedProvider& p) { return p.name == name; });
  if (it != providers.end()) {
    // Keeps the old position, so the triangle order stays the same after a replacement.
    it->provider = std::move(provider);
    return;
  }
  providers.push_back({name, std::move(provider)});
}

void NavMeshGeometryProviders::Unregister(const std::string& name) {
  auto& providers = Providers();
  providers.erase(
      std::remove_if(providers.begin(), providers.end(), [&](const NamedProvider& p) { return p.name == name; }),
      providers.end());
}

std::vector<std::string> NavMeshGeometryProviders::Names() {
  std::vector<std::string> names;
  for (const NamedProvider& p : Providers()) {
    names.push_back(p.name);
  }
  return names;
}

void NavMeshGeometryProviders::CollectAll(World& world, NavMeshGeometry& geometry) {
  // A copy, so a provider that registers another does not invalidate the walk.
  const std::vector<NamedProvider> providers = Providers();
  for (const NamedProvider& p : providers) {
    // Calling an empty std::function would throw. Because the walk uses a copy, a provider
    // registered or removed during it takes effect from the next walk.
    if (p.provider) {
      p.provider(world, geometry);
    }
  }
}

NavMeshGeometry CollectNavMeshGeometry(World& world) {
  NavMeshGeometry geometry;
  for (NavMeshSource* source : world.FindObjectsOfType<NavMeshSource>()) {
    if (source->enabled()) {
      source->AppendTo(geometry);
    }
  }
  NavMeshGeometryProviders::CollectAll(world, geometry);
  return geometry;
}

}  // namespace engine
