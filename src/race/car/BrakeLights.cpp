/*
 * Drives the emission colour of a car's lamps from its brake input. OnStart finds the controller
 * and darkens the lamps, then OnFrame compares the input with the threshold and calls
 * SetBrakeLights on a change, which passes each lamp to SetEmission.
 */
#include "race/car/BrakeLights.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/vehicle/VehicleController.h"

namespace vorn {

namespace {
constexpr const char* kEmission = "_EmissionColor";
}  // namespace

void BrakeLights::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<BrakeLights>("BrakeLights")
      .Field("brakeLightObjects", &BrakeLights::brakeLightObjects)
      .Field("carController", &BrakeLights::carController);
}

void BrakeLights::OnStart() {
  if (!carController) {
    carController = gameObject().GetComponentInParent<engine::VehicleController>(true);
  }
  if (brakeLightObjects.empty()) {
    engine::Log::Error("Brake light objects are not assigned!");
    SetEnabled(false);
    return;
  }
  InitializeBrakeLights();
}

void BrakeLights::InitializeBrakeLights() { SetBrakeLights(false); }

void BrakeLights::OnFrame() {
  const engine::VehicleController* car = carController.Get();
  // Without a controller the lamps stay dark. An input of 0.05 is off, and exactly 0.1 is on.
  const bool on = car && car->brakeInput >= kOnThreshold;
  // on_ starts false, so applied_ is needed to force a first write when no call has set the lamps
  // yet.
  if (on != on_ || !applied_) {
    SetBrakeLights(on);  // the materials change only when the lamps do
  }
}

void BrakeLights::SetBrakeLights(bool isActive) {
  for (auto& lamp : brakeLightObjects) {
    SetEmission(lamp.Get(), isActive);
  }
  on_ = isActive;
  applied_ = true;
}

void BrakeLights::SetEmission(engine::GameObject* brakeLight, bool isActive) {
  if (!brakeLight) {
    return;
  }
  auto* renderer = brakeLight->GetComponent<engine::Renderer>();
  // The property is looked up on sharedMaterial, so material() is called only for lamps that will
  // be written.
  if (!renderer || !renderer->sharedMaterial || !renderer->sharedMaterial->HasProperty(kEmission)) {
    return;
  }
  renderer->material().SetColor(kEmission, isActive ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1});
}

}  // namespace vorn
