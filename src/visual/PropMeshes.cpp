/*
 * Assembles scenery meshes from simple solids and lofted rings, setting the builder's colour
 * before the shapes that use it. Unit picks a builder function by kind name, stores the result in
 * a static map and returns the same mesh on later requests. Building stands apart: it makes a new
 * mesh on each call, because its walls and window repeats depend on the size asked for.
 */
#include "visual/PropMeshes.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Mesh.h"
#include "visual/MeshBuilder.h"
#include "visual/ProceduralTextures.h"

namespace vorn {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// A rounded blob: rings of `segments` corners at the given heights and radii, ends closed to points.
void AddBlob(MeshBuilder& b, Vector3 centre, const std::vector<float>& heights, const std::vector<float>& radii,
             int segments, float jitter, unsigned seed) {
  // radii must have at least as many entries as heights, as both are read with the same index.
  // Every ring gets the same number of corners in the same angular order, so corner k lines up
  // from ring to ring.
  std::vector<std::vector<Vector3>> rings;
  std::vector<Vector3> axis;
  for (size_t r = 0; r < heights.size(); ++r) {
    std::vector<Vector3> ring;
    for (int k = 0; k < segments; ++k) {
      const float angle = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
      // A fixed wobble per corner, so rocks and crowns are not perfectly round.
      const unsigned h = (seed * 131u + static_cast<unsigned>(r) * 31u + static_cast<unsigned>(k) * 17u) % 97u;
      // h runs from 0 to 96, so a jitter of 0.25 scales radii by 0.875 to about 1.124. Seed 1,
      // ring 0, corner 0 gives h = 34 and a factor of about 0.963. The same seed repeats the same
      // shape.
      const float wobble = 1.0f + jitter * (static_cast<float>(h) / 97.0f - 0.5f);
      const float radius = radii[r] * wobble;
      ring.push_back(centre + Vector3{std::cos(angle) * radius, heights[r], std::sin(angle) * radius});
    }
    rings.push_back(std::move(ring));
    axis.push_back(centre + Vector3{0.0f, heights[r], 0.0f});
  }
  b.AddLoft(rings, axis);
}

std::shared_ptr<engine::Mesh> Tree() {
  MeshBuilder b;
  b.SetColor({0.36f, 0.25f, 0.15f});
  b.AddCylinderY({0.0f, 0.0f, 0.0f}, 0.06f, 0.5f, 6);
  b.SetColor({0.2f, 0.42f, 0.16f});
  AddBlob(b, {0.0f, 0.0f, 0.0f}, {0.3f, 0.42f, 0.6f, 0.78f, 0.92f}, {0.2f, 0.46f, 0.5f, 0.4f, 0.16f}, 8, 0.25f, 1);
  b.SetColor({0.26f, 0.5f, 0.2f});
  // The lighter second crown starts at 0.62, inside the first, which ends at 0.92, and carries the
  // tree to its full height of 1.
  AddBlob(b, {0.12f, 0.0f, -0.08f}, {0.62f, 0.76f, 0.9f, 1.0f}, {0.18f, 0.3f, 0.22f, 0.06f}, 7, 0.2f, 2);
  return b.Build("Tree");
}

std::shared_ptr<engine::Mesh> Pine() {
  MeshBuilder b;
  b.SetColor({0.32f, 0.22f, 0.14f});
  b.AddCylinderY({0.0f, 0.0f, 0.0f}, 0.08f, 0.3f, 6);
  const Color greens[] = {{0.1f, 0.3f, 0.16f}, {0.12f, 0.34f, 0.18f}, {0.14f, 0.38f, 0.2f}};
  const float bases[] = {0.14f, 0.38f, 0.6f};
  const float radii[] = {0.5f, 0.4f, 0.3f};
  const float heights[] = {0.42f, 0.38f, 0.4f};
  for (int i = 0; i < 3; ++i) {
    b.SetColor(greens[i]);
    // Each cone starts below the tip of the one before: the first ends at 0.56 and the second
    // starts at 0.38, the second ends at 0.76 and the third starts at 0.6. The last tip is at 1.
    b.AddConeY({0.0f, bases[i], 0.0f}, radii[i], heights[i], 8);
  }
  return b.Build("Pine");
}

std::shared_ptr<engine::Mesh> Palm() {
  MeshBuilder b;
  // A trunk leaning a little, in four segments, then a crown of drooping fronds.
  b.SetColor({0.55f, 0.43f, 0.28f});
  Vector3 last{0.0f, 0.0f, 0.0f};
  for (int i = 1; i <= 4; ++i) {
    const float t = static_cast<float>(i) / 4.0f;
    // Squaring t makes the lean grow with height: x is 0.0875 halfway up and 0.35 at the top.
    const Vector3 next{0.35f * t * t, 0.96f * t, 0.0f};
    b.AddBeam(last, next, 0.3f - 0.05f * t, {0.0f, 0.0f, 1.0f});
    // After the loop, last is the top of the trunk, from which all the fronds grow.
    last = next;
  }
  b.SetColor({0.22f, 0.5f, 0.18f});
  for (int k = 0; k < 7; ++k) {
    const float angle = 2.0f * kPi * static_cast<float>(k) / 7.0f;
    const Vector3 out{std::cos(angle), 0.0f, std::sin(angle)};
    const Vector3 mid = last + out * 1.3f + Vector3{0.0f, 0.02f, 0.0f};
    // Relative to the trunk top, the frond rises 0.02 to its middle and then falls to 0.09 below
    // at the tip, which gives the droop.
    const Vector3 tip = last + out * 2.6f - Vector3{0.0f, 0.09f, 0.0f};
    const Vector3 side = Vector3::Cross(out, Vector3::Up());
    b.AddBeam(last, mid, 0.35f, side);
    b.AddBeam(mid, tip, 0.25f, side);
  }
  return b.Build("Palm");
}

std::shared_ptr<engine::Mesh> Rock() {
  MeshBuilder b;
  b.SetColor({0.48f, 0.46f, 0.43f});
  // The first ring lies at height 0, so the rock sits on the ground. Few corners and a jitter of
  // 0.4 make it rough; the snowbank uses nine and 0.2 for a smoother outline.
  AddBlob(b, {0.0f, 0.0f, 0.0f}, {0.0f, 0.35f, 0.7f, 1.0f}, {0.45f, 0.5f, 0.36f, 0.12f}, 7, 0.4f, 5);
  return b.Build("Rock");
}

std::shared_ptr<engine::Mesh> Snowbank() {
  MeshBuilder b;
  b.SetColor({0.93f, 0.95f, 0.99f});
  AddBlob(b, {0.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.85f, 1.0f}, {0.5f, 0.44f, 0.3f, 0.1f}, 9, 0.2f, 7);
  return b.Build("Snowbank");
}

std::shared_ptr<engine::Mesh> Grandstand() {
  MeshBuilder b;
  // Tiers rise from the front (-x, towards the road) to a back wall; a roof on posts above.
  const int tiers = 8;
  for (int i = 0; i < tiers; ++i) {
    const float x0 = -0.5f + static_cast<float>(i) / static_cast<float>(tiers) * 0.8f;
    const float top = 0.1f + 0.06f * static_cast<float>(i);
    b.SetColor(i % 2 == 0 ? Color{0.75f, 0.76f, 0.78f} : Color{0.2f, 0.35f, 0.7f});
    // Every tier is a solid block from the ground back to x = 0.3, where the back wall begins.
    // Later blocks start 0.1 further back and stand 0.06 higher, so only a step of each shows.
    b.AddBox({(x0 + 0.3f) * 0.5f, top * 0.5f, 0.0f}, {0.3f - x0, top, 1.0f});
  }
  b.SetColor({0.55f, 0.55f, 0.58f});
  b.AddBox({0.4f, 0.45f, 0.0f}, {0.2f, 0.9f, 1.0f});
  b.SetColor({0.85f, 0.85f, 0.88f});
  b.AddBox({-0.05f, 0.98f, 0.0f}, {1.0f, 0.04f, 1.04f});
  b.SetColor({0.4f, 0.4f, 0.42f});
  for (float z : {-0.45f, 0.0f, 0.45f}) b.AddBox({-0.45f, 0.75f, z}, {0.03f, 0.5f, 0.01f});
  return b.Build("Grandstand");
}

std::shared_ptr<engine::Mesh> Lamp() {
  MeshBuilder b;
  b.SetColor({0.3f, 0.31f, 0.33f});
  b.AddCylinderY({0.0f, 0.0f, 0.0f}, 0.4f, 1.0f, 6);
  // The pole's radius is 0.4 in these units, so an arm of 4.5 is about eleven pole radii long. It
  // points to -x, the side the grandstand also faces.
  b.AddBeam({0.0f, 0.98f, 0.0f}, {-4.5f, 0.98f, 0.0f}, 0.25f, {0.0f, 0.0f, 1.0f});
  b.SetColor({1.0f, 0.95f, 0.8f});
  b.AddBox({-4.2f, 0.96f, 0.0f}, {1.6f, 0.03f, 0.9f});
  return b.Build("Lamp");
}

std::shared_ptr<engine::Mesh> RoadBlock() {
  MeshBuilder b;
  const int blocks = 8;
  for (int i = 0; i < blocks; ++i) {
    b.SetColor(i % 2 == 0 ? Color{0.9f, 0.45f, 0.08f} : Color{0.95f, 0.95f, 0.93f});
    const float x0 = -0.5f + static_cast<float>(i) / static_cast<float>(blocks);
    // Boxes are placed by their centres, hence the half-width added to x0: the first spans -0.5 to
    // -0.375 around -0.4375.
    b.AddBox({x0 + 0.5f / static_cast<float>(blocks), 0.5f, 0.0f}, {1.0f / static_cast<float>(blocks), 1.0f, 1.0f});
  }
  return b.Build("RoadBlock");
}

}  // namespace

