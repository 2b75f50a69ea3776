/*
 * Turns a gate's stored box into a physics collider when the gate is created. Register exposes the
 * fields to scene data, and OnCreate copies them once, so later changes to them do not reach the
 * collider.
 */
#include "race/track/TrackGate.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/GameObject.h"

namespace vorn {

void TrackGate::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<TrackGate>("TrackGate")
      .Field("kind", &TrackGate::kind)
      .Field("size", &TrackGate::size)
      .Field("center", &TrackGate::center)
      .Field("isTrigger", &TrackGate::isTrigger);
}

void TrackGate::OnCreate() {
  if (gameObject().GetComponent<engine::BoxCollider>()) {
    return;  // the scene gave the gate its own collider
  }
  auto* box = gameObject().AddComponent<engine::BoxCollider>();
  box->center = center;
  box->size = size;
  box->isTrigger = isTrigger;
  // Only a trigger still on layer 0 is moved, so a layer chosen in the scene is kept. A negative
  // index means no layer is named "Gate", and the object then stays on layer 0.
  if (isTrigger && gameObject().layer() == 0) {
    if (const int gateLayer = engine::LayerMask::NameToLayer("Gate"); gateLayer >= 0) {
      gameObject().SetLayer(gateLayer);
    }
  }
}

}  // namespace vorn
