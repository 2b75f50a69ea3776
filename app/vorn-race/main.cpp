// vorn-race: races a track scene headless. The scene's own set-up places the cars (the player's
// car driven by the AI driver, as in the game's AI demo), the race runs on the fixed step until
// every car's race has ended or the simulated-time limit is reached, then the standings are
// printed and, with --json, written as a report.
//
//   vorn-race --track SCENE [--laps N] [--opponents K] [--mode MODE] [--level LEVEL] [--seed S]
//             [--json FILE] [--max-seconds T] [--quiet] [--trace FILE] [--sub-track-mode MODE]
//             [--player-aids] [--championship NAME]
//
// --player-aids races the player's car as the player's (IsPlayer, tag "Player") driven by its
// steering, throttle and brake aids, so the finish screen, the reward, "PlayerPos" and the best
// time run as in the game; the report names the player's place, the reward and the "money" before
// and after (the profile in VORN_PROFILE_DIR keeps the new balance).
//
// A time-trial scene (the "... Track 1" scenes) runs as a time trial: one car against the clock over
// the --laps asked for, no opponents unless --opponents says so, and with --player-aids the report's
// "finish_screen" holds the time-trial panel's labels (total time, last and best lap, record).
//
// --championship NAME races every track of that championship in turn (its teams, drivers and
// laps; --track is not needed) and reports each race's points and the final driver and team totals.
//
// --sub-track-mode sets how every skill level's drivers choose the branch tracks (sub-tracks):
// randomly, fastest, shortest, fastest-and-shortest or all; by default the scene's own.
//
// --trace writes one line per car every 0.2 s of race time (CSV: time, car, lap, lap distance,
// speed, target speed, throttle, brake, steering, lateral position, off track, stuck, stuck
// events, respawns, world x and z, sideways acceleration in g, corner radius, sub-track, the car beside its left and right limits), for
// looking into how the drivers race.
//
// Exit codes: 0 the race ran (finished or not), 1 no such scene or not a race scene, 2 bad
// arguments (or a mode the scene cannot race). Two runs with the same arguments give the same report apart from wall_seconds:
// the clock is the fixed step, the random generator is seeded, and the profile the set-up reads
// is a fresh one in a temporary folder (unless VORN_PROFILE_DIR names one).

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameTypes.h"
#include "platform/core/FileChecks.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataValue.h"
#include "platform/data/SceneFiles.h"
#include "platform/host/GameHost.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "profile/ProfileKeys.h"
#include "race/common/RaceState.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/common/Extensions.h"
#include "race/common/VornLevelLoadVariables.h"
#include "race/control/VornStatistics.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/setup/PlayerDrivingAids.h"
#include "race/setup/VornPlaceCars.h"
#include "race/track/TrackInfo.h"
#include "results/FinishUI.h"

