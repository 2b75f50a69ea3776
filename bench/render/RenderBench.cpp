// Frames per second at 1280x720, at each quality level. By default the test scene: a
// track-sized ground, 8 car-sized boxes in car paint, the sun with shadows and the sky. With
// --scene, a shipped track scene as the game loads it (its road meshes built from the centre
// line, its cars placed on the grid), seen by its own race camera; the clock stands still
// (time scale 0), so only drawing is measured. Runs on a display when there is one, else on
// SDL's offscreen driver (llvmpipe). Besides frames per second it prints the processor time a
// frame took (every thread of the process, the software rasteriser's included): on a machine
// shared with other work that figure moves much less than the frame rate.
//
// Each level is measured with the render scale held at 1 (dynamic resolution off) and then with
// it on: the bench hands every frame's duration to the renderer's controller, lets the scale settle
// (until it stayed put for 90 frames, at most 300 frames), then measures with the controller still
// running and prints the scale it settled at.
//
//   render_bench [--frames N] [--level L] [--picture FILE] [--scene NAME] [--cars N] [--race S]
//                [--view VIEW] [--no-mirror] [--dynamic-resolution on|off|both] [--render-scale X]
//     --frames N      frames measured per level (default 200)
//     --level L       measure only quality level L (0 Very Low .. 5 Ultra); default all six
//     --picture FILE  PNG of the last frame measured
//     --scene NAME    a scene under data/scenes ("Track_MoutainBeach")
//     --cars N        (race scenes) N cars on the grid, every one driven by the AI
//     --race S        (race scenes) the race runs S seconds of game time first, undrawn, in steps
//                     of 0.02 s (the same picture every run), then stands still while measured
//     --view VIEW     (race scenes) the race camera's view: chase, bumper, far or top (the scene's own)
//     --no-mirror     (race scenes) the bumper view's rear-view mirror off (its cost is the difference)
//     --dynamic-resolution  measure with it on, off or both (default both, off first)
//     --render-scale X  measure at a fixed render scale X (0.25..1) instead
//     --live          (race scenes) the race goes on while measured, 1/30 s of game time a frame (a
//                     game at 30 fps): physics, drivers, HUD and effects are counted, not drawing only
//   The older form "render_bench [frames] [picture.png]" still works.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "GameTypes.h"
#include "platform/core/Log.h"
#include "platform/data/DataValue.h"
#include "platform/data/SceneFiles.h"
#include "platform/host/GameHost.h"
#include "platform/render/Camera.h"
#include "platform/render/DynamicResolution.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderService.h"
#include "platform/scene/World.h"
#include "platform/window/Window.h"
#include "race/control/VornCarCamera.h"
#include "race/control/VornRearViewMirror.h"

namespace {

using namespace engine;

/// Seconds of processor time the whole process used so far (all threads).
double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

DataValue* FindComponent(DataValue& object, std::string_view type) {
  if (DataValue* components = object.Find("components"); components && components->IsArray()) {
    for (DataValue& component : components->AsArray()) {
      if (component.StringOr("type", "") == type) return &component;
    }
  }
  if (DataValue* children = object.Find("children"); children && children->IsArray()) {
    for (DataValue& child : children->AsArray()) {
      if (DataValue* found = FindComponent(child, type)) return found;
    }
  }
  return nullptr;
}

/// A race scene with its level-load settings changed: `cars` cars (0 keeps the scene's), all AI-driven.
class PatchedRaceScene final : public SceneSource {
 public:
  PatchedRaceScene(std::filesystem::path folder, std::string name) : files_(std::move(folder)), name_(std::move(name)) {}
  /// False when the scene cannot be read or has no race set-up.
  bool Prepare(int cars) {
    std::optional<DataValue> scene = ReadJsonFile(files_.PathOf(name_));
    if (!scene) return false;
    DataValue* settings = nullptr;
    if (DataValue* objects = scene->Find("objects"); objects && objects->IsArray()) {
      for (DataValue& object : objects->AsArray()) {
        if ((settings = FindComponent(object, "VornLevelLoadVariables"))) break;
      }
    }
    if (!settings) return false;
    DataValue* found = settings->Find("fields");
    DataValue& fields = found ? *found : settings->Set("fields", DataValue::MakeObject());
    fields.Set("AIcarDemo", true);
    fields.Set("initialPreviewOnRace", false);
    if (cars > 0) fields.Set("numberOfAiCars", cars - 1);  // the player's car is the other one
    patched_ = std::move(*scene);
    return true;
  }
  bool Exists(const std::string& name) const override { return files_.Exists(name); }
  bool Populate(World& world, const std::string& name, int sceneHandle) override {
    if (name != name_) return files_.Populate(world, name, sceneHandle);
    world.ActivateLoaded(BuildObjects(world, patched_, name_ + ".json", sceneHandle));
    return true;
  }
  std::vector<std::string> Names() const override { return files_.Names(); }

