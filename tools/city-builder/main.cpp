// city-builder: builds the free-roaming city scene from its description.
//
//   city-builder [DESCRIPTION.json] [--data DIR]
//
// Default description: DIR/city/Game.json (DIR defaults to the game's data folder). It writes
// DIR/scenes/<scene>.json, the navigation mesh DIR/scenes/<scene>.navmesh and the pedestrian
// templates DIR/resources/Pedestrians/*.json. After laying out the streets and blocks it loads the
// scene, builds the navigation mesh over the pavements, crossings and the park, lets the
// WaypointAssistant lay the pedestrian waypoints and the npcFactory place the pedestrians, and
// stores what they made in the scene. Running it twice gives the same files.
// Exit status: 0 built, 1 something failed (said on standard error), 2 bad options.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CityDescription.h"
#include "CityScene.h"
#include "GameTypes.h"
#include "heist/WaypointAssistant.h"
#include "heist/npcFactory.h"
#include "platform/core/Log.h"
#include "platform/data/DataValue.h"
#include "platform/data/SceneFiles.h"
#include "platform/host/GameHost.h"
#include "platform/navigation/NavMeshService.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/trackbuild/SceneFileWriter.h"

namespace {

namespace fs = std::filesystem;
using engine::DataValue;

DataValue ReadJson(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  return engine::DataValue::Parse(text.str()).value_or(DataValue{});
}

bool WriteText(const fs::path& file, const std::string& text) {
  std::error_code ignored;
  fs::create_directories(file.parent_path(), ignored);
  {
    std::ifstream in(file, std::ios::binary);
    std::stringstream existing;
    if (in) {
      existing << in.rdbuf();
      if (existing.str() == text) return true;
    }
  }
  std::ofstream out(file, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

engine::GameObject* Root(engine::World& world, const char* name) { return world.Find(name); }

/// The object called `name` anywhere in a scene file, or null.
DataValue FindObject(const DataValue& scene, const std::string& name) {
  std::function<const DataValue*(const DataValue&)> search = [&](const DataValue& object) -> const DataValue* {
    if (object.StringOr("name", "") == name) return &object;
    if (const DataValue* children = object.Find("children"); children && children->IsArray()) {
      for (const DataValue& child : children->AsArray()) {
        if (const DataValue* found = search(child)) return found;
      }
    }
    return nullptr;
  };
  if (const DataValue* objects = scene.Find("objects"); objects && objects->IsArray()) {
    for (const DataValue& object : objects->AsArray()) {
      if (const DataValue* found = search(object)) return *found;
    }
  }
  return {};
}

/// Drops from a saved object tree the mesh components that CityBoxes make when they wake: the scene
/// keeps the boxes, and the mesh is made again at load.
void DropMadeMeshes(DataValue& object) {
  if (DataValue* components = object.Find("components"); components && components->IsArray()) {
    bool boxes = false;
    for (const DataValue& component : components->AsArray()) boxes = boxes || component.StringOr("type", "") == "CityBoxes";
    if (boxes) {
      DataValue kept = DataValue::MakeArray();
      for (DataValue& component : components->AsArray()) {
        const std::string type = component.StringOr("type", "");
        if (type != "MeshFilter" && type != "MeshRenderer") kept.Push(component);
      }
      *components = std::move(kept);
    }
  }
  if (DataValue* children = object.Find("children"); children && children->IsArray()) {
    for (DataValue& child : children->AsArray()) DropMadeMeshes(child);
  }
}

/// The paint shop's decal pictures, "Textures/Menu/Decals/Decal<N>.png" for N = 0, 1, ... while they exist.
std::vector<std::string> DecalPictures(const fs::path& resources) {
  std::vector<std::string> paths;
  for (int i = 0;; ++i) {
    const std::string path = "Textures/Menu/Decals/Decal" + std::to_string(i) + ".png";
    if (!fs::exists(resources / path)) break;
    paths.push_back(path);
  }
  return paths;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path data = engine::GameHost::DataDirectory();
  fs::path description;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--data" && i + 1 < argc) {
      data = argv[++i];
    } else if (arg == "--help" || arg == "-h" || (!arg.empty() && arg[0] == '-')) {
      std::fprintf(stderr, "usage: city-builder [DESCRIPTION.json] [--data DIR]\n");
      return arg == "--help" || arg == "-h" ? 0 : 2;
    } else {
      description = arg;
    }
  }
  if (description.empty()) description = data / "city" / "Game.json";

  std::vector<std::string> errors;
  const std::optional<vorn::city::CityDescription> city = vorn::city::ReadCityDescription(description, errors);
  if (!city) {
    for (const std::string& error : errors) std::fprintf(stderr, "city-builder: %s\n", error.c_str());
    return 1;
  }

  // Pedestrian templates first: the factory creates the pedestrians from them.
  const std::vector<std::string> pedestrians = vorn::city::PedestrianTemplatePaths();
  for (size_t i = 0; i < pedestrians.size(); ++i) {
    const std::string name = fs::path(pedestrians[i]).filename().string();
    const DataValue file = vorn::city::PedestrianTemplate(name, static_cast<int>(i));
    if (!WriteText(data / "resources" / (pedestrians[i] + ".json"), vorn::SceneText(file))) {
      std::fprintf(stderr, "city-builder: cannot write the pedestrian template %s\n", pedestrians[i].c_str());
      return 1;
    }
  }

  auto readTemplate = [&](const std::string& path) -> DataValue {
    const DataValue file = ReadJson(data / "resources" / (path + ".json"));
    const DataValue* objects = file.Find("objects");
    if (!objects || !objects->IsArray() || objects->Size() == 0) return {};
    return objects->AsArray().front();
  };
  vorn::city::SharedParts shared;
  shared.mobileControls = FindObject(ReadJson(data / "scenes" / "base" / "RaceBase.json"), "MobileControls");
  if (!shared.mobileControls.IsObject()) {
    errors.push_back("the race's touch controls (\"MobileControls\" in scenes/base/RaceBase.json) are missing");
  }
  shared.decals = DecalPictures(data / "resources");
  DataValue scene = vorn::city::BuildCityObjects(*city, readTemplate, shared, errors);
  if (!errors.empty()) {
    for (const std::string& error : errors) std::fprintf(stderr, "city-builder: %s\n", error.c_str());
    return 1;
  }

  engine::GameHostSettings settings;
  settings.seed = city->seed;
  settings.dataDirectory = data;
  settings.registerTypes = vorn::RegisterGameTypes;
  engine::GameHost host(settings);
  engine::World& world = host.world();
  const int handle = world.scenes().CreateScene(city->scene).handle;
  engine::BuildObjects(world, scene, city->scene, handle);

  engine::NavMeshService* navigation = world.GetService<engine::NavMeshService>();
  engine::NavMeshBuildSettings& mesh = navigation->buildSettings();
  // A kilometre of pavements in one tile: a coarser grid than the default keeps it small.
  mesh.cellSize = 0.3f;
  mesh.cellHeight = 0.1f;
  mesh.agentRadius = 0.4f;
  mesh.maxEdgeLength = 24.0f;
  if (!navigation->Build(world)) {
    std::fprintf(stderr, "city-builder: the navigation mesh could not be built\n");
    return 1;
  }
  const fs::path meshFile = data / "scenes" / (city->scene + ".navmesh");
  const fs::path newMesh = meshFile.string() + ".new";
  if (!navigation->Save(newMesh)) {
    std::fprintf(stderr, "city-builder: cannot write %s\n", newMesh.string().c_str());
    return 1;
  }
  {
    std::ifstream fresh(newMesh, std::ios::binary);
    std::stringstream bytes;
    bytes << fresh.rdbuf();
    fresh.close();
    std::error_code ignored;
    fs::remove(newMesh, ignored);
    if (!WriteText(meshFile, bytes.str())) {
      std::fprintf(stderr, "city-builder: cannot write %s\n", meshFile.string().c_str());
      return 1;
    }
  }

  engine::GameObject* tools = Root(world, vorn::city::kToolsRoot);
  auto* assistant = tools ? tools->GetComponent<vorn::WaypointAssistant>() : nullptr;
  auto* factory = tools ? tools->GetComponent<vorn::npcFactory>() : nullptr;
  if (!assistant || !factory) {
    std::fprintf(stderr, "city-builder: the pedestrian tools are missing from the scene\n");
    return 1;
  }
  const int waypoints = assistant->GenerateWaypoints();
  // The whole mesh first (its box is what the factory keeps), then each district in turn: the
  // factory draws spots inside its bounds and its walkers keep within the bounds' reach.
  const engine::Bounds whole = factory->CalculateBoundsOfNavMesh();
  int made = 0;
  for (const vorn::city::PedestrianArea& area : city->pedestrianAreas) {
    const float s = city->streetWidth * 0.5f;
    const engine::Vector3 low{city->StreetX(area.from.column) - s, whole.Min().y, city->StreetZ(area.from.row) - s};
    const engine::Vector3 high{city->StreetX(area.to.column + 1) + s, whole.Max().y, city->StreetZ(area.to.row + 1) + s};
    factory->navMeshBounds.SetMinMax(low, high);
    factory->RefreshRanges();
    for (int i = 0; i < area.count; ++i) {
      if (factory->CreateNpc()) ++made;
    }
  }
  factory->navMeshBounds = whole;
  if (waypoints < 2 || made < factory->numberToCreate) {
    std::fprintf(stderr, "city-builder: %d waypoints and %d of %d pedestrians were made\n", waypoints, made,
                 factory->numberToCreate);
    return 1;
  }

  // Store what the tools made in place of their empty roots.
  std::vector<const engine::GameObject*> made_roots = {tools, Root(world, vorn::city::kWaypointsRoot),
                                                       Root(world, vorn::city::kPedestriansRoot)};
  const DataValue saved = engine::SaveObjects(made_roots);
  DataValue* objects = scene.Find("objects");
  for (const DataValue& object : saved.Find("objects")->AsArray()) {
    const std::string name = object.StringOr("name", "");
    for (DataValue& existing : objects->AsArray()) {
      if (existing.StringOr("name", "") == name) {
        existing = vorn::WithoutDefaults(object);
        DropMadeMeshes(existing);
      }
    }
  }
  const fs::path sceneFile = data / "scenes" / (city->scene + ".json");
  bool changed = false;
  if (!vorn::WriteSceneFile(sceneFile, scene, &changed)) {
    return 1;
  }
  std::printf("city-builder: %s %s: %d x %d blocks (%.0f x %.0f m), %d navigation polygons, %d pedestrian waypoints, "
              "%d pedestrians\n",
              changed ? "wrote" : "unchanged", sceneFile.string().c_str(), city->columns, city->rows, city->width(),
              city->depth(), navigation->polygonCount(), waypoints, made);
  world.Shutdown();
  return 0;
}
