// track-builder: turns track descriptions into track scenes and checks built scenes.
//
//   track-builder DESCRIPTION.json... [--base FILE] [--scenes DIR]   build the named descriptions
//   track-builder --all [--data DIR]                                  build every data/tracks/*.json
//   track-builder --check SCENE...                                    validate built scenes
//   track-builder --reference-lap SCENE --mu M --top-speed V --accel A --brake B
//   track-builder --generate SEED... [--data DIR]                     write random closed circuits
//
// --generate writes data/tracks/generated_SEED.json, the description of the circuit "Generated
// Circuit SEED" (build it like any other description), and prints what the circuit is like.
//
// SCENE is a scene name ("Green Lands Track") or a path to a scene file. Exit status: 0 when
// everything built or checked clean, 1 when something is wrong (said on standard error),
// 2 for bad options.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "platform/data/ComponentRegistry.h"
#include "GameTypes.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/core/TextFormat.h"
#include "platform/data/DataValue.h"
#include "platform/data/Resources.h"
#include "platform/host/GameHost.h"
#include "platform/scene/World.h"
#include "race/trackbuild/SceneFileWriter.h"
#include "race/trackbuild/TrackBuilder.h"
#include "race/trackbuild/TrackChecker.h"
#include "race/trackbuild/TrackDescription.h"
#include "race/trackbuild/TrackGenerator.h"

namespace {

namespace fs = std::filesystem;
using engine::text::Fixed;

// Parse fills this once and the mode functions only read it. `base` and `scenes` stay empty unless
// given, so their defaults are worked out from `data` after parsing and --data may stand anywhere
// on the command line.
struct Options {
  enum class Mode { Build, All, Check, ReferenceLap, Generate } mode = Mode::Build;
  std::vector<std::string> inputs;
  fs::path data = engine::GameHost::DataDirectory();
  std::optional<fs::path> base;
  std::optional<fs::path> scenes;
  vorn::ReferenceCar car;
  int carValuesGiven = 0;
};

void PrintUsage() {
  std::fprintf(stderr,
               "usage: track-builder DESCRIPTION.json... [--base FILE] [--scenes DIR]\n"
               "       track-builder --all [--data DIR]\n"
               "       track-builder --check SCENE...\n"
               "       track-builder --reference-lap SCENE --mu M --top-speed V --accel A --brake B\n"
               "       track-builder --generate SEED... [--data DIR]\n");
}

// Reads the arguments left to right, then checks the combination as a whole. Mode options take no
// value themselves: in "--check A B" the first argument sets the mode and A and B land in
// `inputs`. If several modes are given, the last one wins. An empty result means the reason or the
// usage text has already been printed, and main turns it into exit status 2.
std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Advances `i` past the value, so the loop doesn't read it again as an option or an input. A
    // value that starts with a dash is taken as it stands.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "track-builder: %s needs a value\n", arg.c_str());
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    // Accepts a value only if the whole text is a number within the range, both ends included.
    // "1.2x" fails because `end` stops at the x. Empty text converts to 0, which is below every
    // lower limit used here. The range test is written as a negated "inside" so that NaN, which
    // fails every comparison, is refused too.
    auto number = [&](float& out, float low, float high) {
      const std::optional<std::string> text = value();
      if (!text) return false;
      char* end = nullptr;
      const float v = std::strtof(text->c_str(), &end);
      if (!end || *end != '\0' || !(v >= low && v <= high)) {
        std::fprintf(stderr, "track-builder: %s needs a number from %g to %g, not \"%s\"\n", arg.c_str(), low, high,
                     text->c_str());
        return false;
      }
      out = v;
      // Counts accepted values, so that --reference-lap can tell the car was described on the
      // command line and not left at its defaults.
      ++options.carValuesGiven;
      return true;
    };
    if (arg == "--all") {
      options.mode = Options::Mode::All;
    } else if (arg == "--check") {
      options.mode = Options::Mode::Check;
    } else if (arg == "--reference-lap") {
      options.mode = Options::Mode::ReferenceLap;
    } else if (arg == "--generate") {
      options.mode = Options::Mode::Generate;
    } else if (arg == "--data" || arg == "--base" || arg == "--scenes") {
      // The three folder and file options share one assignment. Only the chosen branch runs its
      // emplace(), so naming one of --base and --scenes leaves the other empty and its default in
      // force.
      const std::optional<std::string> text = value();
      if (!text) return std::nullopt;
      (arg == "--data" ? options.data : arg == "--base" ? options.base.emplace() : options.scenes.emplace()) = *text;
    } else if (arg == "--mu") {
      if (!number(options.car.mu, 0.1f, 3.0f)) return std::nullopt;
    } else if (arg == "--top-speed") {
      if (!number(options.car.topSpeed, 5.0f, 150.0f)) return std::nullopt;
    } else if (arg == "--accel") {
      if (!number(options.car.accel, 0.5f, 30.0f)) return std::nullopt;
    } else if (arg == "--brake") {
      if (!number(options.car.brake, 0.5f, 40.0f)) return std::nullopt;
    } else if (arg == "--help" || arg == "-h") {
      PrintUsage();
      std::exit(0);
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "track-builder: unknown option \"%s\"\n", arg.c_str());
      PrintUsage();
      return std::nullopt;
    } else {
      options.inputs.push_back(arg);
    }
  }
  // --all finds its descriptions in the data folder, so it alone may come without inputs.
  if (options.mode != Options::Mode::All && options.inputs.empty()) {
    PrintUsage();
    return std::nullopt;
  }
  if (options.mode == Options::Mode::ReferenceLap && (options.carValuesGiven != 4 || options.inputs.size() != 1)) {
    std::fprintf(stderr, "track-builder: --reference-lap needs one scene and --mu, --top-speed, --accel and --brake\n");
    return std::nullopt;
  }
  if (options.mode == Options::Mode::Generate) {
    for (const std::string& seed : options.inputs) {
      char* end = nullptr;
      const unsigned long long value = std::strtoull(seed.c_str(), &end, 10);
      // Empty text needs its own test, because strtoull gives 0 for it and leaves `end` at the
      // terminator. Too many digits yield the largest unsigned long long, which the upper limit
      // refuses. The limit matters because Generate narrows the seed to 32 bits: 4294967296 would
      // turn into 0.
      if (seed.empty() || seed[0] == '-' || *end != '\0' || value > 4294967295ULL) {
        std::fprintf(stderr, "track-builder: --generate needs seeds from 0 to 4294967295, not \"%s\"\n", seed.c_str());
        return std::nullopt;
      }
    }
  }
  return options;
}

