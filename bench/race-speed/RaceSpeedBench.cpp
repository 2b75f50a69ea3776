// Race speed: simulated seconds per wall second of a whole race step (navigators, AI drivers,
// input adapters, drivetrains, physics, standings) with 8, 16, 32 and 64 cars on one track,
// single thread. The shipped scene places eight cars on its grid; larger fields get the extra
// cars spread along the lap, each driven by the AI like the others.
//
//   build/bin/race_speed_bench [--track SCENE] [--seconds S] [--cars N] [--runs R]
//
// Each field runs in a fresh process (the bench starts itself once per run), so no state of one
// race carries into the next; --runs (3) runs of each field, then the best and the median.
// --cars N runs that one field once in this process.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataValue.h"
#include "platform/data/SceneFiles.h"
#include "platform/host/GameHost.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "race/common/RaceState.h"
#include "race/car/RaceCarTypes.h"
#include "race/car/VornCarControllInput.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornDrivetrain.h"
#include "race/car/VornNavigateTWaypoints.h"
#include "race/common/RaceCommonTypes.h"
#include "race/control/RaceControlTypes.h"
#include "race/control/VornStatistics.h"
#include "race/hud/RaceHudTypes.h"
#include "race/setup/RaceSetupTypes.h"
#include "race/track/RaceTrackTypes.h"
#include "race/track/VornManager.h"
#include "race/track/VornWPManager.h"
#include "results/ResultsTypes.h"
#include "visual/VisualTypes.h"

namespace {

constexpr float kStep = 0.02f;
const char* const kTemplates[] = {"Cars/Camaro", "Cars/Ferrari", "Cars/Ford GT", "Cars/Lambo", "Cars/McLaren",
                                  "Cars/Porsche 911", "Cars/Porsche 918", "Cars/Tesla", "Cars/Toyota", "Cars/LamboOld"};

engine::DataValue* FindComponent(engine::DataValue& object, std::string_view type) {
  if (engine::DataValue* components = object.Find("components"); components && components->IsArray()) {
    for (engine::DataValue& component : components->AsArray()) {
      if (component.StringOr("type", "") == type) return &component;
    }
  }
  return nullptr;
}

class PatchedScene final : public engine::SceneSource {
 public:
  PatchedScene(std::filesystem::path folder, engine::DataValue data, std::string name)
      : files_(std::move(folder)), data_(std::move(data)), name_(std::move(name)) {}
  bool Exists(const std::string& name) const override { return files_.Exists(name); }
  bool Populate(engine::World& world, const std::string& name, int handle) override {
    if (name != name_) return files_.Populate(world, name, handle);
    world.ActivateLoaded(engine::BuildObjects(world, data_, name_, handle));
    return true;
  }
  std::vector<std::string> Names() const override { return files_.Names(); }