std::shared_ptr<const engine::Mesh> PropMeshes::Unit(std::string_view kind) {
  // The transparent comparator lets find take the string_view directly, without building a string
  // on each lookup.
  static std::map<std::string, std::shared_ptr<const engine::Mesh>, std::less<>> meshes;
  if (auto found = meshes.find(kind); found != meshes.end()) return found->second;
  std::shared_ptr<const engine::Mesh> mesh;
  if (kind == "tree") mesh = Tree();
  else if (kind == "pine") mesh = Pine();
  else if (kind == "palm") mesh = Palm();
  else if (kind == "rock") mesh = Rock();
  else if (kind == "snowbank") mesh = Snowbank();
  else if (kind == "grandstand") mesh = Grandstand();
  else if (kind == "lamp") mesh = Lamp();
  else if (kind == "roadBlock") mesh = RoadBlock();
  // Unknown kinds are not stored, so the map holds only real meshes and callers must be ready for
  // nullptr.
  if (mesh) meshes.emplace(std::string(kind), mesh);
  return mesh;
}

std::shared_ptr<engine::Mesh> PropMeshes::Building(Vector3 size, bool tower) {
  MeshBuilder b;
  const float hx = size.x * 0.5f;
  const float hz = size.z * 0.5f;
  const float h = size.y;
  b.SetColor(tower ? Color{0.78f, 0.86f, 1.0f} : Color{1.0f, 0.97f, 0.92f});
  // Four walls, each with windows in metres: corners given with their fronts facing out.
  const Vector3 corners[4] = {{-hx, 0.0f, -hz}, {hx, 0.0f, -hz}, {hx, 0.0f, hz}, {-hx, 0.0f, hz}};
  for (int k = 0; k < 4; ++k) {
    const Vector3 a = corners[k];
    const Vector3 c = corners[(k + 1) % 4];
    const float length = Vector3::Distance(a, c);
    const Vector3 up{0.0f, h, 0.0f};
    // Repeats follow the wall's length in metres: 24 m gives u = 2, eight windows across, whatever
    // the building's size.
    const float u = length / kWindowTileSize;
    // v is 0 at the roof line, so the window rows start at the top and any partial row is cut off
    // at the ground.
    const float v = h / kWindowTileSize;
    // Seen from outside the wall runs from a (left) to c; picture rows run from the top.
    b.AddQuadUv(a, a + up, c + up, c, {0.0f, v}, {0.0f, 0.0f}, {u, 0.0f}, {u, v});
  }
  // A roof of plain wall colour (a corner of the picture without windows), darker.
  b.SetColor({0.35f, 0.35f, 0.37f});
  // 0.02 of 256 pixels is about pixel 5, inside the wall margin that Windows leaves around each
  // pane. Giving all four corners this one point keeps windows off the roof.
  const Vector2 plain{0.02f, 0.02f};
  b.AddQuadUv({-hx, h, -hz}, {-hx, h, hz}, {hx, h, hz}, {hx, h, -hz}, plain, plain, plain, plain);
  return b.Build(tower ? "Tower" : "Building");
}

}  // namespace vorn
