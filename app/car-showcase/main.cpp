// Close-up pictures of the car templates: each car on a mirror showroom floor in the sun, seen from the
// front three-quarter (and, with --rear, from the rear three-quarter), written as PNG files.
//
//   car-showcase [--width W] [--height H] [--rear] [--out DIR] [TEMPLATE ...]
//     TEMPLATE   template paths under data/resources ("Cars/Camaro"); default every car and
//                police car
//     --out DIR  folder of the pictures (default "."), one "<template name>.png" per car

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/SceneFiles.h"
#include "platform/host/GameHost.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderService.h"
#include "platform/scene/World.h"
#include "platform/window/Window.h"
#include "visual/MirrorReflection.h"

namespace {

using namespace engine;

const std::vector<std::string> kAllCars = {
    "Cars/Camaro",  "Cars/Toyota",  "Cars/Tesla",   "Cars/Porsche 911", "Cars/Lambo",
    "Cars/LamboOld", "Cars/Ferrari", "Cars/Ford GT", "Cars/McLaren",     "Cars/Porsche 918",
    "PoliceCars/PoliceCruiser", "PoliceCars/PoliceInterceptor"};

}  // namespace

int main(int argc, char** argv) {
  int width = 1280;
  int height = 720;
  bool rear = false;
  std::filesystem::path out = ".";
  std::vector<std::string> cars;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--width" && hasValue) {
      width = std::atoi(argv[++i]);
    } else if (arg == "--height" && hasValue) {
      height = std::atoi(argv[++i]);
    } else if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else if (arg == "--rear") {
      rear = true;
    } else if (arg.starts_with("--")) {
      std::printf("usage: car-showcase [--width W] [--height H] [--rear] [--out DIR] [TEMPLATE ...]\n");
      return 2;
    } else {
      cars.push_back(arg);
    }
  }
  if (cars.empty()) cars = kAllCars;

  GameHostSettings settings;
  settings.window.title = "car-showcase";
  settings.window.width = width;
  settings.window.height = height;
  settings.window.vsync = false;
  settings.window.resizable = false;
  settings.registerTypes = vorn::RegisterGameTypes;
  settings.openWindow = true;
  auto host = std::make_unique<GameHost>(settings);
  RenderService* renderer = host->world().GetService<RenderService>();
  if (!host->window() || !renderer) {
    std::printf("car-showcase: no OpenGL 3.3 context could be made\n");
    return 1;
  }
  World& world = host->world();
  world.time().SetTimeScale(0.0f);  // the cars stand at their template pose

  GameObject& sun = world.CreateGameObject("Sun");
  sun.transform().SetEulerAngles({40, -140, 0});
  sun.AddComponent<Light>()->shadows = LightShadows::Soft;
  GameObject& floor = Primitives::CreatePrimitive(world, PrimitiveType::Plane, PrimitiveCollider::None);
  floor.transform().SetLocalScale({4, 1, 4});
  // A showroom floor: a dark mirror that reflects the car.
  auto mirror = std::make_shared<Material>("Vorn/Mirror Surface");
  mirror->SetColor("_Color", Color(0.45f, 0.46f, 0.5f));
  floor.GetComponent<MeshRenderer>()->sharedMaterial = mirror;
  floor.AddComponent<vorn::MirrorReflection>()->m_TextureSize = 512;
  GameObject& eye = world.CreateGameObject("Showcase Camera");
  eye.SetTag("MainCamera");
  auto* camera = eye.AddComponent<Camera>();
  camera->fieldOfView = 32.0f;
  const float yaw = rear ? 215.0f : 35.0f;
  const float radians = yaw * 3.14159265f / 180.0f;
  eye.transform().SetPosition({std::sin(radians) * 7.5f, 2.1f, std::cos(radians) * 7.5f});
  eye.transform().SetEulerAngles({12.0f, yaw + 180.0f, 0.0f});

  std::filesystem::create_directories(out);
  int failures = 0;
  for (const std::string& path : cars) {
    GameObject* car = Instantiate(world, TemplateRef{path}, Vector3::Zero(), Quaternion::Identity());
    if (!car) {
      ++failures;
      continue;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    const std::filesystem::path file = out / (name + (rear ? " rear" : "") + ".png");
    for (int i = 0; i < 3; ++i) {
      host->window()->PollEvents();
      world.Tick(0.02f);
      if (i == 2 && !renderer->SaveScreenshot(file)) ++failures;
      host->window()->Present();
    }
    std::printf("car-showcase: %s\n", file.string().c_str());
    world.DestroyImmediate(*car);
  }
  host.reset();
  return failures == 0 ? 0 : 1;
}
