// Physics throughput: four-wheel cars driving on a triangle-mesh track of about
// 10 km². Prints steps per second and the real-time factor at 0.02 s per step
// for 1, 8, 32 and 64 cars (the whole fixed step: life cycle, wheels, Bullet,
// pose write-back and event collection).
//
//   build/bin/physics_bench [steps-per-case]

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/World.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;          // s
constexpr float kTrackHalfSize = 1600.0f;  // m: 3.2 km a side, 10.24 km²
constexpr int kTrackCells = 160;        // 20 m cells, 51 200 triangles

// Heights stay within 2 m of zero. Mesh vertices and car spawn points both come from this
// function, so changing it moves the two together; between vertices the mesh is flat triangles and
// only approximates it.
float GroundHeight(float x, float z) { return 2.0f * std::sin(x / 150.0f) * std::cos(z / 130.0f); }

void BuildTrack(World& world) {
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  const float cell = 2.0f * kTrackHalfSize / kTrackCells;
  for (int z = 0; z <= kTrackCells; ++z) {
    for (int x = 0; x <= kTrackCells; ++x) {
      const float px = -kTrackHalfSize + x * cell, pz = -kTrackHalfSize + z * cell;
      vertices.push_back({px, GroundHeight(px, pz), pz});
    }
  }
  for (int z = 0; z < kTrackCells; ++z) {
    for (int x = 0; x < kTrackCells; ++x) {
      // Vertices lie row by row, 161 to a row, so adding kTrackCells + 1 steps to the same x in
      // the next row: cell (0, 1) starts at 161. Both triangles are wound so that the cross
      // product of their edges points up (+y); swapping two indices would turn a face over.
      const int i = z * (kTrackCells + 1) + x;
      indices.insert(indices.end(), {i, i + kTrackCells + 1, i + 1, i + 1, i + kTrackCells + 1, i + kTrackCells + 2});
    }
  }
  world.CreateGameObject("track").AddComponent<MeshCollider>()->SetMesh(std::move(vertices), std::move(indices));
}

/// Full throttle on the rear wheels and a slow weave on the front ones.
class BenchDriver : public Component {
 public:
  // Front pair first (0, 1), then the rear pair (2, 3), as the index tests below rely on. All four
  // must be set before the first fixed step, which dereferences them unchecked.
  WheelCollider* wheels[4] = {};
  float phase = 0.0f;
  void OnFixedStep() override {
    // Halving the phase makes one full weave last 4π, about 12.6 s of simulated time.
    phase += kStep;
    const float steer = 12.0f * std::sin(phase * 0.5f);
    for (int i = 0; i < 4; ++i) {
      wheels[i]->steerAngle = i < 2 ? steer : 0.0f;
      wheels[i]->motorTorque = i < 2 ? 0.0f : 300.0f;
    }
  }
};

void BuildCar(World& world, Vector3 position, float phase) {
  GameObject& car = world.CreateGameObject("car");
  car.transform().SetPosition(position);
  BoxCollider* shell = car.AddComponent<BoxCollider>();
  shell->center = {0, 0.35f, 0};
  shell->size = {1.8f, 0.7f, 4.2f};
  Rigidbody* body = car.AddComponent<Rigidbody>();
  body->mass = 1400.0f;
  body->airDrag = 0.7f;
  // 0.25 m below the centre of the shell, which spans y 0 to 0.7.
  body->SetCenterOfMass({0, 0.1f, 0});
  BenchDriver* driver = car.AddComponent<BenchDriver>();
  driver->phase = phase;
  const Vector3 mounts[4] = {{-0.8f, 0, 1.35f}, {0.8f, 0, 1.35f}, {-0.8f, 0, -1.35f}, {0.8f, 0, -1.35f}};
  for (int i = 0; i < 4; ++i) {
    GameObject& w = world.CreateGameObject("wheel");
    w.transform().SetParent(&car.transform(), false);
    w.transform().SetLocalPosition(mounts[i]);
    driver->wheels[i] = w.AddComponent<WheelCollider>();
    driver->wheels[i]->radius = 0.35f;
    driver->wheels[i]->suspensionDistance = 0.25f;
  }
}

// One timed case; seconds is wall time and leaves out the settling steps.
struct Result {
  int cars;
  int steps;
  double seconds;
};

Result RunCase(int cars, int steps) {
  World world;
  world.AddService<PhysicsWorld>(PhysicsSettings());
  BuildTrack(world);
  const int perRow = 8;
  for (int i = 0; i < cars; ++i) {
    // Rows of eight, 40 m apart: car 9 stands at (-100, -100), and car 63 ends the grid at (140,
    // 140).
    const float x = -140.0f + 40.0f * static_cast<float>(i % perRow);
    const float z = -140.0f + 40.0f * static_cast<float>(i / perRow);
    // 0.8 m is more than wheel radius plus suspension travel (0.35 + 0.25), so cars start clear of
    // the ground. The phase offset keeps them from steering in unison.
    BuildCar(world, {x, GroundHeight(x, z) + 0.8f, z}, 0.37f * static_cast<float>(i));
  }
  world.RunFrames(100, kStep);  // settle and build every shape before timing
  const auto start = std::chrono::steady_clock::now();
  world.RunFrames(steps, kStep);
  const auto end = std::chrono::steady_clock::now();
  return {cars, steps, std::chrono::duration<double>(end - start).count()};
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetConsoleEnabled(true);
  // Text that is not a number reads as 0 and so becomes 10.
  const int baseSteps = argc > 1 ? std::max(10, std::atoi(argv[1])) : 20000;
  std::printf("Physics: four-wheel cars on a %.0f x %.0f m triangle-mesh track (%d triangles), step %.2f s\n",
              2 * kTrackHalfSize, 2 * kTrackHalfSize, 2 * kTrackCells * kTrackCells, kStep);
  std::printf("%6s %8s %12s %14s %18s\n", "cars", "steps", "seconds", "steps/s", "real-time factor");
  for (int cars : {1, 8, 32, 64}) {
    // Bigger fields run fewer steps: the default 20000 gives 20000, 5000, 1250 and 625. The floor
    // of 200 also overrides a small argument.
    const int steps = std::max(200, baseSteps / std::max(1, cars / 2));
    const Result r = RunCase(cars, steps);
    const double stepsPerSecond = r.steps / r.seconds;
    std::printf("%6d %8d %12.3f %14.0f %17.1fx\n", r.cars, r.steps, r.seconds, stepsPerSecond,
                stepsPerSecond * kStep);
  }
  return 0;
}
