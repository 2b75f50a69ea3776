// vorn: the game. Runs from its first scene, or from --scene NAME.
//
//   vorn [--headless] [--scene NAME] [--frames N] [--seed S]
//
// Without a display (or with --headless) the same frame loop runs with no
// window, stepped at the fixed-step rate, and the log goes to standard output.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "GameTypes.h"
#include "platform/core/Log.h"
#include "platform/host/GameHost.h"

namespace {

constexpr const char* kFirstScene = "Demo";
// A headless run without --frames stops after a minute of game time.
constexpr int kDefaultHeadlessFrames = 3000;

struct Options {
  bool headless = false;
  std::string scene = kFirstScene;
  std::optional<int> frames;
  uint32_t seed = 1;
};

void PrintUsage() {
  std::fprintf(stderr, "usage: vorn [--headless] [--scene NAME] [--frames N] [--seed S]\n");
}

bool ParseNumber(std::string_view text, long long& out) {
  if (text.empty()) {
    return false;
  }
  char* end = nullptr;
  const std::string copy(text);
  out = std::strtoll(copy.c_str(), &end, 10);
  return end && *end == '\0';
}

std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vorn: %s needs a value\n", argv[i]);
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    long long number = 0;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--scene") {
      if (!value(v)) return std::nullopt;
      options.scene = std::string(v);
    } else if (arg == "--frames") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, number) || number < 0 || number > 100000000) {
        std::fprintf(stderr, "vorn: --frames needs a whole number of frames, not \"%s\"\n", std::string(v).c_str());
        return std::nullopt;
      }
      options.frames = static_cast<int>(number);
    } else if (arg == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, number) || number < 0 || number > 0xFFFFFFFFLL) {
        std::fprintf(stderr, "vorn: --seed needs a whole number, not \"%s\"\n", std::string(v).c_str());
        return std::nullopt;
      }
      options.seed = static_cast<uint32_t>(number);
    } else if (arg == "--help" || arg == "-h") {
      PrintUsage();
      std::exit(0);
    } else {
      std::fprintf(stderr, "vorn: unknown option \"%s\"\n", std::string(arg).c_str());
      PrintUsage();
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> options = Parse(argc, argv);
  if (!options) {
    return 2;
  }
  const char* display = std::getenv("DISPLAY");
  if (!options->headless) {
    if (!display || !*display) {
      engine::Log::Message("No display found: running headless.");
    } else {
      engine::Log::Message("The game window is not available in this build: running headless.");
    }
    options->headless = true;
  } else {
    engine::Log::Message("Running headless.");
  }

  engine::GameHost host(engine::GameHostSettings{options->seed, {}, vorn::RegisterGameTypes});
  if (!host.world().scenes().Exists(options->scene)) {
    engine::Log::Error("There is no scene named \"" + options->scene + "\".");
    return 1;
  }
  if (!host.LoadScene(options->scene)) {
    engine::Log::Error("The scene \"" + options->scene + "\" could not be loaded.");
    return 1;
  }
  const int frames = options->frames.value_or(kDefaultHeadlessFrames);
  engine::World& world = host.world();
  const int ran = host.RunFrames(frames, world.time().fixedDeltaTime());
  engine::Log::Message("Ran " + std::to_string(ran) + " frames of scene \"" + options->scene + "\" (" +
                       std::to_string(world.time().time()) + " s of game time).");
  return 0;
}