// An existing file wins over a scene name. Otherwise "Green Lands Track" becomes "scenes/Green
// Lands Track.json" under the data folder. --scenes isn't consulted, so a scene built into another
// folder has to be given by its path.
fs::path ScenePath(const Options& options, const std::string& scene) {
  if (fs::is_regular_file(scene)) return scene;
  return options.data / "scenes" / (scene + ".json");
}

/// True when `file` lies in `folder` itself (scene names are names, never paths).
bool IsInside(const fs::path& file, const fs::path& folder) {
  // Appending an empty part gives both sides a trailing separator, so "scenes" and "scenes/"
  // compare equal. The comparison works on the path text alone, so the file need not exist yet and
  // symbolic links aren't followed. With the folder "data/scenes", the scene name "../x" leads to
  // the parent "data/" and is refused, and so is "a/b", whose parent is "data/scenes/a/".
  const fs::path normalFolder = (fs::absolute(folder) / "").lexically_normal();
  return (fs::absolute(file).lexically_normal().parent_path() / "") == normalFolder;
}

/// Every problem --check finds in a scene: its track data and every reference it holds.
std::vector<std::string> CheckBuilt(const engine::DataValue& scene, const std::string& label) {
  vorn::RegisterTrackTypes();
  vorn::RegisterGameTypes(engine::ComponentRegistry::Global());  // the race-scene base holds every row's components
  std::vector<std::string> problems;
  {
    // This world takes only the track roots, and it is shut down before the second world is used
    // for the references.
    engine::World world;
    if (vorn::LoadTrackRoots(world, scene, label, problems)) {
      // Replaces the list, so the loader's messages survive only when loading failed and the track
      // couldn't be checked.
      problems = vorn::CheckTrack(world);
    }
    world.Shutdown();
  }
  engine::World whole;
  // Runs even when the track roots didn't load, so one pass reports both kinds of problem.
  for (std::string& problem : vorn::CheckSceneReferences(whole, scene, label)) {
    problems.push_back(std::move(problem));
  }
  whole.Shutdown();
  return problems;
}

