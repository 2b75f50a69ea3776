/*
 * Draws one piece of the racing line and tints it by the followed car's speed. OnCreate makes sure
 * there is a renderer, OnStart takes over its property block and registers the piece with
 * VornRacingLineColours, and Recolour then updates the tint from the car data it is given. Strips
 * made here share one material, so a piece's colour lives in its own property block and SetColour
 * must hand that block back to the renderer for a change to show.
 */
#include "race/control/VornraceLineRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/data/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/control/VornRacingLineColours.h"

namespace vorn {

namespace {

/// A flat strip from the piece's origin to `end` (its own frame), `width` across, so that on a
/// bend each piece meets the next one where it starts.
std::shared_ptr<const engine::Mesh> StripMesh(engine::Vector3 end, float width) {
  // The default end (0, 0, 4) and width 0.7 give corners at x = -0.35 and 0.35, z = 0 and 4. The
  // far corners keep end.y, so the strip follows a slope, while its width stays level.
  auto mesh = std::make_shared<engine::Mesh>("Racing Line Strip");
  engine::Vector3 along{end.x, 0.0f, end.z};
  // An end less than 1 mm away on the ground plane gives no usable direction, so the strip's width
  // is laid out as if it ran forward.
  if (along.SqrMagnitude() < 1e-6f) along = {0.0f, 0.0f, 1.0f};
  const engine::Vector3 side = engine::Vector3::Cross(engine::Vector3::Up(), along).Normalized() * (width * 0.5f);
  const engine::Vector3 a = -side;
  const engine::Vector3 b = end - side;
  const engine::Vector3 c = end + side;
  const engine::Vector3 d = side;
  mesh->SetVertices({a, b, c, d});
  mesh->SetNormals({engine::Vector3::Up(), engine::Vector3::Up(), engine::Vector3::Up(), engine::Vector3::Up()});
  // Both windings: the strip faces up whichever way the next waypoint turns.
  mesh->SetTriangles({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
  return mesh;
}

// Built on the first call and shared by the strips made here; changing a property on it would
// affect them all.
const std::shared_ptr<engine::Material>& StripMaterial() {
  static const auto material = [] {
    auto m = std::make_shared<engine::Material>("Unlit/Color");
    m->SetName("Racing Line");
    return m;
  }();
  return material;
}

}  // namespace

// A missing list or an index outside it reads 0, which Recolour shows as "slow down". With the
// default scale a stored 20 reads as 72 km/h.
float RaceLineFollowedCar::RecommendedSpeed(int waypoint) const {
  if (!recommendedSpeeds || waypoint < 0 || waypoint >= static_cast<int>(recommendedSpeeds->size())) return 0.0f;
  return (*recommendedSpeeds)[static_cast<size_t>(waypoint)] * recommendedScale;
}

ColourGradient DefaultRacingLineGradient() {
  ColourGradient g;
  g.keys = {{0.0f, {0.12f, 0.7f, 0.25f, 1.0f}}, {0.5f, {0.9f, 0.78f, 0.12f, 1.0f}}, {1.0f, {0.88f, 0.14f, 0.1f, 1.0f}}};
  return g;
}

void VornraceLineRenderer::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornraceLineRenderer>("VornraceLineRenderer")
      .Field("myNumber", &VornraceLineRenderer::myNumber)
      .Field("nextActionTime", &VornraceLineRenderer::nextActionTime)
      .Field("colorPropertyName", &VornraceLineRenderer::colorPropertyName)
      .Field("gradient", &VornraceLineRenderer::gradient)
      .Field("stripEnd", &VornraceLineRenderer::stripEnd)
      .Field("stripWidth", &VornraceLineRenderer::stripWidth);
}

// A renderer already on the object is kept as it is. Otherwise the mesh is built here once from
// stripEnd and stripWidth, so both must be set beforehand; later changes do not reshape it.
void VornraceLineRenderer::OnCreate() {
  if (gradient.keys.empty()) gradient = DefaultRacingLineGradient();
  auto* renderer = gameObject().GetComponent<engine::Renderer>();
  if (!renderer) {
    gameObject().AddComponent<engine::MeshFilter>()->mesh = StripMesh(stripEnd, stripWidth);
    auto* strip = gameObject().AddComponent<engine::MeshRenderer>();
    strip->sharedMaterial = StripMaterial();
    strip->castShadows = false;
    strip->receiveShadows = false;
    renderer = strip;
  }
  myRenderer = renderer;
}

void VornraceLineRenderer::OnStart() {
  if (engine::Renderer* renderer = myRenderer.Get()) {
    // Starts from the renderer's present overrides, so a colour already set under
    // colorPropertyName is kept.
    renderer->GetPropertyBlock(materialPropertyBlock);
    if (!materialPropertyBlock.HasColor(colorPropertyName)) {
      // Until the first recolouring the piece shows the "faster" end.
      SetColour(gradient.Evaluate(0.0f));
    }
  }
  startTime = TimerStart();
  // Tells OnDestroy that the piece was registered; one destroyed before its first frame has
  // nothing to remove.
  started_ = true;
  VornRacingLineColours::AddPiece(*this);
}

float VornraceLineRenderer::TimerStart() const { return world().time().time(); }

float VornraceLineRenderer::getEllapsedTime(float startTime1) const { return world().time().time() - startTime1; }

engine::Color VornraceLineRenderer::currentColour() const {
  return materialPropertyBlock.HasColor(colorPropertyName) ? materialPropertyBlock.GetColor(colorPropertyName)
                                                            : gradient.Evaluate(0.0f);
}

void VornraceLineRenderer::SetColour(engine::Color colour) {
  materialPropertyBlock.SetColor(colorPropertyName, colour);
  if (engine::Renderer* renderer = myRenderer.Get()) renderer->SetPropertyBlock(materialPropertyBlock);
}

void VornraceLineRenderer::Recolour(const RaceLineFollowedCar* car, float now, float timeScale, bool raceRunning) {
  if (!car) return;
  const int s = car->progressWaypoint;
  ellapsedT = now - startTime;
  if (ellapsedT > nextActionTime) {
    // The interval restarts even when the piece is outside the window or the race is not running,
    // so a piece entering the window may wait up to one interval for its colour.
    startTime = now;
    if (timeScale != 0.0f && raceRunning && s < myNumber && myNumber < s + kWindow) {
      myMaxSpeed = car->RecommendedSpeed(myNumber);
      const float t = (myMaxSpeed - car->speed) * 0.5f;
      // The 2 km/h below the recommended speed span the whole gradient. At 100 recommended, a car
      // doing 98 gives t = 1 and gradient value 0, 99 gives 0.5, and 100 or more gives 1.
      SetColour(gradient.Evaluate(t < 0.0f ? 1.0f : 1.0f - std::min(t, 1.0f)));
    }
  }
  // Kept outside the interval test so that a piece the car has just passed is reset at once; the
  // car may be beyond the next waypoint before the interval ends.
  if (raceRunning && myNumber == s - 1) SetColour(gradient.Evaluate(0.0f));
}

void VornraceLineRenderer::OnDestroy() {
  if (started_) VornRacingLineColours::RemovePiece(*this);
}

}  // namespace vorn