 private:
  FileSceneSource files_;
  std::string name_;
  DataValue patched_;
};

void BuildScene(World& world) {
  GameObject& sun = world.CreateGameObject("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<Light>()->shadows = LightShadows::Soft;

  // A 400 x 400 m ground: the size of a track's surroundings.
  GameObject& ground = Primitives::CreatePrimitive(world, PrimitiveType::Plane);
  ground.transform().SetLocalScale({40, 1, 40});
  auto asphalt = std::make_shared<Material>("Standard");
  asphalt->SetColor("_Color", Color(0.3f, 0.32f, 0.3f));
  ground.GetComponent<MeshRenderer>()->sharedMaterial = asphalt;

  // Eight cars on a two-by-four grid, 4.5 x 1.4 x 2 m each, one shared paint with per-car colours.
  auto paint = std::make_shared<Material>("Vorn/Car Paint");
  for (int i = 0; i < 8; ++i) {
    GameObject& car = Primitives::CreatePrimitive(world, PrimitiveType::Cube);
    car.transform().SetPosition({(i % 2) * 4.0f - 2.0f, 0.7f, (i / 2) * 8.0f});
    car.transform().SetLocalScale({2.0f, 1.4f, 4.5f});
    auto* renderer = car.GetComponent<MeshRenderer>();
    renderer->sharedMaterial = paint;
    MaterialPropertyBlock colour;
    colour.SetColor("_BaseColor", Color::HSVToRGB(static_cast<float>(i) / 8.0f, 0.8f, 0.9f));
    renderer->SetPropertyBlock(colour);
  }

  // Behind and above the last row, like the race camera.
  GameObject& eye = world.CreateGameObject("Race Camera");
  eye.SetTag("MainCamera");
  eye.transform().SetPosition({0, 4, -10});
  eye.transform().SetEulerAngles({12, 0, 0});
  eye.AddComponent<Camera>();
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 200;
  int onlyLevel = -1;
  std::string picture;
  std::string scene;
  int cars = 0;
  float raceSeconds = 0.0f;
  int view = -1;  // VornCarCamera::Views; -1 the scene's own
  bool noMirror = false;
  bool live = false;
  constexpr std::string_view kViewNames[] = {"chase", "bumper", "far", "top"};
  bool measureOff = true;
  bool measureOn = true;
  float fixedScale = 0.0f;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--frames" && hasValue) {
      frames = std::max(10, std::atoi(argv[++i]));
    } else if (arg == "--level" && hasValue) {
      onlyLevel = std::atoi(argv[++i]);
    } else if (arg == "--scene" && hasValue) {
      scene = argv[++i];
    } else if (arg == "--cars" && hasValue) {
      cars = std::clamp(std::atoi(argv[++i]), 1, 64);
    } else if (arg == "--race" && hasValue) {
      raceSeconds = std::clamp(static_cast<float>(std::atof(argv[++i])), 0.0f, 600.0f);
    } else if (arg == "--view" && hasValue) {
      const std::string_view name = argv[++i];
      for (int v = 0; v < vorn::VornCarCamera::kViewCount; ++v) {
        if (name == kViewNames[v]) view = v;
      }
      if (view < 0) {
        std::printf("render_bench: --view is chase, bumper, far or top\n");
        return 2;
      }
    } else if (arg == "--no-mirror") {
      noMirror = true;
    } else if (arg == "--live") {
      live = true;
    } else if (arg == "--dynamic-resolution" && hasValue) {
      const std::string mode = argv[++i];
      measureOff = mode == "off" || mode == "both";
      measureOn = mode == "on" || mode == "both";
      if (!measureOff && !measureOn) {
        std::printf("render_bench: --dynamic-resolution takes on, off or both, not \"%s\"\n", mode.c_str());
        return 2;
      }
    } else if (arg == "--render-scale" && hasValue) {
      fixedScale = std::clamp(static_cast<float>(std::atof(argv[++i])), DynamicResolution::kSmallestScale,
                              DynamicResolution::kLargestScale);
    } else if (arg == "--picture" && hasValue) {
      picture = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && i == 1) {
      frames = std::max(10, std::atoi(arg.c_str()));
    } else if (!arg.empty() && arg[0] != '-' && i == 2) {
      picture = arg;
    } else {
      std::printf("usage: render_bench [--frames N] [--level L] [--picture FILE] [--scene NAME] [--cars N] [--race S]\n"
                  "                    [--view chase|bumper|far|top] [--no-mirror] [--live]\n"
                  "                    [--dynamic-resolution on|off|both] [--render-scale X]\n");
      return 2;
    }
  }
  const char* display = std::getenv("DISPLAY");
  if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  GameHostSettings settings;
  settings.window.title = "render_bench";
  settings.window.width = 1280;
  settings.window.height = 720;
  settings.window.vsync = false;
  settings.window.resizable = false;
  settings.registerTypes = vorn::RegisterGameTypes;
  settings.openWindow = true;
  auto host = std::make_unique<GameHost>(settings);
  Window* window = host->window();
  RenderService* service = host->world().GetService<RenderService>();
  if (!window || !service) {
    std::printf("bench/render: no OpenGL 3.3 context could be made; nothing measured\n");
    return 1;
  }
  RenderService& renderer = *service;
  World* world = &host->world();
  std::string what = "ground + 8 cars + sky";
  if (scene.empty()) {
    BuildScene(*world);
  } else {
    const bool patched = cars > 0 || raceSeconds > 0.0f;
    if (patched) {
      auto source = std::make_unique<PatchedRaceScene>(GameHost::DataDirectory() / "scenes", scene);
      if (!source->Prepare(cars)) {
        std::printf("bench/render: \"%s\" is not a race scene that could be read; nothing measured\n", scene.c_str());
        return 1;
      }
      world->scenes().SetSource(std::move(source));
    }
    if (!host->LoadScene(scene)) {
      std::printf("bench/render: the scene \"%s\" could not be loaded; nothing measured\n", scene.c_str());
      return 1;
    }
    what = "scene \"" + scene + "\"";
    if (cars > 0) what += ", " + std::to_string(cars) + " cars";
    if (raceSeconds > 0.0f) {
      // Undrawn: every camera off while the race runs.
      std::vector<Camera*> cameras;
      for (Camera* camera : world->FindObjectsOfType<Camera>()) {
        if (camera->enabled()) cameras.push_back(camera);
      }
      for (Camera* camera : cameras) camera->SetEnabled(false);
      const int steps = static_cast<int>(raceSeconds / 0.02f + 0.5f);
      for (int i = 0; i < steps; ++i) world->Tick(0.02f);
      for (Camera* camera : cameras) camera->SetEnabled(true);
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.0f", raceSeconds);
      what += std::string(", ") + seconds + " s into the race";
    }
    if (view >= 0) {
      if (vorn::VornCarCamera* race = world->FindObjectOfType<vorn::VornCarCamera>()) {
        for (int turns = 0; turns < vorn::VornCarCamera::kViewCount && static_cast<int>(race->view) != view; ++turns) {
          race->changeView();
        }
        race->SnapToTarget();
        what += std::string(", ") + std::string(kViewNames[view]) + " view";
      }
    }
    if (noMirror) {
      for (vorn::VornRearViewMirror* mirror : world->FindObjectsOfType<vorn::VornRearViewMirror>()) mirror->SetEnabled(false);
      what += ", no mirror";
    }
    if (live) {
      what += ", race going on";
    } else {
      world->time().SetTimeScale(0.0f);  // the cars stand still: drawing only
    }
  }
  // Game time a measured frame advances: with --live a game drawing 30 frames a second.
  const float frameSeconds = live ? 1.0f / 30.0f : 0.02f;

