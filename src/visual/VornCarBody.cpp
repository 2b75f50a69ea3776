/*
 * Builds a car's meshes in two levels of detail and hangs them on the template's parts. OnCreate
 * measures the wheels, builds both sets and attaches the near one; from then on OnLateFrame picks
 * the level and the wheel shadows from the camera distance. A change of level goes through
 * ShowDetail to AttachMeshes, which walks the parts again and only swaps mesh pointers, as nothing
 * is rebuilt. The current level and shadow state are kept in detail_ and wheelShadows_, so frames
 * without a change leave the parts alone.
 */
#include "visual/VornCarBody.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace vorn {

namespace {

/// Metres of hysteresis on the far distance, so a car on the line does not flicker between levels.
constexpr float kDetailHysteresis = 4.0f;

// The callers below each hold the result in a function-local static, so it is made on first use
// and lives until the program ends. A change to one of these materials shows on every car that
// uses it.
std::shared_ptr<engine::Material> SharedMaterial(const char* name, engine::Color colour, float gloss,
                                                 engine::Color emission) {
  auto material = std::make_shared<engine::Material>("Standard");
  material->SetName(name);
  material->SetColorMain(colour);
  material->SetFloat("_Glossiness", gloss);
  material->SetColor("_EmissionColor", emission);
  return material;
}

/// Trim and wheels carry their colours in the vertices: one white material each, shared by every car.
const std::shared_ptr<engine::Material>& TrimMaterial() {
  static const auto material = SharedMaterial("Car Trim", engine::Color::White(), 0.45f, engine::Color::Black());
  return material;
}
const std::shared_ptr<engine::Material>& WheelMaterial() {
  static const auto material = SharedMaterial("Car Wheel", engine::Color::White(), 0.3f, engine::Color::Black());
  return material;
}
/// Lamps too small to throw a shadow anyone sees: left out of the shadow pass.
void WithoutShadow(engine::MeshFilter* filter) {
  if (!filter) return;
  if (auto* renderer = filter->gameObject().GetComponent<engine::MeshRenderer>()) renderer->castShadows = false;
}

const std::shared_ptr<engine::Material>& HeadLightMaterial() {
  static const auto material =
      SharedMaterial("Car Head Light", {0.95f, 0.95f, 0.9f, 1.0f}, 0.9f, {0.55f, 0.55f, 0.5f, 1.0f});
  return material;
}

/// The part's mesh filter, placed at its parent's origin with no scale (the meshes are in car frame).
engine::MeshFilter* Part(engine::Transform& root, std::string_view path) {
  engine::Transform* part = root.Find(path);
  if (!part) return nullptr;
  // A part without a mesh filter is given up before its transform is touched, so it keeps its
  // template placement.
  auto* filter = part->gameObject().GetComponent<engine::MeshFilter>();
  if (!filter) return nullptr;
  part->SetLocalPosition(engine::Vector3::Zero());
  part->SetLocalRotation(engine::Quaternion::Identity());
  part->SetLocalScale(engine::Vector3::One());
  return filter;
}

/// The part made by the car body: found, or created under `parent` with its own renderer.
engine::MeshFilter* MadePart(engine::Transform& root, std::string_view parent, const char* name,
                             const std::shared_ptr<engine::Material>& material) {
  engine::Transform* holder = root.Find(parent);
  if (!holder) holder = &root;
  // AttachMeshes runs again on each change of detail; finding the child made the first time keeps
  // a second "Trim" or "HeadLights" from piling up.
  if (engine::Transform* existing = holder->Find(name)) {
    return existing->gameObject().GetComponent<engine::MeshFilter>();
  }
  engine::GameObject& object = root.gameObject().world().CreateGameObject(name);
  object.transform().SetParent(holder, false);
  object.SetLayer(root.gameObject().layer());
  auto* filter = object.AddComponent<engine::MeshFilter>();
  object.AddComponent<engine::MeshRenderer>()->sharedMaterial = material;
  return filter;
}

// Either side may be null: a template without a siren, say, just gets nothing there. A null mesh
// also leaves the one already shown in place.
void SetMesh(engine::MeshFilter* filter, const std::shared_ptr<engine::Mesh>& mesh) {
  if (filter && mesh) filter->mesh = mesh;
}

}  // namespace