namespace {

constexpr float kStep = 0.02f;  // s, one fixed step per frame
constexpr std::string_view kModes[] = {"circuit", "last-man-standing", "checkpoints", "capture-the-flag", "speed-trap", "sprint"};
constexpr std::string_view kLevels[] = {"easy", "medium", "hard"};
constexpr std::string_view kSubTrackModes[] = {"randomly", "fastest", "shortest", "fastest-and-shortest", "all"};

struct Options {
  std::string track;
  int laps = 3;
  int opponents = 7;
  bool opponentsGiven = false;
  int mode = 0;  // VornManager::RaceModes
  int level = -1;  // -1: the scene's own skill range
  uint32_t seed = 1;
  std::string json;
  std::optional<float> maxSeconds;
  bool quiet = false;
  std::string trace;
  int subTrackMode = -1;  // -1: the scene's own; else SubTrackChooseModes
  bool playerAids = false;
  std::string championship;
};

void PrintUsage() {
  std::fprintf(stderr,
               "usage: vorn-race --track SCENE [--laps N] [--opponents K] [--mode MODE] [--level LEVEL]\n"
               "                 [--seed S] [--json FILE] [--max-seconds T] [--quiet] [--trace FILE]\n"
               "                 [--sub-track-mode MODE] [--player-aids] [--championship NAME]\n"
               "  --mode   circuit | sprint | last-man-standing | checkpoints | speed-trap | capture-the-flag (circuit)\n"
               "  --level  easy | medium | hard (default: the scene's own range of skill levels)\n"
               "  --max-seconds  simulated seconds before cars still running are reported as not finished\n"
               "  --sub-track-mode  randomly | fastest | shortest | fastest-and-shortest | all (the scene's own)\n"
               "  --player-aids  the player's car races as the player's, driven by its aids (finish screen and reward)\n"
               "  --championship NAME  races every track of the championship and reports the points\n");
}

bool ParseInt(std::string_view text, long long low, long long high, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const std::string copy(text);
  const long long value = std::strtoll(copy.c_str(), &end, 10);
  if (*end != '\0' || value < low || value > high) return false;
  out = value;
  return true;
}

/// Empty when the arguments are good, else the message for standard error.
std::string ParseArguments(int argc, char** argv, Options& options) {
  bool haveTrack = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string_view v;
    long long n = 0;
    if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--player-aids") {
      options.playerAids = true;
    } else if (arg == "--championship") {
      if (!value(v) || v.empty()) return "--championship needs a championship name.";
      options.championship = std::string(v);
    } else if (arg == "--track") {
      if (!value(v) || v.empty()) return "--track needs a scene name.";
      options.track = std::string(v);
      haveTrack = true;
    } else if (arg == "--laps") {
      if (!value(v) || !ParseInt(v, 1, 1000, n)) return "--laps needs a whole number from 1 to 1000.";
      options.laps = static_cast<int>(n);
    } else if (arg == "--opponents") {
      if (!value(v) || !ParseInt(v, 0, 63, n)) return "--opponents needs a whole number from 0 to 63.";
      options.opponents = static_cast<int>(n);
      options.opponentsGiven = true;
    } else if (arg == "--seed") {
      if (!value(v) || !ParseInt(v, 0, 4294967295LL, n)) return "--seed needs a whole number from 0 to 4294967295.";
      options.seed = static_cast<uint32_t>(n);
    } else if (arg == "--json") {
      if (!value(v) || v.empty()) return "--json needs a file name.";
      options.json = std::string(v);
    } else if (arg == "--sub-track-mode") {
      if (!value(v)) return "--sub-track-mode needs randomly, fastest, shortest, fastest-and-shortest or all.";
      int found = -1;
      for (int m = 0; m < 5; ++m) {
        if (kSubTrackModes[m] == v) found = m;
      }
      if (found < 0) return "unknown --sub-track-mode \"" + std::string(v) + "\".";
      options.subTrackMode = found;
    } else if (arg == "--trace") {
      if (!value(v) || v.empty()) return "--trace needs a file name.";
      options.trace = std::string(v);
    } else if (arg == "--max-seconds") {
      if (!value(v)) return "--max-seconds needs a number of seconds.";
      char* end = nullptr;
      const std::string copy(v);
      const double seconds = std::strtod(copy.c_str(), &end);
      if (*end != '\0' || !(seconds > 0.0) || seconds > 1e7) return "--max-seconds needs a positive number of seconds.";
      options.maxSeconds = static_cast<float>(seconds);
    } else if (arg == "--mode") {
      if (!value(v)) return "--mode needs one of circuit, sprint, last-man-standing, checkpoints, speed-trap, capture-the-flag.";
      int found = -1;
      for (int m = 0; m < 6; ++m) {
        if (kModes[m] == v) found = m;
      }
      if (found < 0) return "unknown --mode \"" + std::string(v) + "\".";
      options.mode = found;
    } else if (arg == "--level") {
      if (!value(v)) return "--level needs easy, medium or hard.";
      int found = -1;
      for (int l = 0; l < 3; ++l) {
        if (kLevels[l] == v) found = l;
      }
      if (found < 0) return "unknown --level \"" + std::string(v) + "\".";
      options.level = found;
    } else {
      return "unknown argument \"" + std::string(arg) + "\".";
    }
  }
  if (!haveTrack && options.championship.empty()) return "--track SCENE is required.";
  return {};
}

/// Warnings and errors of the game go to standard error (standard output carries the standings).
class StderrLogSink final : public engine::LogSink {
 public:
  void Write(const engine::LogEntry& entry) override {
    if (entry.level == engine::LogLevel::Message) return;
    std::fprintf(stderr, "[%s] %s\n", std::string(engine::LogLevelName(entry.level)).c_str(), entry.text.c_str());
  }
};

engine::DataValue* FindComponent(engine::DataValue& object, std::string_view type) {
  if (engine::DataValue* components = object.Find("components"); components && components->IsArray()) {
    for (engine::DataValue& component : components->AsArray()) {
      if (component.StringOr("type", "") == type) return &component;
    }
  }
  if (engine::DataValue* children = object.Find("children"); children && children->IsArray()) {
    for (engine::DataValue& child : children->AsArray()) {
      if (engine::DataValue* found = FindComponent(child, type)) return found;
    }
  }
  return nullptr;
}

engine::DataValue* FindInScene(engine::DataValue& scene, std::string_view type) {
  if (engine::DataValue* objects = scene.Find("objects"); objects && objects->IsArray()) {
    for (engine::DataValue& object : objects->AsArray()) {
      if (engine::DataValue* found = FindComponent(object, type)) return found;
    }
  }
  return nullptr;
}

/// The object at a path of names ("Track/Grid/GridPositionsCars") in a scene file; null when absent.
const engine::DataValue* FindObjectAtPath(const engine::DataValue& scene, std::string_view path) {
  const engine::DataValue* objects = scene.Find("objects");
  const engine::DataValue* found = nullptr;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    found = nullptr;
    if (!objects || !objects->IsArray()) return nullptr;
    for (const engine::DataValue& object : objects->AsArray()) {
      if (object.StringOr("name", "") == name) {
        found = &object;
        break;
      }
    }
    if (!found) return nullptr;
    objects = found->Find("children");
  }
  return found;
}

