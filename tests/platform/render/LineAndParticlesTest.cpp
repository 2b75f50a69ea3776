// Line strips and particles as data: the strip built for a viewer, and the
// particle life cycle (play, stop, emission on game time, death, repeatable runs).

#include <gtest/gtest.h>

#include "platform/math/MathPrinters.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/World.h"

namespace engine {
namespace {

TEST(LineRendererTest, StripFacesTheViewerWithWidthsAndColoursAlongIt) {
  World world;
  auto* line = world.CreateGameObject("Skid").AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {0, 0, 10}});
  line->startWidth = 2.0f;
  line->endWidth = 0.5f;
  line->startColor = Color::Red();
  line->endColor = Color::Blue();
  Mesh mesh;
  line->BuildMesh({0, 10, 5}, mesh);  // seen from above
  ASSERT_EQ(mesh.vertexCount(), 4);
  // Widths across x (perpendicular to the line and to the view from above).
  EXPECT_NEAR((mesh.vertices()[1] - mesh.vertices()[0]).Magnitude(), 2.0f, 1e-4f);
  EXPECT_NEAR((mesh.vertices()[3] - mesh.vertices()[2]).Magnitude(), 0.5f, 1e-4f);
  EXPECT_NEAR(mesh.vertices()[0].y, 0.0f, 1e-5f);
  EXPECT_EQ(mesh.colors()[0], Color::Red());
  EXPECT_EQ(mesh.colors()[3], Color::Blue());
  EXPECT_EQ(line->ColorAt(0.5f), Color(0.5f, 0, 0.5f, 1));

  line->SetPositionCount(3);
  EXPECT_EQ(line->GetPosition(2), (Vector3{0, 0, 10}));
  line->loop = true;
  line->BuildMesh({0, 10, 5}, mesh);
  EXPECT_EQ(mesh.vertexCount(), 8);  // three points and the way back to the first
}

TEST(ParticleSystemTest, EmitsOnGameTimeStopsAndLetsParticlesDie) {
  World world;
  GameObject& object = world.CreateGameObject("Smoke");
  auto* smoke = object.AddComponent<ParticleSystem>();
  smoke->emissionRate = 12.5f;  // a quarter particle a frame, exact in binary
  smoke->startLifetime = 1.0f;
  smoke->startSpeed = 2.0f;
  smoke->coneAngle = 0.0f;
  EXPECT_TRUE(smoke->isPlaying());  // plays on awake
  world.RunFrames(25, 0.02f);        // half a second: born in frames 4, 8, ... 24
  EXPECT_EQ(smoke->particleCount(), 6);
  // Straight along +z at 2 m/s: the oldest moved in frames 5 to 25.
  EXPECT_NEAR(smoke->particles().front().position.z, 21 * 0.02f * 2.0f, 1e-3f);
  smoke->Stop();
  EXPECT_FALSE(smoke->isPlaying());
  world.RunFrames(50, 0.02f);
  EXPECT_EQ(smoke->particleCount(), 0);
  smoke->Emit(3);
  EXPECT_EQ(smoke->particleCount(), 3);
  smoke->Clear();
  EXPECT_EQ(smoke->particleCount(), 0);

  smoke->loop = false;
  smoke->duration = 0.2f;
  smoke->Play();
  world.RunFrames(20, 0.02f);
  EXPECT_FALSE(smoke->isPlaying());
}

TEST(ParticleSystemTest, SameSeedGivesTheSameParticles) {
  auto run = [] {
    World world;
    auto* sparks = world.CreateGameObject("Sparks").AddComponent<ParticleSystem>();
    sparks->coneAngle = 40.0f;
    sparks->gravityModifier = 1.0f;
    world.RunFrames(30, 0.02f);
    std::vector<Vector3> positions;
    for (const auto& p : sparks->particles()) positions.push_back(p.position);
    return positions;
  };
  const std::vector<Vector3> first = run();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace engine
