#pragma once
// Builds the flat and boxy meshes of the city's scenery components.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class GameObject;
class Texture2D;
}

namespace vorn::city_mesh {

struct MeshParts {
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector3> normals;
  std::vector<engine::Color> colors;
  std::vector<engine::Vector2> uv;
  std::vector<std::uint32_t> triangles;
};

/// The five visible faces of a box (no bottom), standing on `base`; only the top when it is flat (height 0).
void AddBox(MeshParts& parts, engine::Vector3 base, engine::Vector3 size, engine::Color color);
/// A box whose walls show the facade picture (FacadeTexture): one storey of it every `storeyHeight`
/// metres up the wall and one window bay every kBayWidth metres along it.
void AddFacadeBox(MeshParts& parts, engine::Vector3 base, engine::Vector3 size, engine::Color color, float storeyHeight);
/// Width of a window bay on a facade, m.
inline constexpr float kBayWidth = 3.0f;
/// The facade picture, made once: per storey a band of glass panes with mullions over a plain
/// wall, white where the wall is so the box colour shows. Shared by every city box mesh.
std::shared_ptr<engine::Texture2D> FacadeTexture();
/// A flat rectangle at height y between two points, `width` wide, facing up.
void AddStrip(MeshParts& parts, float x0, float z0, float x1, float z1, float y, float width, engine::Color color);
/// Gives the object a mesh filter and renderer drawing the parts with vertex colours.
/// `facades`: the mesh holds facade boxes and draws with the facade picture (plain meshes skip the
/// picture, which saves a texture read for every pixel they cover).
void Attach(engine::GameObject& object, MeshParts parts, const char* name, float glossiness, bool castShadows,
            bool facades);

}  // namespace vorn::city_mesh