/// Starting slots of the race set-up's grid in a scene file (-1 when the grid cannot be found).
int GridSlots(const engine::DataValue& scene, const engine::DataValue& placeCars) {
  const engine::DataValue* fields = placeCars.Find("fields");
  const engine::DataValue* grid = fields ? fields->Find("gridPositionsCars") : nullptr;
  const std::string path = grid && grid->IsObject() ? grid->StringOr("ref", "") : std::string();
  const engine::DataValue* object = path.empty() ? nullptr : FindObjectAtPath(scene, path);
  if (!object) return -1;
  const engine::DataValue* children = object->Find("children");
  return children && children->IsArray() ? static_cast<int>(children->Size()) : 0;
}

/// The track scene with the race options written into its level-load settings.
class RaceSceneSource final : public engine::SceneSource {
 public:
  RaceSceneSource(std::filesystem::path folder, engine::DataValue patched, std::string name)
      : files_(std::move(folder)), patched_(std::move(patched)), name_(std::move(name)) {}
  bool Exists(const std::string& name) const override { return files_.Exists(name); }
  bool Populate(engine::World& world, const std::string& name, int sceneHandle) override {
    if (name != name_) return files_.Populate(world, name, sceneHandle);
    const std::vector<engine::GameObject*> created = engine::BuildObjects(world, patched_, name_ + ".json", sceneHandle);
    world.ActivateLoaded(created);
    return true;
  }
  std::vector<std::string> Names() const override { return files_.Names(); }

 private:
  engine::FileSceneSource files_;
  engine::DataValue patched_;
  std::string name_;
};

/// Lap times of one car, in the order its navigator counted them.
struct CarRecord {
  engine::Handle<vorn::VornCarControllerAI> ai;
  engine::Handle<vorn::VornNavigateTWaypoints> navigator;
  std::vector<float> lapTimes;
  /// Sub-tracks the car entered, in order (its navigator's track while it changes).
  std::vector<int> subTracks;
  int lastTrack = 0;
  void NoteTrack() {
    const vorn::VornNavigateTWaypoints* nav = navigator.Get();
    if (!nav || nav->currentTrack == lastTrack) return;
    lastTrack = nav->currentTrack;
    if (lastTrack > 0) subTracks.push_back(lastTrack);
  }
  void OnLap() {
    if (const vorn::VornCarControllerAI* driver = ai.Get()) lapTimes.push_back(driver->EllapsedTime);
  }
};

/// Sideways acceleration of the car (in g): yaw rate times speed.
double LateralG(const vorn::VornCarControllerAI& ai) {
  const engine::Rigidbody* body = ai.gameObject().GetComponent<engine::Rigidbody>();
  return body ? body->angularVelocity().y * ai.GetCarSpeed() / 9.81 : 0.0;
}

double Rounded(double value, double scale = 1000.0) { return std::round(value * scale) / scale; }

std::string CarName(const vorn::VornCarControllerAI& ai) {
  std::string name = ai.GetCarName();
  constexpr std::string_view kClone = "(Clone)";
  if (name.size() >= kClone.size() && name.compare(name.size() - kClone.size(), kClone.size(), kClone) == 0) {
    name.resize(name.size() - kClone.size());
  }
  return name;
}

