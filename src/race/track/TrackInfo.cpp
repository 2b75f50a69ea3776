/*
 * Exposes a track's descriptive data to scene files and ties the world's atmosphere to the
 * component's lifetime. Of the fields, only style is used here; the others are just stored for
 * readers.
 */
#include "race/track/TrackInfo.h"

#include "platform/data/ComponentRegistry.h"
#include "visual/TrackAtmosphere.h"

namespace vorn {

void TrackInfo::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<TrackInfo>("TrackInfo")
      .Field("trackName", &TrackInfo::trackName)
      .Field("sceneName", &TrackInfo::sceneName)
      .Field("timeTrial", &TrackInfo::timeTrial)
      .Field("style", &TrackInfo::style)
      .Field("surface", &TrackInfo::surface)
      .Field("closed", &TrackInfo::closed)
      .Field("lapLength", &TrackInfo::lapLength)
      .Field("gridSlots", &TrackInfo::gridSlots)
      .Field("referenceLapTime", &TrackInfo::referenceLapTime)
      .Field("referenceMu", &TrackInfo::referenceMu)
      .Field("referenceTopSpeed", &TrackInfo::referenceTopSpeed)
      .Field("referenceAccel", &TrackInfo::referenceAccel)
      .Field("referenceBrake", &TrackInfo::referenceBrake);
}

// Reads style once, so it must be filled in before creation; changing it later does not alter the
// atmosphere.
void TrackInfo::OnCreate() { ApplyTrackAtmosphere(world(), style); }

// The atmosphere is set on the world, not on this object, so it would outlast the track without
// this reset.
void TrackInfo::OnDestroy() { ResetTrackAtmosphere(world()); }

}  // namespace vorn