// Builds each description on the same base, which is read once; without it nothing is built. Every
// description has its own error list, and each later stage runs only while that list is empty. A
// failed description therefore never reaches the writer, and the remaining ones are still built.
int Build(const Options& options, const std::vector<fs::path>& descriptions) {
  const fs::path basePath = options.base.value_or(options.data / "scenes" / "base" / "RaceBase.json");
  const std::optional<engine::DataValue> base = engine::ReadJsonFile(basePath);
  if (!base) {
    std::fprintf(stderr, "track-builder: cannot read the race-scene base %s\n", basePath.string().c_str());
    return 1;
  }
  const fs::path sceneFolder = options.scenes.value_or(options.data / "scenes");
  int failures = 0;
  for (const fs::path& file : descriptions) {
    std::vector<std::string> errors;
    const std::optional<vorn::TrackDescription> description = vorn::LoadTrackDescription(file, errors);
    if (description) {
      const engine::DataValue scene = vorn::BuildTrackScene(*description, &*base, errors);
      if (errors.empty()) {
        // What --check would refuse is not written.
        for (const std::string& problem : CheckBuilt(scene, description->scene)) {
          errors.push_back(description->scene + ": " + problem);
        }
      }
      // The output is named after the scene named in the description, not after the description
      // file, which is why the name has to be checked before writing.
      const fs::path out = sceneFolder / (description->scene + ".json");
      if (errors.empty() && !IsInside(out, sceneFolder)) {
        errors.push_back("the scene \"" + description->scene + "\" would be written outside " + sceneFolder.string());
      }
      if (errors.empty()) {
        bool changed = false;
        if (!vorn::WriteSceneFile(out, scene, &changed)) {
          errors.push_back("cannot write " + out.string());
        } else {
          std::printf("%s: %s\n", out.string().c_str(), changed ? "written" : "up to date");
        }
      }
    }
    for (const std::string& error : errors) {
      std::fprintf(stderr, "track-builder: %s\n", error.c_str());
    }
    // Counts descriptions, not messages: one with five errors adds 1.
    failures += errors.empty() ? 0 : 1;
  }
  return failures == 0 ? 0 : 1;
}

// Names the path that was tried, which shows how ScenePath understood the argument.
std::optional<engine::DataValue> ReadScene(const Options& options, const std::string& scene) {
  const fs::path file = ScenePath(options, scene);
  std::optional<engine::DataValue> data = engine::ReadJsonFile(file);
  if (!data) std::fprintf(stderr, "track-builder: cannot read the scene %s\n", file.string().c_str());
  return data;
}

// Goes through all the scenes even after a failure, and an unreadable one counts as failed.
// Results go to standard output, one line per problem, each starting with the scene as it was
// typed.
int Check(const Options& options) {
  vorn::RegisterTrackTypes();
  vorn::RegisterGameTypes(engine::ComponentRegistry::Global());  // the race-scene base holds every row's components
  int failures = 0;
  for (const std::string& scene : options.inputs) {
    const std::optional<engine::DataValue> data = ReadScene(options, scene);
    if (!data) {
      ++failures;
      continue;
    }
    const std::vector<std::string> problems = CheckBuilt(*data, scene);
    if (problems.empty()) {
      std::printf("%s: OK\n", scene.c_str());
    } else {
      ++failures;
      for (const std::string& problem : problems) std::printf("%s: %s\n", scene.c_str(), problem.c_str());
    }
  }
  return failures == 0 ? 0 : 1;
}

// Computes the lap in a world built from the scene, then stores it in the JSON data read at the
// start and writes that back. This mode therefore changes the scene file.
int ReferenceLap(const Options& options) {
  vorn::RegisterTrackTypes();
  vorn::RegisterGameTypes(engine::ComponentRegistry::Global());  // the race-scene base holds every row's components
  const std::string& scene = options.inputs.front();
  std::optional<engine::DataValue> data = ReadScene(options, scene);
  if (!data) return 1;
  engine::World world;
  std::vector<std::string> problems;
  std::optional<vorn::ReferenceLapResult> lap;
  // `lap` stays empty both when the roots fail to load and when no lap can be computed from them.
  // In the second case `problems` may be empty, so the general message below is printed either
  // way.
  if (vorn::LoadTrackRoots(world, *data, scene, problems)) {
    lap = vorn::ReferenceLapOfTrack(world, options.car);
  }
  world.Shutdown();
  if (!lap) {
    for (const std::string& problem : problems) std::fprintf(stderr, "track-builder: %s\n", problem.c_str());
    std::fprintf(stderr, "track-builder: %s has no usable main-track data\n", scene.c_str());
    return 1;
  }
  std::printf("%s: reference lap %s (%s s), top speed %s m/s, slowest %s m/s (mu %s, top speed %s m/s, accel %s m/s^2, brake %s m/s^2)\n",
              scene.c_str(), vorn::LapTimeText(lap->lapTime).c_str(), Fixed(lap->lapTime, 2).c_str(),
              Fixed(lap->topSpeed, 1).c_str(), Fixed(lap->minSpeed, 1).c_str(), Fixed(options.car.mu, 2).c_str(),
              Fixed(options.car.topSpeed, 1).c_str(), Fixed(options.car.accel, 1).c_str(),
              Fixed(options.car.brake, 1).c_str());
  // The file is written only if the lap could be stored in the data. The result has been printed
  // by then, so it's still shown when saving fails.
  if (!vorn::StoreReferenceLap(*data, *lap, options.car) || !vorn::WriteSceneFile(ScenePath(options, scene), *data)) {
    std::fprintf(stderr, "track-builder: could not store the reference lap in %s\n", scene.c_str());
    return 1;
  }
  return 0;
}

