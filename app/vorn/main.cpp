// vorn: the game. Runs from its first scene, or from --scene NAME, in a window.
//
//   vorn [--headless] [--scene NAME] [--frames N] [--seed S] [--screenshot FILE] [--size WxH]
//        [--script FILE] [--fps N] [--no-vsync] [--fullscreen] [--quality LEVEL] [--player-aids]
//        [--render-scale X]
//
// Without a display (or with --headless) the same frame loop runs with no
// window, stepped at the fixed-step rate, and the log goes to standard output.
// With --frames the windowed loop also steps by the fixed step, so a run and
// its screenshot repeat exactly; without it the window runs on the real clock
// until it is closed, and the 3D view's render scale follows the frame time (the quality level's
// range); --render-scale holds it at one value instead. F11 or Alt+Enter switches fullscreen.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "GameTypes.h"
#include "platform/core/FileChecks.h"
#include "platform/core/Log.h"
#include "platform/host/GameHost.h"
#include "platform/render/DynamicResolution.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderService.h"
#include "platform/window/Window.h"
#include "race/control/VornStatistics.h"
#include "race/setup/PlayerDrivingAids.h"
#include "race/track/VornManager.h"

namespace {

constexpr const char* kFirstScene = "Logo";
// A headless run without --frames stops after a minute of game time.
constexpr int kDefaultHeadlessFrames = 3000;

struct Options {
  bool headless = false;
  std::string scene = kFirstScene;
  std::optional<int> frames;
  uint32_t seed = 1;
  std::string screenshot;
  int width = 1280;
  int height = 720;
  std::string script;
  float frameRateTarget = 60.0f;
  bool vsync = true;
  bool fullscreen = false;
  std::optional<int> quality;
  bool playerAids = false;
  std::optional<float> renderScale;
};

void PrintUsage() {
  std::fprintf(stderr,
               "usage: vorn [--headless] [--scene NAME] [--frames N] [--seed S] [--screenshot FILE]\n"
               "            [--size WxH] [--script FILE] [--fps N] [--no-vsync] [--fullscreen] [--quality LEVEL]\n"
               "            [--player-aids] [--render-scale X]\n"
               "  --fps N        frame-rate target when vsync does not pace the window (0: unlimited)\n"
               "  --quality L    graphics level 0-5 or its name (\"Very Low\" ... \"Ultra\")\n"
               "  --player-aids  a race scene's player car drives itself on its steering, throttle and brake aids\n"
               "  --render-scale X  the 3D view drawn at X (0.25 to 1) of the window's width and height, the UI\n"
               "                 at full size; the scale then no longer follows the frame time\n");
}

bool ParseSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) {
    return false;
  }
  long long w = 0, h = 0;
  auto number = [](std::string_view part, long long& out) {
    if (part.empty()) return false;
    char* end = nullptr;
    const std::string copy(part);
    out = std::strtoll(copy.c_str(), &end, 10);
    return end && *end == '\0';
  };
  if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384) {
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

std::optional<int> ParseQuality(std::string_view text) {
  const auto& names = engine::QualitySettings::names();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == text) return static_cast<int>(i);
  }
  if (text.size() == 1 && text[0] >= '0' && text[0] < static_cast<char>('0' + names.size())) {
    return text[0] - '0';
  }
  return std::nullopt;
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
    } else if (arg == "--screenshot") {
      if (!value(v)) return std::nullopt;
      options.screenshot = std::string(v);
    } else if (arg == "--size") {
      if (!value(v)) return std::nullopt;
      if (!ParseSize(v, options.width, options.height)) {
        std::fprintf(stderr, "vorn: --size needs WIDTHxHEIGHT in pixels, not \"%s\"\n", std::string(v).c_str());
        return std::nullopt;
      }
    } else if (arg == "--script") {
      if (!value(v)) return std::nullopt;
      options.script = std::string(v);
    } else if (arg == "--fps") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, number) || number < 0 || number > 1000) {
        std::fprintf(stderr, "vorn: --fps needs frames per second from 0 to 1000, not \"%s\"\n", std::string(v).c_str());
        return std::nullopt;
      }
      options.frameRateTarget = static_cast<float>(number);
    } else if (arg == "--no-vsync") {
      options.vsync = false;
    } else if (arg == "--player-aids") {
      options.playerAids = true;
    } else if (arg == "--render-scale") {
      if (!value(v)) return std::nullopt;
      const std::string text(v);
      char* end = nullptr;
      const float scale = std::strtof(text.c_str(), &end);
      if (text.empty() || !end || *end != '\0' || !(scale >= engine::DynamicResolution::kSmallestScale) ||
          !(scale <= engine::DynamicResolution::kLargestScale)) {
        std::fprintf(stderr, "vorn: --render-scale needs a number from 0.25 to 1, not \"%s\"\n", text.c_str());
        return std::nullopt;
      }
      options.renderScale = scale;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--quality") {
      if (!value(v)) return std::nullopt;
      options.quality = ParseQuality(v);
      if (!options.quality) {
        std::fprintf(stderr, "vorn: --quality needs 0 to 5 or a level name, not \"%s\"\n", std::string(v).c_str());
        return std::nullopt;
      }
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
  // The files named are checked before anything runs: a run that cannot do what was asked fails now.
  if (const std::string problem = options->script.empty() ? "" : engine::InputFileProblem(options->script);
      !problem.empty()) {
    engine::Log::Error("--script " + options->script + ": " + problem + ".");
    return 1;
  }
  if (const std::string problem = options->screenshot.empty() ? "" : engine::OutputFileProblem(options->screenshot);
      !problem.empty()) {
    engine::Log::Error("--screenshot " + options->screenshot + ": " + problem + ".");
    return 1;
  }
  bool openWindow = false;
  if (options->headless) {
    engine::Log::Message("Running headless.");
  } else if (!engine::Window::DisplayAvailable()) {
    engine::Log::Message("No display found: running headless.");
  } else {
    openWindow = true;
  }
  if (!openWindow && !options->screenshot.empty()) {
    engine::Log::Error("No window: the screenshot \"" + options->screenshot + "\" cannot be taken in a headless run.");
    return 1;
  }
  if (options->quality) {
    engine::QualitySettings::SetQualityLevel(*options->quality);
  }

  engine::GameHostSettings settings;
  settings.seed = options->seed;
  settings.registerTypes = vorn::RegisterGameTypes;
  settings.openWindow = openWindow;
  settings.window.width = options->width;
  settings.window.height = options->height;
  settings.window.vsync = options->vsync;
  settings.window.fullscreen = options->fullscreen;
  settings.inputScriptPath = options->script;
  engine::GameHost host(settings);
  if (!host.world().scenes().Exists(options->scene)) {
    engine::Log::Error("There is no scene named \"" + options->scene + "\".");
    return 1;
  }
  if (!host.LoadScene(options->scene)) {
    engine::Log::Error("The scene \"" + options->scene + "\" could not be loaded.");
    return 1;
  }
  engine::World& world = host.world();
  if (options->renderScale) {
    if (engine::RenderService* renderer = world.GetService<engine::RenderService>()) {
      renderer->dynamicResolution().SetFixedScale(*options->renderScale);
    }
  }
  if (options->playerAids) {
    // Every race of the run drives on the aids: the first scene's, one loaded from the menu or as the
    // next championship track, and the new player car of a restart. Scenes without a race (the menus)
    // have no car to hand over.
    const auto handToAids = [&world] {
      if (vorn::VornManager::Instance(world)) vorn::EnablePlayerDrivingAids(world);
    };
    handToAids();
    world.scenes().SceneLoaded.Add([handToAids](const engine::SceneInfo&) { handToAids(); });
    vorn::VornStatistics::OnRaceRestarted(world).Add(handToAids);
  }
  int ran = 0;
  if (host.windowed()) {
    engine::WindowedRunSettings run;
    run.frames = options->frames.value_or(-1);
    // A run of a given length steps like the headless one, so its screenshot repeats exactly.
    run.fixedDeltaSeconds = options->frames ? world.time().fixedDeltaTime() : 0.0f;
    run.frameRateTarget = options->frameRateTarget;
    run.screenshot = options->screenshot;
    ran = host.RunWindowed(run);
  } else {
    const int frames = options->frames.value_or(kDefaultHeadlessFrames);
    ran = host.RunFrames(frames, world.time().fixedDeltaTime());
  }
  const std::string& last = world.scenes().activeScene().name;
  engine::Log::Message("Ran " + std::to_string(ran) + " frames of scene \"" + options->scene + "\" (" +
                       std::to_string(world.time().time()) + " s of game time)" +
                       (last != options->scene ? ", ending in scene \"" + last + "\"." : std::string(".")));
  if (!options->screenshot.empty() && host.screenshotFailed()) {
    engine::Log::Error("The screenshot \"" + options->screenshot + "\" was not written.");
    return 1;
  }
  return 0;
}