/// A profile folder of its own for this run, removed at exit.
struct TemporaryProfile {
  std::filesystem::path folder;
  TemporaryProfile() {
    if (std::getenv("VORN_PROFILE_DIR")) return;
    std::error_code ec;
    folder = std::filesystem::temp_directory_path(ec) / ("vorn-race-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    setenv("VORN_PROFILE_DIR", folder.c_str(), 1);
  }
  ~TemporaryProfile() {
    engine::ProfileStore::CloseDefault();
    if (!folder.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
  }
};

}  // namespace

namespace {

/// Writes the race options into a scene's level-load settings ("fields" of the component).
void ApplyRaceOptions(engine::DataValue& settings, const Options& options, bool championship) {
  engine::DataValue* fieldsFound = settings.Find("fields");
  engine::DataValue& fields = fieldsFound ? *fieldsFound : settings.Set("fields", engine::DataValue::MakeObject());
  fields.Set("AIcarDemo", !options.playerAids);
  if (!championship) {
    fields.Set("numberOfAiCars", options.opponents);
    fields.Set("laps", options.laps);
  }
  fields.Set("raceModes", options.mode);
  fields.Set("initialPreviewOnRace", false);
  if (options.subTrackMode >= 0) {
    if (engine::DataValue* levels = fields.Find("driverSettings"); levels && levels->IsArray()) {
      for (engine::DataValue& level : levels->AsArray()) {
        if (level.IsObject()) level.Set("subTrackChoosedMode", options.subTrackMode);
      }
    }
  }
  if (options.level >= 0) {
    const engine::DataValue* levels = fields.Find("driverSettings");
    const int count = levels && levels->IsArray() ? static_cast<int>(levels->Size()) : 1;
    const int level = options.level == 0 ? 0 : options.level == 1 ? count / 2 : count - 1;
    fields.Set("levelOfAICarsMin", level);
    fields.Set("levelOfAICarsMax", level);
  }
}

/// What one race left behind.
struct RaceOutcome {
  bool ran = false;
  engine::DataValue results = engine::DataValue::MakeArray();
  double wall = 0.0;
  float simulated = 0.0f;
  float referenceLap = 0.0f;
  int totalLaps = 0;
  /// Cars the options asked for and cars the set-up placed.
  int carsAskedFor = 0;
  int carsPlaced = 0;
  /// The player's car (with --player-aids): its place and whether it finished.
  int playerPlace = 0;
  bool playerFinished = false;
  /// The finish screen the player's finish opened: its panel and the labels on it.
  engine::DataValue finishScreen;
};

/// The shown finish panel ("race" or "time_trial") with the text of every label on it, by its
/// path under the panel; nothing while no panel is shown.
engine::DataValue FinishScreenReport(engine::World& world) {
  for (const vorn::FinishUI* finish : world.FindObjectsOfType<vorn::FinishUI>(true)) {
    for (const auto& [name, handle] : {std::pair{"race", finish->Finish}, std::pair{"time_trial", finish->TimeFinish}}) {
      engine::GameObject* panel = handle.Get();
      if (!panel || !panel->activeInHierarchy()) continue;
      engine::DataValue labels = engine::DataValue::MakeObject();
      for (const engine::Text* text : panel->GetComponentsInChildren<engine::Text>()) {
        std::string path;
        for (const engine::Transform* at = &text->transform(); at && at != &panel->transform(); at = at->parent()) {
          path = at->gameObject().name() + (path.empty() ? "" : "/" + path);
        }
        labels.Set(path, text->text);
      }
      engine::DataValue report = engine::DataValue::MakeObject();
      report.Set("panel", std::string(name));
      report.Set("labels", std::move(labels));
      return report;
    }
  }
  return engine::DataValue(nullptr);
}

/// Races the loaded scene until every car's race has ended (and, with the player's car on its aids,
/// until the finish screen has paid the reward) or the time limit; prints the standings.
RaceOutcome RunRace(engine::GameHost& host, const Options& options, const std::string& track) {
  RaceOutcome outcome;
  engine::World& world = host.world();
  if (options.playerAids) vorn::EnablePlayerDrivingAids(world);
  host.RunFrames(1, kStep);  // set-up and the cars' first frame
  vorn::VornStatistics* statistics = vorn::VornStatistics::Instance(world);
  if (!statistics || statistics->DriverCount() == 0) {
    std::fprintf(stderr, "vorn-race: \"%s\" placed no cars; it is not a race scene.\n", track.c_str());
    return outcome;
  }
  outcome.ran = true;
  if (const vorn::TrackInfo* info = world.FindObjectOfType<vorn::TrackInfo>()) {
    outcome.referenceLap = info->referenceLapTime;
  }
  std::vector<std::unique_ptr<CarRecord>> records;
  for (const auto& car : statistics->OpponentsVar) {
    vorn::VornCarControllerAI* ai = car.Get();
    if (!ai || !ai->NavigateTWaypoints) continue;
    auto record = std::make_unique<CarRecord>();
    record->ai = ai;
    record->navigator = ai->NavigateTWaypoints;
    ai->NavigateTWaypoints->OnLapCompleted.Add(record.get(), &CarRecord::OnLap);
    records.push_back(std::move(record));
  }
  const int totalLaps = vorn::RaceState::Of(world).totalLaps;
  outcome.totalLaps = totalLaps;
  // A field the track cannot hold is said, not silently cut (the set-up's log line names the limit).
  outcome.carsAskedFor = options.opponents + 1;
  outcome.carsPlaced = static_cast<int>(records.size());
  if (outcome.carsPlaced < outcome.carsAskedFor) {
    const vorn::VornPlaceCars* place = world.FindObjectOfType<vorn::VornPlaceCars>();
    const std::string fieldLimit =
        place && !place->fieldLimit.empty() ? place->fieldLimit : "the race set-up placed no more";
    std::fprintf(stderr, "vorn-race: warning: %d cars were asked for, %d are racing: %s.\n", outcome.carsAskedFor,
                 outcome.carsPlaced, fieldLimit.c_str());
  }
  const float limit = options.maxSeconds.value_or(120.0f + static_cast<float>(std::min(totalLaps, 1000)) *
                                                                std::max(3.0f * outcome.referenceLap, 180.0f));

  const bool progressOnTty = isatty(2) != 0;
  const auto wallStart = std::chrono::steady_clock::now();
  float simulated = kStep;
  int framesSinceProgress = 0;
  const auto wallSeconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  };
  const auto printProgress = [&](bool last) {
    if (options.quiet) return;
    int leaderLaps = 0;
    for (const auto& record : records) {
      if (const vorn::VornNavigateTWaypoints* nav = record->navigator.Get()) {
        leaderLaps = std::max(leaderLaps, std::min(nav->Lap() - 1, totalLaps));
      }
    }
    const double wall = wallSeconds();
    const double factor = wall > 0.0 ? simulated / wall : 0.0;
    std::fprintf(stderr, "%slaps %d/%d  simulated %.1f s  %.1fx real time%s", progressOnTty ? "\r" : "", leaderLaps,
                 totalLaps, simulated, factor, progressOnTty && !last ? "   " : "\n");
    std::fflush(stderr);
  };
  FILE* trace = nullptr;
  if (!options.trace.empty()) {
    trace = std::fopen(options.trace.c_str(), "w");
    if (!trace) {
      std::fprintf(stderr, "vorn-race: the trace file \"%s\" could not be opened.\n", options.trace.c_str());
      outcome.ran = false;
      return outcome;
    } else {
      std::fprintf(trace, "time,car,lap,distance,speed,target,throttle,brake,steering,lateral,off,stuck,stuck_events,respawns,x,z,lateral_g,radius,sub_track,left_x,right_x\n");
    }
  }
  int framesSinceTrace = 0;
  const auto writeTrace = [&] {
    for (size_t i = 0; i < records.size(); ++i) {
      const vorn::VornCarControllerAI* ai = records[i]->ai.Get();
      const vorn::VornNavigateTWaypoints* nav = records[i]->navigator.Get();
      if (!ai || !nav) continue;
      const int p = nav->currentWaypointS;
      const float target = p >= 0 && p < static_cast<int>(ai->maxSpeed.size()) ? ai->maxSpeed[static_cast<size_t>(p)] : -1.0f;
      std::fprintf(trace, "%.2f,%zu:%s,%d,%.1f,%.2f,%.2f,%.2f,%.2f,%.3f,%.2f,%d,%d,%d,%d,%.1f,%.1f,%.2f,%.0f,%d,%.1f,%.1f\n", simulated, i, CarName(*ai).c_str(),
                   nav->Lap(), -ai->myDistance, ai->GetCarSpeed(), std::min(target, 999.0f), ai->throttle, ai->brake,
                   ai->steering, nav->RelativeWaypointPositionSideways.x, ai->OnTrack ? 0 : 1, ai->Stucked ? 1 : 0, ai->stuckCount, ai->respawnCount,
                   ai->transform().position().x, ai->transform().position().z, LateralG(*ai),
                   p >= 0 && p < static_cast<int>(nav->radius.size()) ? std::min(nav->radius[static_cast<size_t>(p)], 9999.0f) : -1.0f,
                   nav->currentTrack, nav->RelativeWaypointPositionLeftOnCar.x, nav->RelativeWaypointPositionRightOnCar.x);
    }
  };
  const auto rewardPending = [&world] {
    for (const vorn::FinishUI* finish : world.FindObjectsOfType<vorn::FinishUI>(true)) {
      if (finish->rewardPending()) return true;
    }
    return false;
  };
  bool allEnded = false;
  float payoutWait = 0.0f;
  while (simulated < limit) {
    host.RunFrames(1, kStep);
    simulated += kStep;
    for (const auto& record : records) record->NoteTrack();
    if (trace && vorn::RaceState::Of(world).canRace && ++framesSinceTrace >= 10) {
      framesSinceTrace = 0;
      writeTrace();
    }
    allEnded = vorn::RaceState::Of(world).canRace;
    for (const auto& record : records) {
      const vorn::VornNavigateTWaypoints* nav = record->navigator.Get();
      if (nav && !nav->EndedRace()) {
        allEnded = false;
        break;
      }
    }
    if (allEnded) {
      // The finish screen pays the reward nine seconds after the player's finish; wait for it (at most 15 s).
      // A moment more in any case, so the panel's own labels (the record) have had their first frame.
      if (!options.playerAids || (payoutWait >= 0.5f && !rewardPending()) || payoutWait >= 15.0f) break;
      payoutWait += kStep;
    }
    if (++framesSinceProgress >= (progressOnTty ? 50 : 1500)) {
      framesSinceProgress = 0;
      printProgress(false);
    }
  }
  printProgress(true);
  if (trace) std::fclose(trace);
  outcome.wall = wallSeconds();
  outcome.simulated = simulated;
  statistics->ForceStandingsUpdate();
  if (options.playerAids) outcome.finishScreen = FinishScreenReport(world);