  const auto& names = QualitySettings::names();
  const int firstLevel = onlyLevel >= 0 ? std::min(onlyLevel, static_cast<int>(names.size()) - 1) : 0;
  const int lastLevel = onlyLevel >= 0 ? firstLevel : static_cast<int>(names.size()) - 1;
  DynamicResolution& resolution = renderer.dynamicResolution();
  if (fixedScale > 0.0f) {
    resolution.SetFixedScale(fixedScale);
    measureOn = false;
    measureOff = true;
  }
  using Clock = std::chrono::steady_clock;
  // One frame as the game's windowed loop makes it; with `feed` its duration goes to the controller.
  auto frame = [&](bool feed, bool screenshot) {
    const auto frameStart = Clock::now();
    window->PollEvents();
    world->Tick(frameSeconds);
    if (screenshot) renderer.SaveScreenshot(picture);
    // As the game's loop does: the frame is swapped just before the next one draws into the
    // window, so the driver draws it while the next frame is worked out. The swap waits for it.
    window->QueuePresent();
    if (feed) resolution.AddFrameTime(std::chrono::duration<float>(Clock::now() - frameStart).count());
  };
  for (int level = firstLevel; level <= lastLevel; ++level) {
    QualitySettings::SetQualityLevel(level);
    for (int pass = 0; pass < 2; ++pass) {
      const bool dynamic = pass == 1;
      if ((dynamic && !measureOn) || (!dynamic && !measureOff)) continue;
      // Switched off and on again: every level starts the controller afresh at full size.
      QualitySettings::SetDynamicResolution(false);
      frame(false, false);
      QualitySettings::SetDynamicResolution(dynamic);
      for (int i = 0; i < 10; ++i) frame(false, false);  // warm up: programs, uploads, shadow map
      if (dynamic) {
        int still = 0;
        for (int i = 0; i < 300 && still < 90; ++i) {
          const int changesBefore = resolution.changes();
          frame(true, false);
          still = resolution.changes() == changesBefore ? still + 1 : 0;
        }
      }
      const int changesBefore = resolution.changes();
      float lowest = resolution.scale();
      float highest = lowest;
      // Nothing of the warm-up left in the driver's hands: exactly the measured frames are timed.
      window->PresentQueued();
      renderer.Finish();
      const auto start = Clock::now();
      const double cpuStart = ProcessCpuSeconds();
      for (int i = 0; i < frames; ++i) {
        const bool last = i + 1 == frames && level == lastLevel && pass == (measureOn ? 1 : 0);
        frame(dynamic, last && !picture.empty());
        lowest = std::min(lowest, renderer.renderScale());
        highest = std::max(highest, renderer.renderScale());
      }
      window->PresentQueued();
      renderer.Finish();  // count only frames the graphics card finished
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      const double cpuMilliseconds = (ProcessCpuSeconds() - cpuStart) * 1000.0 / frames;
      char scale[160];
      if (!dynamic) {
        std::snprintf(scale, sizeof scale, "render scale %.2f fixed (%dx%d)",
                      static_cast<double>(renderer.renderScale()), renderer.renderWidth(), renderer.renderHeight());
      } else if (resolution.changes() == changesBefore) {
        std::snprintf(scale, sizeof scale, "dynamic resolution settled at %.2f (%dx%d)",
                      static_cast<double>(renderer.renderScale()), renderer.renderWidth(), renderer.renderHeight());
      } else {
        std::snprintf(scale, sizeof scale,
                      "dynamic resolution moved %.2f..%.2f while measured, at %.2f (%dx%d) at the end",
                      static_cast<double>(lowest), static_cast<double>(highest),
                      static_cast<double>(renderer.renderScale()), renderer.renderWidth(), renderer.renderHeight());
      }
      std::printf("bench/render: 1280x720, %s, quality %d \"%s\" (AA %d, %d drawn), %s: %.1f fps (%d frames in %.2f s, "
                  "%.1f ms of processor time a frame, %d draw calls, %lld + %lld shadow triangles a frame)\n",
                  what.c_str(), level, names[static_cast<size_t>(level)].c_str(), QualitySettings::antiAliasing(),
                  renderer.antiAliasingSamples(), scale, frames / seconds, frames, seconds, cpuMilliseconds,
                  renderer.drawCalls(), renderer.trianglesDrawn(), renderer.shadowTrianglesDrawn());
      std::fflush(stdout);
    }
  }
  host.reset();
  return 0;
}