 private:
  engine::FileSceneSource files_;
  engine::DataValue data_;
  std::string name_;
};

void RegisterTypes(engine::ComponentRegistry& registry) {
  vorn::RegisterRaceCommonTypes(registry);
  vorn::RegisterRaceSetupTypes(registry);
  vorn::RegisterRaceTrackTypes(registry);
  vorn::RegisterRaceCarTypes(registry);
  vorn::RegisterRaceControlTypes(registry);
  vorn::RegisterVisualTypes(registry);  // the track's minimap outline
  // The race HUD and finish screen of the race-scene base, so the run costs what a race in the game costs.
  vorn::RegisterResultsTypes(registry);
  vorn::RegisterRaceHudTypes(registry);
}

/// Adds a car on main-track waypoint `waypoint`, driven by the AI with the first car's tuning.
void AddCarAt(engine::World& world, int index, int waypoint, const vorn::VornCarControllerAI& model) {
  const auto& waypoints = vorn::VornWPManager::Track(world).waypoints;
  const engine::Transform* at = waypoints[static_cast<size_t>(waypoint)].Get();
  if (!at) return;
  const float lateral = (index % 2 == 0 ? -2.5f : 2.5f);
  engine::GameObject* car = engine::Instantiate(world, engine::TemplateRef{kTemplates[index % 10]},
                                                at->position() + at->right() * lateral + engine::Vector3::Up() * 0.5f,
                                                at->rotation());
  if (!car) return;
  car->SetActive(true);
  auto* ai = car->GetComponentInChildren<vorn::VornCarControllerAI>(true);
  if (!ai) return;
  ai->driverName = "Extra " + std::to_string(index);
  ai->CorneringSpeedFactor = model.CorneringSpeedFactor;
  ai->AggressivenessOnBrake = model.AggressivenessOnBrake;
  ai->LOOKAHEAD_FACTOR = model.LOOKAHEAD_FACTOR;
  ai->LookAheadConst = model.LookAheadConst;
  if (ai->NavigateTWaypoints) ai->NavigateTWaypoints->SetEnabled(true);
  if (ai->carInputs) ai->carInputs->carPilot = false;
  if (ai->drivetrain) ai->drivetrain->gearWanted = vorn::VornDrivetrain::kFirst;
  ai->SetEnabled(true);
  ai->SetStartTime(vorn::RaceState::Of(world).raceStartTime);
  if (auto* manager = vorn::VornManager::Instance(world)) manager->opponentsVar.emplace_back(ai);
  if (auto* statistics = vorn::VornStatistics::Instance(world)) statistics->AddOpponent(ai);
}

double Measure(const std::string& track, int cars, float seconds) {
  const std::filesystem::path data = engine::GameHost::DataDirectory();
  const engine::FileSceneSource files(data / "scenes");
  std::optional<engine::DataValue> scene = engine::ReadJsonFile(files.PathOf(track));
  if (!scene) return 0.0;
  for (engine::DataValue& object : scene->Find("objects")->AsArray()) {
    if (engine::DataValue* settings = FindComponent(object, "VornLevelLoadVariables")) {
      engine::DataValue& fields = *settings->Find("fields");
      fields.Set("AIcarDemo", true);
      fields.Set("numberOfAiCars", std::min(cars, 8) - 1);
      fields.Set("levelOfAICarsMin", 2);
      fields.Set("levelOfAICarsMax", 2);
    }
  }
  engine::GameHostSettings settings;
  settings.soundOutput = false;  // nobody listens: the cars' sounds keep time without a mixer
  settings.seed = 1;
  settings.dataDirectory = data;
  settings.registerTypes = RegisterTypes;
  auto host = std::make_unique<engine::GameHost>(settings);
  host->world().scenes().SetSource(std::make_unique<PatchedScene>(data / "scenes", *scene, track));
  if (!host->LoadScene(track)) return 0.0;
  host->RunFrames(1, kStep);
  vorn::VornStatistics* statistics = vorn::VornStatistics::Instance(host->world());
  if (!statistics || statistics->OpponentsVar.empty()) return 0.0;
  const vorn::VornCarControllerAI& model = *statistics->OpponentsVar.front();
  const int n = static_cast<int>(vorn::VornWPManager::Track(host->world()).waypoints.size());
  const int extra = cars - statistics->DriverCount();
  for (int i = 0; i < extra; ++i) {
    // Spread over the lap beyond the first 200 m, so the grid stays clear.
    AddCarAt(host->world(), i, 60 + (n - 120) * i / std::max(extra, 1), model);
  }
  // Every driver looks at every other car.
  for (const auto& car : statistics->OpponentsVar) {
    vorn::VornCarControllerAI* ai = car.Get();
    ai->OpponentsVar.clear();
    for (const auto& other : statistics->OpponentsVar) {
      if (other.Get() != ai) ai->OpponentsVar.push_back(other);
    }
    ai->UpdateOppQuantity();
  }
  host->RunFrames(static_cast<int>(6.0f / kStep), kStep);  // countdown and pull-away
  const auto start = std::chrono::steady_clock::now();
  const int frames = static_cast<int>(seconds / kStep);
  host->RunFrames(frames, kStep);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int running = statistics->DriverCount();
  host.reset();
  engine::ProfileStore::CloseDefault();
  std::printf("%6d %8d %12.1f %10.3f %14.1f\n", cars, running, static_cast<double>(frames) * kStep, wall,
              static_cast<double>(frames) * kStep / wall);
  std::fflush(stdout);
  return static_cast<double>(frames) * kStep / wall;
}

}  // namespace

int main(int argc, char** argv) {
  std::string track = "Green Lands Track";
  float seconds = 60.0f;
  int onlyCars = 0;
  int runs = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view arg = argv[i];
    if (arg == "--track") track = argv[i + 1];
    if (arg == "--seconds") seconds = static_cast<float>(std::atof(argv[i + 1]));
    if (arg == "--cars") onlyCars = std::atoi(argv[i + 1]);
    if (arg == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  }
  if (onlyCars > 0) {
    engine::Log::SetConsoleEnabled(false);
    setenv("VORN_PROFILE_DIR", "/tmp/vorn-race-speed-profile", 0);
    Measure(track, onlyCars, seconds);
    return 0;
  }
  const std::string profile = "/tmp/vorn-race-speed-profile";
  setenv("VORN_PROFILE_DIR", profile.c_str(), 0);
  engine::Log::SetConsoleEnabled(false);
  std::printf("race speed on \"%s\", %.0f simulated seconds per field, single thread, %d runs per field\n",
              track.c_str(), seconds, runs);
  std::printf("%6s %8s %12s %10s %14s\n", "cars", "listed", "simulated_s", "wall_s", "x_real_time");
  std::fflush(stdout);
  // Wall time on a shared machine varies from run to run with what else runs: every run is printed,
  // and the summary gives the best (the least disturbed) and the median of each field.
  std::vector<std::pair<int, std::vector<double>>> factors;
  for (const int cars : {8, 16, 32, 64}) {
    const std::string command = "\"" + std::string(argv[0]) + "\" --track \"" + track + "\" --seconds " +
                                std::to_string(seconds) + " --cars " + std::to_string(cars);
    factors.emplace_back(cars, std::vector<double>{});
    for (int run = 0; run < runs; ++run) {
      FILE* child = popen(command.c_str(), "r");
      char line[256] = {};
      const bool read = child && std::fgets(line, sizeof line, child) != nullptr;
      const int status = child ? pclose(child) : -1;
      double factor = 0.0;
      if (!read || status != 0 || std::sscanf(line, "%*d %*d %*f %*f %lf", &factor) != 1) {
        std::printf("%6d  (the run failed)\n", cars);
        continue;
      }
      std::fputs(line, stdout);
      std::fflush(stdout);
      factors.back().second.push_back(factor);
    }
  }
  std::printf("\n%6s %10s %10s\n", "cars", "best_x", "median_x");
  for (auto& [cars, values] : factors) {
    if (values.empty()) continue;
    std::sort(values.begin(), values.end());
    std::printf("%6d %10.1f %10.1f\n", cars, values.back(), values[(values.size() - 1) / 2]);
  }
  return 0;
}
