#pragma once
// Builds the flat and boxy meshes of the city's scenery components.

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace vorn::city_mesh {

struct MeshParts {
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector3> normals;
  std::vector<engine::Color> colors;
  std::vector<std::uint32_t> triangles;
};

/// The five visible faces of a box (no bottom), standing on `base`.
void AddBox(MeshParts& parts, engine::Vector3 base, engine::Vector3 size, engine::Color color);
/// A flat rectangle at height y between two points, `width` wide, facing up.
void AddStrip(MeshParts& parts, float x0, float z0, float x1, float z1, float y, float width, engine::Color color);
/// Gives the object a mesh filter and renderer drawing the parts with vertex colours.
void Attach(engine::GameObject& object, MeshParts parts, const char* name, float glossiness);

}  // namespace vorn::city_mesh
