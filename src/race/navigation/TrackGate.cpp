/*
 * Registers the gate component under its type name with four fields, its kind, box size, centre
 * and trigger flag.
 */
#include "race/navigation/TrackGate.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

void TrackGate::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<TrackGate>("TrackGate")
      .Field("kind", &TrackGate::kind)
      .Field("size", &TrackGate::size)
      .Field("center", &TrackGate::center)
      .Field("isTrigger", &TrackGate::isTrigger);
}

}  // namespace vorn