// A seed that yields no circuit, or whose file can't be written, is reported and counted, and the
// next one is tried.
int Generate(const Options& options) {
  int failures = 0;
  for (const std::string& text : options.inputs) {
    // Parse has already checked the text and the range, so the conversion needs no test here.
    const auto seed = static_cast<uint32_t>(std::strtoull(text.c_str(), nullptr, 10));
    std::string why;
    const std::optional<vorn::GeneratedCircuit> circuit = vorn::GenerateCircuit(seed, &why);
    if (!circuit) {
      std::fprintf(stderr, "track-builder: %s\n", why.c_str());
      ++failures;
      continue;
    }
    // The name uses the number, not the typed text: "007" and "7" both write generated_7.json.
    const fs::path out = options.data / "tracks" / ("generated_" + std::to_string(seed) + ".json");
    if (!engine::WriteJsonFile(out, circuit->description)) {
      std::fprintf(stderr, "track-builder: cannot write %s\n", out.string().c_str());
      ++failures;
      continue;
    }
    const vorn::GeneratedCircuitFacts& f = circuit->facts;
    std::printf("%s: \"%s\", %s m, tightest radius %s m, closest approach %s m, width %s-%s m, bank up to %s deg, "
                "climb %s m, crests lift up to %s g and dips load up to %s g at racing speed, %d hairpins, %s\n",
                out.string().c_str(), vorn::GeneratedCircuitName(seed).c_str(), Fixed(f.length, 0).c_str(),
                Fixed(f.tightestRadius, 1).c_str(), Fixed(f.closestApproach, 1).c_str(), Fixed(f.narrowest, 1).c_str(),
                Fixed(f.widest, 1).c_str(), Fixed(f.steepestBank, 1).c_str(), Fixed(f.climb, 1).c_str(), Fixed(f.hardestCrestLift, 2).c_str(),
                Fixed(f.hardestDipLoad, 2).c_str(), f.hairpins,
                f.barriers ? "barriers" : "no barriers");
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = Parse(argc, argv);
  if (!options) return 2;
  // Has to follow Parse, since --data moves the root, and come before the modes run. Build depends
  // on it as well, because it checks each scene before writing it.
  engine::Resources::SetRoot(options->data / "resources");  // where --check finds the templates
  // The race-scene base carries components of every game layer (the player's camera and aids too).
  vorn::RegisterGameTypes(engine::ComponentRegistry::Global());
  switch (options->mode) {
    case Options::Mode::Check:
      return Check(*options);
    case Options::Mode::ReferenceLap:
      return ReferenceLap(*options);
    case Options::Mode::Generate:
      return Generate(*options);
    case Options::Mode::All: {
      std::vector<fs::path> descriptions;
      std::error_code ec;
      // With an error code, a missing folder gives an empty loop instead of an exception and ends
      // in the message below. Subfolders aren't searched.
      for (const auto& entry : fs::directory_iterator(options->data / "tracks", ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") descriptions.push_back(entry.path());
      }
      // Directory order is unspecified; sorting makes the build order and the output repeatable.
      std::sort(descriptions.begin(), descriptions.end());
      // Without this test, Build would find nothing to fail on in an empty list and report
      // success.
      if (descriptions.empty()) {
        std::fprintf(stderr, "track-builder: no descriptions in %s\n", (options->data / "tracks").string().c_str());
        return 1;
      }
      return Build(*options, descriptions);
    }
    case Options::Mode::Build:
      return Build(*options, std::vector<fs::path>(options->inputs.begin(), options->inputs.end()));
  }
  // Not reached with the modes above, as each case returns.
  return 2;
}
