#include "heist/CityMeshPieces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace vorn::city_mesh {

namespace {

// Where plain surfaces sample the facade picture: a white texel of the wall, whichever way up the
// picture is read (rows 1-2 and 29-30 are both wall).
constexpr engine::Vector2 kPlainUv{0.25f, 0.05f};

void AddQuad(MeshParts& parts, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d,
             engine::Vector3 normal, engine::Color color, const engine::Vector2 (&uv)[4] = {kPlainUv, kPlainUv, kPlainUv, kPlainUv}) {
  // a b c d clockwise seen from the front, the winding the renderer draws (back faces are culled).
  const auto first = static_cast<std::uint32_t>(parts.vertices.size());
  int corner = 0;
  for (const engine::Vector3& v : {a, b, c, d}) {
    parts.vertices.push_back(v);
    parts.normals.push_back(normal);
    parts.colors.push_back(color);
    parts.uv.push_back(uv[corner++]);
  }
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
    parts.triangles.push_back(first + i);
  }
}

}  // namespace

void AddBox(MeshParts& parts, engine::Vector3 base, engine::Vector3 size, engine::Color color) {
  const float x0 = base.x - size.x * 0.5f, x1 = base.x + size.x * 0.5f;
  const float z0 = base.z - size.z * 0.5f, z1 = base.z + size.z * 0.5f;
  const float y0 = base.y, y1 = base.y + size.y;
  // Sides a little darker than the top, and east/west darker than north/south, for shape.
  auto shade = [&](float k) { return engine::Color{color.r * k, color.g * k, color.b * k, color.a}; };
  AddQuad(parts, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {0, 1, 0}, shade(1.0f));
  if (size.y <= 0.0f) {
    return;  // a flat patch has no sides
  }
  AddQuad(parts, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {0, 0, -1}, shade(0.9f));
  AddQuad(parts, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {0, 0, 1}, shade(0.9f));
  AddQuad(parts, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {-1, 0, 0}, shade(0.8f));
  AddQuad(parts, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0}, shade(0.8f));
}

void AddFacadeBox(MeshParts& parts, engine::Vector3 base, engine::Vector3 size, engine::Color color, float storeyHeight) {
  const float x0 = base.x - size.x * 0.5f, x1 = base.x + size.x * 0.5f;
  const float z0 = base.z - size.z * 0.5f, z1 = base.z + size.z * 0.5f;
  const float y0 = base.y, y1 = base.y + size.y;
  auto shade = [&](float k) { return engine::Color{color.r * k, color.g * k, color.b * k, color.a}; };
  AddQuad(parts, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {0, 1, 0}, color);
  // v counts storeys up from the ground, u window bays along the wall.
  const float vTop = size.y / storeyHeight;
  const float uX = size.x / kBayWidth, uZ = size.z / kBayWidth;
  const engine::Vector2 alongX[4] = {{0, 0}, {0, vTop}, {uX, vTop}, {uX, 0}};
  const engine::Vector2 alongZ[4] = {{0, 0}, {0, vTop}, {uZ, vTop}, {uZ, 0}};
  AddQuad(parts, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {0, 0, -1}, shade(0.9f), alongX);
  AddQuad(parts, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {0, 0, 1}, shade(0.9f), alongX);
  AddQuad(parts, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {-1, 0, 0}, shade(0.8f), alongZ);
  AddQuad(parts, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0}, shade(0.8f), alongZ);
}

std::shared_ptr<engine::Texture2D> FacadeTexture() {
  static std::weak_ptr<engine::Texture2D> shared;
  if (auto existing = shared.lock()) {
    return existing;
  }
  // 32 x 32 texels per storey and bay; v = 0 is the foot of the storey (the texture's bottom row).
  constexpr int kSize = 32;
  auto texture = std::make_shared<engine::Texture2D>(kSize, kSize);
  const engine::Color32 wall(255, 255, 255, 255);
  const engine::Color32 glass(70, 84, 104, 255);
  const engine::Color32 frame(150, 150, 150, 255);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool band = y >= 6 && y < 18;          // the windows: a little above the floor
      const bool mullion = x < 2 || (x >= 15 && x < 17);
      const bool sill = y == 6 || y == 17;
      texture->SetPixel(x, y, !band ? wall : (mullion || sill) ? frame : glass);
    }
  }
  texture->Apply();
  shared = texture;
  return texture;
}

void AddStrip(MeshParts& parts, float x0, float z0, float x1, float z1, float y, float width, engine::Color color) {
  const float dx = x1 - x0, dz = z1 - z0;
  const float length = std::sqrt(dx * dx + dz * dz);
  if (length < 1e-4f) {
    return;
  }
  // Half the width to the right of the direction of travel (x right of z in this world).
  const float rx = dz / length * width * 0.5f, rz = -dx / length * width * 0.5f;
  AddQuad(parts, {x0 - rx, y, z0 - rz}, {x1 - rx, y, z1 - rz}, {x1 + rx, y, z1 + rz}, {x0 + rx, y, z0 + rz}, {0, 1, 0},
          color);
}

void Attach(engine::GameObject& object, MeshParts parts, const char* name, float glossiness, bool castShadows,
            bool facades) {
  if (parts.vertices.empty()) {
    return;
  }
  auto mesh = std::make_shared<engine::Mesh>(name);
  mesh->SetVertices(std::move(parts.vertices));
  mesh->SetNormals(std::move(parts.normals));
  mesh->SetColors(std::move(parts.colors));
  mesh->SetUv(std::move(parts.uv));
  mesh->SetTriangles(std::move(parts.triangles));
  auto* filter = object.GetComponent<engine::MeshFilter>();
  if (!filter) {
    filter = object.AddComponent<engine::MeshFilter>();
  }
  filter->mesh = std::move(mesh);
  auto* renderer = object.GetComponent<engine::MeshRenderer>();
  if (!renderer) {
    renderer = object.AddComponent<engine::MeshRenderer>();
  }
  auto material = std::make_shared<engine::Material>("Standard");
  material->SetName(name);
  material->SetColorMain(engine::Color::White());
  material->SetFloat("_Glossiness", glossiness);
  if (facades) {
    material->SetMainTexture(FacadeTexture());
  }
  renderer->sharedMaterial = std::move(material);
  renderer->castShadows = castShadows;
}

}  // namespace vorn::city_mesh