void VornCarBody::Register(engine::ComponentRegistry& registry) {
  // wheelCentres and wheelRadius are not registered as fields, because MeasureWheels fills them
  // from the colliders.
  registry.RegisterStruct<CarBodyShape>("CarBodyShape")
      .Field("length", &CarBodyShape::length)
      .Field("width", &CarBodyShape::width)
      .Field("height", &CarBodyShape::height)
      .Field("rideHeight", &CarBodyShape::rideHeight)
      .Field("beltHeight", &CarBodyShape::beltHeight)
      .Field("noseHeight", &CarBodyShape::noseHeight)
      .Field("tailHeight", &CarBodyShape::tailHeight)
      .Field("noseCurve", &CarBodyShape::noseCurve)
      .Field("tailCurve", &CarBodyShape::tailCurve)
      .Field("noseTaper", &CarBodyShape::noseTaper)
      .Field("tailTaper", &CarBodyShape::tailTaper)
      .Field("windscreenBase", &CarBodyShape::windscreenBase)
      .Field("windscreenTop", &CarBodyShape::windscreenTop)
      .Field("roofRear", &CarBodyShape::roofRear)
      .Field("rearWindowBase", &CarBodyShape::rearWindowBase)
      .Field("roofWidth", &CarBodyShape::roofWidth)
      .Field("spoilerHeight", &CarBodyShape::spoilerHeight)
      .Field("lightBar", &CarBodyShape::lightBar)
      .Field("centreZ", &CarBodyShape::centreZ)
      .Field("tyreWidth", &CarBodyShape::tyreWidth);
  registry.RegisterComponent<VornCarBody>("VornCarBody")
      .Field("shape", &VornCarBody::shape)
      .Field("bodyClass", &VornCarBody::bodyClass)
      .Field("farDistance", &VornCarBody::farDistance)
      .Field("wheelShadowDistance", &VornCarBody::wheelShadowDistance);
}

// Refills the wheel centres in car space. One radius serves the whole car: the last collider
// visited sets it.
void VornCarBody::MeasureWheels() {
  shape.wheelCentres.clear();
  for (engine::WheelCollider* wheel : gameObject().GetComponentsInChildren<engine::WheelCollider>(true)) {
    // Where the wheel stands at rest: the suspension compressed to its target share.
    const float drop = wheel->suspensionDistance * (1.0f - wheel->suspensionSpring.targetPosition);
    const engine::Transform& t = wheel->transform();
    // With a suspension distance of 0.2 m and a target position of 0.4, the drop is 0.2 * 0.6 =
    // 0.12 m below the collider's centre. Going through world space takes in any transforms
    // between the wheel and the car.
    const engine::Vector3 world = t.TransformPoint(wheel->center - engine::Vector3::Up() * drop);
    shape.wheelCentres.push_back(transform().InverseTransformPoint(world));
    shape.wheelRadius = wheel->radius;
  }
}

void VornCarBody::OnCreate() {
  // Must come before BuildCarBody, which gets the wheel centres and radius through shape.
  MeasureWheels();
  if (shape.wheelCentres.empty()) {
    engine::Log::Warning("Car body of \"" + gameObject().name() + "\" found no wheel colliders: it has no wheels drawn");
  }
  near_ = BuildCarBody(shape, CarBodyDetail::Near);
  far_ = BuildCarBody(shape, CarBodyDetail::Far);
  built_ = true;
  AttachMeshes(near_);
}

void VornCarBody::ShowDetail(CarBodyDetail detail) {
  // Before OnCreate has built the meshes a request is dropped, not remembered. Asking for the
  // level already drawn costs nothing.
  if (!built_ || detail == detail_) return;
  detail_ = detail;
  AttachMeshes(meshes(detail));
}

