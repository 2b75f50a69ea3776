/*
 * Turns a track description into scene data, and works out and stores a scene's reference lap.
 * Building runs from layout to lap to objects, then an optional merge with a base scene and a last
 * pass over each object. The lap can also be computed from a loaded world, whose waypoint manager
 * supplies the path, and then written into scene data held apart from that world.
 */
#include "race/common/RaceCommonTypes.h"
#include "race/control/RaceControlTypes.h"
#include "race/trackbuild/TrackBuilder.h"

#include <cmath>

#include "platform/core/TextFormat.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "race/car/RaceCarTypes.h"
#include "race/setup/RaceSetupTypes.h"
#include "race/track/RaceTrackTypes.h"
#include "race/track/TrackRadius.h"
#include "race/track/VornWPManager.h"
#include "race/trackbuild/SceneFileWriter.h"
#include "race/trackbuild/TrackLayout.h"
#include "race/trackbuild/TrackSceneBuilder.h"
#include "visual/VisualTypes.h"

namespace vorn {

void RegisterTrackTypes() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  engine::RegisterPlatformTypes(registry);
  RegisterRaceTrackTypes(registry);
  RegisterRaceCarTypes(registry);
  RegisterRaceControlTypes(registry);
  RegisterRaceCommonTypes(registry);
  RegisterRaceSetupTypes(registry);
  RegisterVisualTypes(registry);  // the minimap outline  // the race-scene base carries the set-up and level-load settings
}

engine::DataValue BuildTrackScene(const TrackDescription& description, const engine::DataValue* base,
                                  std::vector<std::string>& errors) {
  RegisterTrackTypes();
  const TrackLayout layout = BuildTrackLayout(description, errors);
  const ReferenceLapResult lap = ComputeReferenceLap(ReferencePathOf(layout.main), description.referenceCar);
  engine::DataValue scene = BuildTrackObjects(layout, lap);
  if (base) {
    scene = MergeWithBase(std::move(scene), *base, errors);
  }
  // Only the "objects" list is carried into the result, so a further top-level key of the merged
  // scene would be dropped. The lookup below is dereferenced directly, so the built and the merged
  // scene must both have that list.
  engine::DataValue pruned = engine::DataValue::MakeObject();
  engine::DataValue objects = engine::DataValue::MakeArray();
  for (const engine::DataValue& object : scene.Find("objects")->AsArray()) {
    objects.Push(WithoutDefaults(object));
  }
  pruned.Set("objects", std::move(objects));
  return pruned;
}

std::optional<ReferenceLapResult> ReferenceLapOfTrack(engine::World& world, const ReferenceCar& car) {
  // Radius, crest radius and bank must line up one to one with the waypoints. A mismatch, or a
  // missing waypoint further down, gives no result instead of a partial lap.
  const VornWPManager* manager = world.FindObjectOfType<VornWPManager>();
  if (!manager || manager->waypointsSerialized.size() < 2 ||
      manager->radius1.size() != manager->waypointsSerialized.size() ||
      manager->radiusHill1.size() != manager->waypointsSerialized.size() ||
      manager->bankedAngle1.size() != manager->waypointsSerialized.size()) {
    return std::nullopt;
  }
  ReferencePath path;
  path.closed = manager->AutoClose;
  for (const auto& waypoint : manager->waypointsSerialized) {
    if (!waypoint) return std::nullopt;
    path.positions.push_back(waypoint->position());
  }
  // These are copies, so restoring the infinite radii leaves the manager's own arrays as they
  // were.
  path.radius = manager->radius1;
  path.radiusHill = manager->radiusHill1;
  RestoreInfiniteRadii(path.radius);  // the objects were built without their life cycle
  RestoreInfiniteRadii(path.radiusHill);
  path.bank = manager->bankedAngle1;
  return ComputeReferenceLap(path, car);
}

bool StoreReferenceLap(engine::DataValue& scene, const ReferenceLapResult& lap, const ReferenceCar& car) {
  // The scene is edited in place. Components on children of the track root are not searched, and
  // the false returns come before the first write, so a failed call changes nothing.
  engine::DataValue* objects = scene.Find("objects");
  if (!objects || !objects->IsArray()) return false;
  for (engine::DataValue& object : objects->AsArray()) {
    if (object.StringOr("name", "") != kTrackRootName) continue;
    engine::DataValue* components = object.Find("components");
    if (!components || !components->IsArray()) return false;
    for (engine::DataValue& component : components->AsArray()) {
      if (component.StringOr("type", "") != "TrackInfo") continue;
      engine::DataValue* fields = component.Find("fields");
      if (!fields) fields = &component.Set("fields", engine::DataValue::MakeObject());
      fields->Set("referenceLapTime", lap.lapTime);
      fields->Set("referenceMu", car.mu);
      fields->Set("referenceTopSpeed", car.topSpeed);
      fields->Set("referenceAccel", car.accel);
      fields->Set("referenceBrake", car.brake);
      return true;
    }
  }
  return false;
}

std::string LapTimeText(float seconds) {
  // The cast drops the fraction: 65.5 s gives 1 minute and a rest of 5.50, which is padded to
  // "1:05.50".
  const int minutes = static_cast<int>(seconds / 60.0f);
  const float rest = seconds - 60.0f * static_cast<float>(minutes);
  std::string text = engine::text::Fixed(rest, 2);
  if (rest < 10.0f) text = "0" + text;
  return std::to_string(minutes) + ":" + text;
}

}  // namespace vorn
