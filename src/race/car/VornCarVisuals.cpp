/*
 * Switches a car's brake and reverse lamp objects, remembering each group's state so that a
 * repeated request returns before touching any object.
 */
#include "race/car/VornCarVisuals.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace vorn {

namespace {
void SetAll(const std::vector<engine::Handle<engine::GameObject>>& lamps, bool on) {
  for (const auto& lamp : lamps) {
    // A handle that yields no object is skipped; the remaining lamps still switch.
    if (engine::GameObject* object = lamp.Get()) {
      object->SetActive(on);
    }
  }
}
}  // namespace

void VornCarVisuals::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornCarVisuals>("VornCarVisuals")
      .Field("brakeLights", &VornCarVisuals::brakeLights)
      .Field("reverseLights", &VornCarVisuals::reverseLights);
}

void VornCarVisuals::OnCreate() {
  // Every lamp starts dark, whatever the template left on.
  SetAll(brakeLights, false);
  SetAll(reverseLights, false);
  // Must match the darkened lamps: a flag left true would make the first brakeLight(true) return
  // early.
  brakeLightsOn = reverseLightsOn = false;
}

void VornCarVisuals::brakeLight(bool on) {
  if (on == brakeLightsOn) {
    return;
  }
  brakeLightsOn = on;
  SetAll(brakeLights, on);
}

void VornCarVisuals::reverseLight(bool on) {
  // A lamp added to the list later keeps its own state until the next change.
  if (on == reverseLightsOn) {
    return;
  }
  reverseLightsOn = on;
  SetAll(reverseLights, on);
}

}  // namespace vorn