// Expects near_ or far_ itself, not a copy, since the wheel shadows below are decided by comparing
// addresses.
void VornCarBody::AttachMeshes(const CarBodyMeshes& meshes) {
  engine::Transform& root = transform();
  SetMesh(Part(root, "Body/Shell"), meshes.paint);
  SetMesh(Part(root, "Body/Cabin"), meshes.glass);
  SetMesh(MadePart(root, "Body", "Trim", TrimMaterial()), meshes.trim);
  // The first entry spells out std::pair because the element type of the braced list is deduced
  // from it.
  for (auto [part, mesh] : {std::pair{MadePart(root, "Body", "HeadLights", HeadLightMaterial()), meshes.headLights},
                            {Part(root, "Lights/BrakeLightL"), meshes.tailLightLeft},
                            {Part(root, "Lights/BrakeLightR"), meshes.tailLightRight},
                            {Part(root, "Lights/ReverseLight"), meshes.reverseLight}}) {
    SetMesh(part, mesh);
    WithoutShadow(part);
  }
  SetMesh(Part(root, "Siren/SirenBlue"), meshes.lightBarLeft);
  SetMesh(Part(root, "Siren/SirenRed"), meshes.lightBarRight);
  for (engine::WheelCollider* wheel : gameObject().GetComponentsInChildren<engine::WheelCollider>(true)) {
    engine::Transform* model = wheel->transform().Find("Model");
    if (!model) continue;
    auto* filter = model->gameObject().GetComponent<engine::MeshFilter>();
    if (!filter) continue;
    // Only the scale is reset here; unlike in Part, position and rotation stay as they are, since
    // the wheel turns and steers the model.
    model->SetLocalScale(engine::Vector3::One());
    // The side is read from the wheel's x in car space, so it holds whichever way the car faces:
    // -0.8 takes the left mesh, 0.8 (and exactly 0) the right.
    const bool left = transform().InverseTransformPoint(wheel->transform().position()).x < 0.0f;
    filter->mesh = left ? meshes.wheelLeft : meshes.wheelRight;
    if (auto* renderer = model->gameObject().GetComponent<engine::MeshRenderer>()) {
      renderer->sharedMaterial = WheelMaterial();
      // Attaching the far set turns the shadows off at once. Back on the near set they follow
      // wheelShadows_, which SetWheelShadows brings up to date later in the same frame.
      renderer->castShadows = wheelShadows_ && &meshes == &near_;
    }
  }
}

void VornCarBody::OnLateFrame() {
  engine::Camera* camera = camera_.Get();
  // The main camera is looked up again only when the remembered one is gone or disabled.
  if (!camera || !camera->enabled()) {
    camera = engine::Camera::main(world());
    camera_ = camera;
  }
  // With no camera to measure from, the car keeps its present detail and shadows.
  if (!camera) return;
  const float distance = engine::Vector3::Distance(camera->transform().position(), transform().position());
  const float far = farDistance * engine::QualitySettings::lodBias();
  // The border moves away from the current level. With farDistance 35 and a lod bias of 1, a near
  // car turns coarse beyond 39 m and a coarse one turns near again at 31 m; between the two it
  // stays as it is.
  const float border = detail_ == CarBodyDetail::Near ? far + kDetailHysteresis : far - kDetailHysteresis;
  ShowDetail(distance > border ? CarBodyDetail::Far : CarBodyDetail::Near);
  const float shadowReach = wheelShadowDistance * engine::QualitySettings::lodBias();
  // The same hysteresis for shadows: with 15 m and a bias of 1 they stop beyond 19 m and return at
  // 11 m.
  const float shadowBorder = wheelShadows_ ? shadowReach + kDetailHysteresis : shadowReach - kDetailHysteresis;
  // Runs after ShowDetail so that it sees this frame's detail.
  SetWheelShadows(detail_ == CarBodyDetail::Near && distance <= shadowBorder);
}

void VornCarBody::SetWheelShadows(bool cast) {
  // Saves walking the wheel colliders on each frame in which nothing changes.
  if (cast == wheelShadows_) return;
  wheelShadows_ = cast;
  for (engine::WheelCollider* wheel : gameObject().GetComponentsInChildren<engine::WheelCollider>(true)) {
    engine::Transform* model = wheel->transform().Find("Model");
    if (!model) continue;
    if (auto* renderer = model->gameObject().GetComponent<engine::MeshRenderer>()) renderer->castShadows = cast;
  }
}

}  // namespace vorn
