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
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/control/VornStatistics.h"

namespace vorn {

namespace {

/// Waypoints ahead of the followed car whose pieces are recoloured (S < myNumber < S + this).
constexpr int kWindow = 100;

/// A flat strip from the piece's origin forward, shared by pieces of the same size.
std::shared_ptr<const engine::Mesh> StripMesh(float length, float width) {
  static std::map<std::pair<int, int>, std::shared_ptr<const engine::Mesh>> strips;
  const std::pair<int, int> key{static_cast<int>(std::lround(length * 100.0f)), static_cast<int>(std::lround(width * 100.0f))};
  if (auto found = strips.find(key); found != strips.end()) return found->second;
  auto mesh = std::make_shared<engine::Mesh>("Racing Line Strip");
  const float h = width * 0.5f;
  mesh->SetVertices({{-h, 0.0f, 0.0f}, {-h, 0.0f, length}, {h, 0.0f, length}, {h, 0.0f, 0.0f}});
  mesh->SetNormals({engine::Vector3::Up(), engine::Vector3::Up(), engine::Vector3::Up(), engine::Vector3::Up()});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  strips.emplace(key, mesh);
  return mesh;
}

const std::shared_ptr<engine::Material>& StripMaterial() {
  static const auto material = [] {
    auto m = std::make_shared<engine::Material>("Unlit/Color");
    m->SetName("Racing Line");
    return m;
  }();
  return material;
}

}  // namespace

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
      .Field("stripLength", &VornraceLineRenderer::stripLength)
      .Field("stripWidth", &VornraceLineRenderer::stripWidth);
}

void VornraceLineRenderer::OnCreate() {
  if (gradient.keys.empty()) gradient = DefaultRacingLineGradient();
  auto* renderer = gameObject().GetComponent<engine::Renderer>();
  if (!renderer) {
    gameObject().AddComponent<engine::MeshFilter>()->mesh = StripMesh(stripLength, stripWidth);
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
    renderer->GetPropertyBlock(materialPropertyBlock);
    if (!materialPropertyBlock.HasColor(colorPropertyName)) {
      // Until the first recolouring the piece shows the "faster" end.
      SetColour(gradient.Evaluate(0.0f));
    }
  }
  startTime = TimerStart();
  started_ = true;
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
    startTime = now;
    if (timeScale != 0.0f && raceRunning && s < myNumber && myNumber < s + kWindow) {
      myMaxSpeed = car->RecommendedSpeed(myNumber);
      const float t = (myMaxSpeed - car->speed) * 0.5f;
      SetColour(gradient.Evaluate(t < 0.0f ? 1.0f : 1.0f - std::min(t, 1.0f)));
    }
  }
  if (raceRunning && myNumber == s - 1) SetColour(gradient.Evaluate(0.0f));
}

void VornraceLineRenderer::OnFrame() {
  if (!started_) return;
  VornCarControllerAI* driver = VornStatistics::CurrentCar.Get();
  if (!driver) return;
  const VornNavigateTWaypoints* navigator = driver->NavigateTWaypoints.Get();
  const VornCarControllInput* input = driver->carInputs.Get();
  if (!navigator || !input) return;
  RaceLineFollowedCar car;
  car.progressWaypoint = navigator->currentWaypointS;
  car.speed = input->carSpeed;
  car.recommendedSpeeds = &driver->maxSpeed;
  Recolour(&car, world().time().time(), world().time().timeScale(), VornStatistics::canRace);
}

}  // namespace vorn
