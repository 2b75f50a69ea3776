/*
 * Registers the prop component under its type name with its kind, size and solid flag.
 */
#include "race/navigation/TrackProp.h"

#include "platform/data/ComponentRegistry.h"

namespace vorn {

void TrackProp::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<TrackProp>("TrackProp")
      .Field("kind", &TrackProp::kind)
      .Field("size", &TrackProp::size)
      .Field("solid", &TrackProp::solid);
}

}  // namespace vorn
