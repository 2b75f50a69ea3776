// scene-soak: loads the shipped scenes over and over in one process, as the game does between
// races, and prints the errors logged and the memory in use, so a leak or a fault that builds up
// shows as numbers. Run by scripts/soak in the sanitizer build.
//
//   scene-soak [LOADS] [FRAMES]    LOADS scene loads in turn over every scene (default 1000), each
//                                  followed by FRAMES frames (default 3)
//
// Exit status: 0 when no error was logged, 1 otherwise, 2 for bad arguments.

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "platform/core/Log.h"
#include "platform/core/NumberRange.h"
#include "platform/data/SceneFiles.h"
#include "platform/host/GameHost.h"
#include "platform/scene/World.h"

namespace {

/// A line of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
long StatusKilobytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  }
  return -1;
}

class ErrorCounter final : public engine::LogSink {
 public:
  void Write(const engine::LogEntry& entry) override {
    if (entry.level == engine::LogLevel::Error) {
      ++errors;
      if (errors <= 10) std::fprintf(stderr, "scene-soak: error: %s\n", entry.text.c_str());
    }
  }
  int errors = 0;
};

std::optional<int> Argument(int argc, char** argv, int index, int fallback, engine::NumberRange range) {
  if (argc <= index) return fallback;
  const std::optional<double> number = engine::ParseNumberText(argv[index]);
  return number ? engine::WholeNumberIn<int>(*number, range) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<int> loads = Argument(argc, argv, 1, 1000, {1, 1000000});
  const std::optional<int> frames = Argument(argc, argv, 2, 3, {0, 10000});
  if (!loads || !frames || argc > 3) {
    std::fprintf(stderr, "usage: scene-soak [LOADS 1..1000000] [FRAMES 0..10000]\n");
    return 2;
  }
  engine::Log::SetConsoleEnabled(false);
  ErrorCounter counter;
  engine::Log::AddSink(&counter);
  int status = 0;
  {
    engine::GameHostSettings settings;
    settings.registerTypes = vorn::RegisterGameTypes;
    engine::GameHost host(settings);
    engine::World& world = host.world();
    const std::vector<std::string> names =
        engine::FileSceneSource(engine::GameHost::DataDirectory() / "scenes").Names();
    if (names.empty()) {
      std::fprintf(stderr, "scene-soak: there are no scenes\n");
      engine::Log::RemoveSink(&counter);
      return 1;
    }
    long firstRoundRss = -1;
    for (int load = 1; load <= *loads; ++load) {
      const std::string& name = names[static_cast<size_t>(load - 1) % names.size()];
      if (!host.LoadScene(name)) {
        std::fprintf(stderr, "scene-soak: the scene \"%s\" could not be loaded\n", name.c_str());
        status = 1;
      }
      host.RunFrames(*frames, world.time().fixedDeltaTime());
      if (load == static_cast<int>(names.size())) firstRoundRss = StatusKilobytes("VmRSS");
      if (load % 100 == 0 || load == *loads) {
        std::printf("scene-soak: %d loads, %d errors, memory %ld kB now, %ld kB after the first round, peak %ld kB\n",
                    load, counter.errors, StatusKilobytes("VmRSS"), firstRoundRss, StatusKilobytes("VmHWM"));
        std::fflush(stdout);
      }
    }
  }
  engine::Log::RemoveSink(&counter);
  return counter.errors == 0 ? status : 1;
}