  std::printf("%-5s %-18s %-14s %-8s %-10s %-10s\n", "Place", "Driver", "Car", "Finished", "Total", "Best lap");
  for (const auto& car : statistics->OpponentsVar) {
    const vorn::VornCarControllerAI* ai = car.Get();
    if (!ai) continue;
    const CarRecord* record = nullptr;
    for (const auto& r : records) {
      if (r->ai.Get() == ai) record = r.get();
    }
    const vorn::VornNavigateTWaypoints* nav = ai->NavigateTWaypoints.Get();
    const bool finished = nav && nav->EndedRace() && nav->Lap() > totalLaps;
    if (ai->IsPlayer) {
      outcome.playerPlace = ai->racePosition;
      outcome.playerFinished = finished;
    }
    const std::string total = finished ? vorn::Extensions::TimeFormat(ai->totalTime) : "-";
    const std::string best = ai->fastestLapTime > 0.0f ? vorn::Extensions::TimeFormat(ai->fastestLapTime) : "-";
    std::printf("%-5d %-18s %-14s %-8s %-10s %-10s\n", ai->racePosition, ai->driverName.c_str(), CarName(*ai).c_str(),
                finished ? "yes" : "no", total.c_str(), best.c_str());
    engine::DataValue entry = engine::DataValue::MakeObject();
    entry.Set("place", ai->racePosition);
    entry.Set("driver", ai->driverName);
    entry.Set("car", CarName(*ai));
    entry.Set("player", ai->IsPlayer);
    entry.Set("finished", finished);
    entry.Set("total_time", finished ? engine::DataValue(Rounded(ai->totalTime)) : engine::DataValue(nullptr));
    entry.Set("best_lap", ai->fastestLapTime > 0.0f ? engine::DataValue(Rounded(ai->fastestLapTime)) : engine::DataValue(nullptr));
    engine::DataValue laps = engine::DataValue::MakeArray();
    if (record) {
      for (const float lap : record->lapTimes) laps.Push(Rounded(lap));
    }
    entry.Set("lap_times", std::move(laps));
    engine::DataValue branches = engine::DataValue::MakeArray();
    if (record) {
      for (const int t : record->subTracks) branches.Push(t);
    }
    entry.Set("sub_tracks", std::move(branches));
    entry.Set("respawns", ai->respawnCount);
    entry.Set("stuck_events", ai->stuckCount);
    entry.Set("off_track_seconds", Rounded(ai->offTrackSeconds, 100.0));
    entry.Set("contacts", ai->contactCount);
    outcome.results.Push(std::move(entry));
  }
  for (const auto& record : records) {
    if (vorn::VornNavigateTWaypoints* nav = record->navigator.Get()) nav->OnLapCompleted.Remove(record.get(), &CarRecord::OnLap);
  }
  return outcome;
}

/// The race's points and the championship totals so far, printed and as a report entry.
engine::DataValue ChampionshipRaceReport(vorn::ChampionShipSystem& system, int raceIndex) {
  engine::DataValue race = engine::DataValue::MakeObject();
  const auto& scores = vorn::ChampionShipSystem::currentChampionshipScore.rScores;
  if (raceIndex < 0 || raceIndex >= static_cast<int>(scores.size())) return race;
  const vorn::RaceScores& scored = scores[static_cast<size_t>(raceIndex)];
  race.Set("track", scored.name);
  engine::DataValue points = engine::DataValue::MakeArray();
  std::printf("\nPoints, race %d (%s):\n%-18s %-22s %-6s %-6s\n", raceIndex + 1, scored.name.c_str(), "Driver", "Team", "Race", "Total");
  for (const vorn::DriverScores& score : scored.scores) {
    const vorn::ChampionShipDrivers* driver = system.GetDriverByName(score.name);
    const float total = driver ? driver->driverPoints : 0.0f;
    std::printf("%-18s %-22s %-6g %-6g\n", score.name.c_str(), score.team.c_str(), score.points, total);
    engine::DataValue entry = engine::DataValue::MakeObject();
    entry.Set("driver", score.name);
    entry.Set("team", score.team);
    entry.Set("points", static_cast<double>(score.points));
    entry.Set("total", static_cast<double>(total));
    entry.Set("total_time", score.tTime);
    entry.Set("best_lap", score.fTime);
    points.Push(std::move(entry));
  }
  race.Set("points", std::move(points));
  return race;
}

/// The final driver and team totals, best first.
engine::DataValue ChampionshipTotals(vorn::ChampionShipSystem& system) {
  engine::DataValue totals = engine::DataValue::MakeObject();
  const vorn::ChampionShipData* data = vorn::ChampionShipSystem::currentChampionShip ? &*vorn::ChampionShipSystem::currentChampionShip : nullptr;
  std::vector<std::pair<float, std::string>> drivers;
  std::vector<std::pair<float, std::string>> teams;
  if (data) {
    for (const int t : data->championshipTeams) {
      if (t < 0 || t >= static_cast<int>(system.championshipTeams.size())) continue;
      const vorn::ChampionShipTeam& team = system.championshipTeams[static_cast<size_t>(t)];
      teams.emplace_back(team.TeamPoints(system.championShipDrivers), team.teamName);
      for (const int d : team.teamDrivers) {
        if (d < 0 || d >= static_cast<int>(system.championShipDrivers.size())) continue;
        const vorn::ChampionShipDrivers& driver = system.championShipDrivers[static_cast<size_t>(d)];
        drivers.emplace_back(driver.driverPoints, driver.AIcarsDrivers.driverName + "\t" + team.teamName);
      }
    }
  }
  const auto byPoints = [](const auto& a, const auto& b) { return a.first > b.first || (a.first == b.first && a.second < b.second); };
  std::stable_sort(drivers.begin(), drivers.end(), byPoints);
  std::stable_sort(teams.begin(), teams.end(), byPoints);
  std::printf("\nFinal standings, drivers:\n");
  engine::DataValue driverList = engine::DataValue::MakeArray();
  for (size_t i = 0; i < drivers.size(); ++i) {
    const std::string& both = drivers[i].second;
    const std::string name = both.substr(0, both.find('\t'));
    const std::string team = both.substr(both.find('\t') + 1);
    std::printf("%2zu %-18s %-22s %g\n", i + 1, name.c_str(), team.c_str(), drivers[i].first);
    engine::DataValue entry = engine::DataValue::MakeObject();
    entry.Set("place", static_cast<int64_t>(i + 1));
    entry.Set("driver", name);
    entry.Set("team", team);
    entry.Set("points", static_cast<double>(drivers[i].first));
    driverList.Push(std::move(entry));
  }
  std::printf("\nFinal standings, teams:\n");
  engine::DataValue teamList = engine::DataValue::MakeArray();
  for (size_t i = 0; i < teams.size(); ++i) {
    std::printf("%2zu %-22s %g\n", i + 1, teams[i].second.c_str(), teams[i].first);
    engine::DataValue entry = engine::DataValue::MakeObject();
    entry.Set("place", static_cast<int64_t>(i + 1));
    entry.Set("team", teams[i].second);
    entry.Set("points", static_cast<double>(teams[i].first));
    teamList.Push(std::move(entry));
  }
  totals.Set("drivers", std::move(driverList));
  totals.Set("teams", std::move(teamList));
  return totals;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
      PrintUsage();
      return 0;
    }
  }
  Options options;
  if (const std::string problem = ParseArguments(argc, argv, options); !problem.empty()) {
    std::fprintf(stderr, "vorn-race: %s\n", problem.c_str());
    PrintUsage();
    return 2;
  }
  // The files asked for are checked before the race: a report that cannot be written is a failure now.
  for (const auto& [option, file] : {std::pair{"--json", options.json}, std::pair{"--trace", options.trace}}) {
    if (const std::string problem = file.empty() ? std::string() : engine::OutputFileProblem(file); !problem.empty()) {
      std::fprintf(stderr, "vorn-race: %s %s: %s.\n", option, file.c_str(), problem.c_str());
      return 1;
    }
  }
  engine::Log::SetConsoleEnabled(false);
  StderrLogSink sink;
  engine::Log::AddSink(&sink);
  struct SinkGuard {
    engine::LogSink* sink;
    ~SinkGuard() { engine::Log::RemoveSink(sink); }
  } sinkGuard{&sink};

  const std::filesystem::path dataDirectory = engine::GameHost::DataDirectory();
  const engine::FileSceneSource files(dataDirectory / "scenes");
  const bool championship = !options.championship.empty();

  TemporaryProfile profile;
  engine::ProfileStore& store = engine::ProfileStore::Default();
  store.SetString(vorn::ProfileKeys::kGameMode, vorn::ProfileKeys::kGameModeRacing);
  if (!championship) store.SetInt(vorn::ProfileKeys::kLapsCount, options.laps);
  if (store.GetString(vorn::ProfileKeys::kSomeSaveName).empty()) {
    store.SetString(vorn::ProfileKeys::kSomeSaveName, "Player");  // the report names the player's car
  }
  const int moneyBefore = store.GetInt(vorn::ProfileKeys::kMoney, 0);

  engine::GameHostSettings hostSettings;
  hostSettings.soundOutput = false;  // a headless race nobody listens to
  hostSettings.seed = options.seed;
  hostSettings.dataDirectory = dataDirectory;
  hostSettings.registerTypes = vorn::RegisterGameTypes;
  auto host = std::make_unique<engine::GameHost>(hostSettings);
  engine::World& world = host->world();

  // ---- a championship: its tracks one after another ----
  vorn::ChampionShipSystem* system = nullptr;
  std::vector<std::string> tracks;
  if (championship) {
    system = vorn::ChampionShipSystem::EnsureInstance(world);
    const int index = system ? system->FindChampionShip(options.championship) : -1;
    if (index < 0) {
      std::string names;
      if (system) {
        for (const auto& data : system->championShipData) names += (names.empty() ? "" : ", ") + ("\"" + data.ChampionShipName + "\"");
      }
      std::fprintf(stderr, "vorn-race: there is no championship named \"%s\" (there are %s).\n", options.championship.c_str(),
                   names.empty() ? "none" : names.c_str());
      return 2;
    }
    for (const auto& track : system->championShipData[static_cast<size_t>(index)].championshipTracks) tracks.push_back(track.sceneName);
    options.track = tracks.front();
  }

  if (options.track.find('/') != std::string::npos || options.track.find("..") != std::string::npos ||
      !files.Exists(options.track)) {
    std::fprintf(stderr, "vorn-race: there is no scene named \"%s\".\n", options.track.c_str());
    return 1;
  }
  std::optional<engine::DataValue> scene = engine::ReadJsonFile(files.PathOf(options.track));
  engine::DataValue* settings = scene ? FindInScene(*scene, "VornLevelLoadVariables") : nullptr;
  if (!scene || !settings || !FindInScene(*scene, "VornPlaceCars")) {
    std::fprintf(stderr, "vorn-race: \"%s\" is not a race scene (it has no race set-up).\n", options.track.c_str());
    return 1;
  }
  // Capture the flag is a chase between cars; a time-trial scene's grid starts one car, so the
  // mode has nobody to race there.
  const int slots = GridSlots(*scene, *FindInScene(*scene, "VornPlaceCars"));
  if (std::string_view(kModes[options.mode]) == "capture-the-flag" && slots >= 0 && slots < 2) {
    std::fprintf(stderr,
                 "vorn-race: --mode capture-the-flag needs at least two cars, and \"%s\" starts %d (a time-trial "
                 "scene races one car); choose a race scene or another mode.\n",
                 options.track.c_str(), slots);
    return 2;
  }
  // One car against the clock: no opponents unless asked for (the set-up races it as a time trial).
  const engine::DataValue* trackInfo = FindInScene(*scene, "TrackInfo");
  const engine::DataValue* trackFields = trackInfo ? trackInfo->Find("fields") : nullptr;
  const bool timeTrial = !championship && trackFields && trackFields->BoolOr("timeTrial", false);
  if (timeTrial && !options.opponentsGiven) options.opponents = 0;
  ApplyRaceOptions(*settings, options, championship);

  engine::DataValue report = engine::DataValue::MakeObject();
  int exitCode = 0;
  if (!championship) {
    world.scenes().SetSource(std::make_unique<RaceSceneSource>(dataDirectory / "scenes", *scene, options.track));
    if (!host->LoadScene(options.track)) {
      std::fprintf(stderr, "vorn-race: the scene \"%s\" could not be loaded.\n", options.track.c_str());
      return 1;
    }
    RaceOutcome outcome = RunRace(*host, options, options.track);
    if (!outcome.ran) return 1;
    report.Set("track", options.track);
    report.Set("mode", std::string(kModes[options.mode]));
    report.Set("time_trial", timeTrial);
    report.Set("laps", outcome.totalLaps);
    report.Set("laps_asked", options.laps);
    report.Set("cars_asked", outcome.carsAskedFor);
    report.Set("cars_placed", outcome.carsPlaced);
    report.Set("seed", static_cast<int64_t>(options.seed));
    report.Set("simulated_seconds", Rounded(outcome.simulated));
    report.Set("wall_seconds", Rounded(outcome.wall));
    report.Set("reference_lap", Rounded(outcome.referenceLap));
    report.Set("results", std::move(outcome.results));
    if (options.playerAids) {
      const int moneyAfter = store.GetInt(vorn::ProfileKeys::kMoney, 0);
      engine::DataValue player = engine::DataValue::MakeObject();
      player.Set("place", outcome.playerPlace);
      player.Set("finished", outcome.playerFinished);
      player.Set("saved_place", store.GetInt(vorn::ProfileKeys::kPlayerPos, 0));
      player.Set("reward", moneyAfter - moneyBefore);
      player.Set("money_before", moneyBefore);
      player.Set("money_after", moneyAfter);
      player.Set("finish_screen", std::move(outcome.finishScreen));
      report.Set("player", std::move(player));
      std::printf("\nPlayer: place %d%s, reward %d, money %d -> %d\n", outcome.playerPlace, outcome.playerFinished ? "" : " (not finished)",
                  moneyAfter - moneyBefore, moneyBefore, moneyAfter);
    }
  } else {
    // The settings of the first track's scene, kept for the whole championship, with its drivers.
    engine::DataValue holder = engine::DataValue::MakeObject();
    holder.Set("name", std::string("ChampionshipLevelLoad"));
    engine::DataValue components = engine::DataValue::MakeArray();
    engine::DataValue component = *settings;
    component.Find("fields")->Set("destroy", false);
    components.Push(std::move(component));
    holder.Set("components", std::move(components));
    engine::DataValue built = engine::DataValue::MakeObject();
    engine::DataValue objects = engine::DataValue::MakeArray();
    objects.Push(std::move(holder));
    built.Set("objects", std::move(objects));
    world.ActivateLoaded(engine::BuildObjects(world, built, "championship settings", world.scenes().activeScene().handle));
    vorn::VornLevelLoadVariables* levelLoad = vorn::VornLevelLoadVariables::Instance(world);
    if (!levelLoad || !system->ApplyChampionShipToLevelLoad(*levelLoad, system->FindChampionShip(options.championship))) {
      std::fprintf(stderr, "vorn-race: the championship \"%s\" could not be set up.\n", options.championship.c_str());
      return 1;
    }
    if (!host->LoadScene(tracks.front())) {
      std::fprintf(stderr, "vorn-race: the scene \"%s\" could not be loaded.\n", tracks.front().c_str());
      return 1;
    }
    engine::DataValue races = engine::DataValue::MakeArray();
    for (size_t race = 0; race < tracks.size(); ++race) {
      std::printf("%sRace %zu of %zu: %s\n", race ? "\n" : "", race + 1, tracks.size(), tracks[race].c_str());
      RaceOutcome outcome = RunRace(*host, options, tracks[race]);
      if (!outcome.ran) {
        exitCode = 1;
        break;
      }
      system->ProcessEndRace();
      engine::DataValue entry = ChampionshipRaceReport(*system, static_cast<int>(race));
      entry.Set("scene", tracks[race]);
      entry.Set("laps", outcome.totalLaps);
      entry.Set("results", std::move(outcome.results));
      races.Push(std::move(entry));
      if (race + 1 < tracks.size()) {
        if (!system->LoadNextTrack()) {
          exitCode = 1;
          break;
        }
        host->RunFrames(1, kStep);  // the next track loads at the end of this frame
      }
    }
    report.Set("championship", options.championship);
    report.Set("seed", static_cast<int64_t>(options.seed));
    report.Set("races", std::move(races));
    report.Set("final", ChampionshipTotals(*system));
  }
  if (!options.json.empty() && !engine::WriteJsonFile(options.json, report)) {
    std::fprintf(stderr, "vorn-race: the report could not be written to \"%s\".\n", options.json.c_str());
    exitCode = 1;
  }
  host.reset();
  return exitCode;
}
