#include "FuzzEntries.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "profile/ArrayPrefsCodec.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataValue.h"
#include "platform/data/SceneFiles.h"
#include "platform/input/InputScript.h"
#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "race/trackbuild/TrackBuilder.h"
#include "race/trackbuild/TrackChecker.h"
#include "race/trackbuild/TrackDescription.h"

namespace vorn::fuzz {

namespace {

/// Once per process: every game type registered, and no console output (millions of error lines
/// would cost more than the work they describe).
void Prepare() {
  static const bool prepared = [] {
    engine::Log::SetConsoleEnabled(false);
    RegisterGameTypes(engine::ComponentRegistry::Global());
    RegisterTrackTypes();
    return true;
  }();
  (void)prepared;
}

/// Descriptions whose centre lines (through their points) are longer than this are only read:
/// building one takes seconds, and the builder's own budget is tested elsewhere (m).
constexpr double kLongestBuiltRoad = 6000.0;

double RoadLength(const TrackDescription& description) {
  double total = 0.0;
  const auto add = [&total](const std::vector<TrackControlPoint>& points) {
    for (size_t i = 1; i < points.size(); ++i) {
      total += engine::Vector3::Distance(points[i - 1].position, points[i].position);
    }
  };
  add(description.points);
  for (const SubTrackDescription& sub : description.subTracks) add(sub.points);
  return total;
}

/// Bitwise equality, so NaNs of the same payload compare equal.
bool SameFloats(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

}  // namespace

void LoadScene(std::string_view bytes) {
  Prepare();
  const std::optional<engine::DataValue> data = engine::DataValue::Parse(bytes);
  if (!data) return;
  engine::World world;
  const std::vector<engine::GameObject*> created =
      engine::BuildObjects(world, *data, "fuzz.json", world.scenes().activeScene().handle);
  std::vector<const engine::GameObject*> roots;
  for (const engine::GameObject* object : created) {
    if (!object->transform().parent()) roots.push_back(object);
  }
  // What was built writes out and reads back: the saver meets every value the loader accepted.
  const std::string text = engine::SaveObjects(roots).Dump();
  if (!engine::DataValue::Parse(text)) {
    std::abort();  // the game wrote a file it cannot read
  }
  world.Shutdown();
}

void ReadAndBuildTrack(std::string_view bytes) {
  Prepare();
  const std::optional<engine::DataValue> data = engine::DataValue::Parse(bytes);
  if (!data) return;
  std::vector<std::string> errors;
  const std::optional<TrackDescription> description = ParseTrackDescription(*data, "fuzz", errors);
  if (!description || RoadLength(*description) > kLongestBuiltRoad) return;
  const engine::DataValue scene = BuildTrackScene(*description, nullptr, errors);
  if (!errors.empty()) return;
  engine::World world;
  std::vector<std::string> problems;
  if (LoadTrackRoots(world, scene, "fuzz", problems)) {
    problems = CheckTrack(world);
  }
  world.Shutdown();
}

void ParseInputScript(std::string_view bytes) {
  Prepare();
  const engine::InputScript script = engine::InputScript::Parse(bytes, "fuzz.txt");
  for (const engine::InputScriptAction& action : script.actions) {
    if ((!action.bySeconds && action.frame < 1) || action.holdFrames < 1 || !std::isfinite(action.seconds)) {
      std::abort();  // the parser let through what it promises to refuse
    }
  }
}

void DecodeProfileArrays(std::string_view bytes) {
  static engine::ProfileStore store{std::filesystem::path()};  // memory only
  store.SetString("fuzz", bytes);
  const std::vector<float> values = ArrayPrefsCodec::GetFloatArray(store, "fuzz");
  (void)ArrayPrefsCodec::GetColor(store, "fuzz");
  (void)ArrayPrefsCodec::GetVector3(store, "fuzz");
  if (values.empty()) return;
  // What decodes must encode to a text that decodes to the same floats.
  store.SetString("again", ArrayPrefsCodec::Encode(values));
  if (!SameFloats(ArrayPrefsCodec::GetFloatArray(store, "again"), values)) {
    std::abort();
  }
}

}  // namespace vorn::fuzz
