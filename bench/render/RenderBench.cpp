// Frames per second at 1280x720, at each quality level. By default the test scene: a
// track-sized ground, 8 car-sized boxes in car paint, the sun with shadows and the sky. With
// --scene, a shipped track scene as the game loads it (its road meshes built from the centre
// line, its cars placed on the grid), seen by its own race camera; the clock stands still
// (time scale 0), so only drawing is measured. Runs on a display when there is one, else on
// SDL's offscreen driver (llvmpipe).
//
//   render_bench [--frames N] [--level L] [--picture FILE] [--scene NAME]
//     --frames N      frames measured per level (default 200)
//     --level L       measure only quality level L (0 Very Low .. 5 Ultra); default all six
//     --picture FILE  PNG of the last frame measured
//     --scene NAME    a scene under data/scenes ("Track_MoutainBeach")
//   The older form "render_bench [frames] [picture.png]" still works.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "GameTypes.h"
#include "platform/core/Log.h"
#include "platform/host/GameHost.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderService.h"
#include "platform/scene/World.h"
#include "platform/window/Window.h"

namespace {

using namespace engine;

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
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--frames" && hasValue) {
      frames = std::max(10, std::atoi(argv[++i]));
    } else if (arg == "--level" && hasValue) {
      onlyLevel = std::atoi(argv[++i]);
    } else if (arg == "--scene" && hasValue) {
      scene = argv[++i];
    } else if (arg == "--picture" && hasValue) {
      picture = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && i == 1) {
      frames = std::max(10, std::atoi(arg.c_str()));
    } else if (!arg.empty() && arg[0] != '-' && i == 2) {
      picture = arg;
    } else {
      std::printf("usage: render_bench [--frames N] [--level L] [--picture FILE] [--scene NAME]\n");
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
    if (!host->LoadScene(scene)) {
      std::printf("bench/render: the scene \"%s\" could not be loaded; nothing measured\n", scene.c_str());
      return 1;
    }
    world->time().SetTimeScale(0.0f);  // cars stay on the grid: drawing only
    what = "scene \"" + scene + "\"";
  }

  const auto& names = QualitySettings::names();
  const int firstLevel = onlyLevel >= 0 ? std::min(onlyLevel, static_cast<int>(names.size()) - 1) : 0;
  const int lastLevel = onlyLevel >= 0 ? firstLevel : static_cast<int>(names.size()) - 1;
  for (int level = firstLevel; level <= lastLevel; ++level) {
    QualitySettings::SetQualityLevel(level);
    for (int i = 0; i < 10; ++i) {  // warm up: programs, uploads, shadow map
      window->PollEvents();
      world->Tick(0.02f);
      window->Present();
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
      window->PollEvents();
      world->Tick(0.02f);
      if (i + 1 == frames && level == lastLevel && !picture.empty()) {
        renderer.SaveScreenshot(picture);
      }
      window->Present();
      renderer.Finish();  // count only frames the graphics card finished
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("bench/render: 1280x720, %s, quality %d \"%s\" (AA %d, %d drawn): %.1f fps (%d frames in %.2f s, %d draw calls a frame)\n",
                what.c_str(), level, names[static_cast<size_t>(level)].c_str(), QualitySettings::antiAliasing(),
                renderer.antiAliasingSamples(), frames / seconds, frames, seconds, renderer.drawCalls());
  }
  host.reset();
  return 0;
}
