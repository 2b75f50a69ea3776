// The road mesh where the road twists into a banked turn: it must follow the banked cross-sections
// closely enough that a car driving across the twist is not thrown off its wheels.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "race/track/TrackSurfaceMesh.h"

namespace vorn {
namespace {

using engine::Vector3;

constexpr float kPi = 3.14159265f;
constexpr float kHalfWidth = 8.0f;  // m
constexpr float kSample = 4.0f;     // m between samples

/// Height of the road mesh at (x, z), from the triangle whose plan contains the point.
std::optional<float> HeightAt(const TrackMesh& mesh, float x, float z) {
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const Vector3& a = mesh.vertices[static_cast<size_t>(mesh.triangles[t])];
    const Vector3& b = mesh.vertices[static_cast<size_t>(mesh.triangles[t + 1])];
    const Vector3& c = mesh.vertices[static_cast<size_t>(mesh.triangles[t + 2])];
    const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    if (std::fabs(d) < 1e-9f) continue;
    const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
    const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
    const float w = 1.0f - u - v;
    if (u >= -1e-5f && v >= -1e-5f && w >= -1e-5f) {
      return u * a.y + v * b.y + w * c.y;
    }
  }
  return std::nullopt;
}

/// A straight open road along +z whose bank (degrees, lowering the right edge) follows `bankAt(z)`.
TrackSurfaceMeshes StraightRoad(int samples, float (*bankAt)(float)) {
  std::vector<Vector3> centre, right;
  for (int i = 0; i < samples; ++i) {
    const float z = kSample * static_cast<float>(i);
    const float bank = bankAt(z) * kPi / 180.0f;
    centre.push_back({0.0f, 0.0f, z});
    right.push_back({std::cos(bank), -std::sin(bank), 0.0f});
  }
  TrackSurfaceShape shape;
  shape.closed = false;
  const std::vector<float> width(centre.size(), kHalfWidth);
  return BuildTrackSurfaceMeshes(centre, right, width, width, shape);
}

float TwistOver20Metres(float z) { return std::clamp((z - 20.0f) / 20.0f, 0.0f, 1.0f) * 14.0f; }
float Flat(float) { return 0.0f; }

TEST(TrackSurfaceMeshTest, ATwistIntoABankKeepsTheRoadOnItsCrossSections) {
  const TrackSurfaceMeshes meshes = StraightRoad(16, &TwistOver20Metres);
  // Each cross-section turns about the centre line: the road there stays at height 0, and a
  // point off the centre sits at -x·tan(bank) of its cross-section, interpolated along the road.
  float worst = 0.0f;
  for (float z = 0.5f; z < 58.0f; z += 0.25f) {
    for (float x : {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f}) {
      const std::optional<float> y = HeightAt(meshes.road, x, z);
      ASSERT_TRUE(y.has_value()) << "no road under x " << x << " z " << z;
      const float i = std::floor(z / kSample);
      const float t = z / kSample - i;
      const float before = -x * std::tan(TwistOver20Metres(i * kSample) * kPi / 180.0f);
      const float after = -x * std::tan(TwistOver20Metres((i + 1.0f) * kSample) * kPi / 180.0f);
      worst = std::max(worst, std::fabs(*y - (before + (after - before) * t)));
    }
  }
  EXPECT_LT(worst, 0.06f) << "a fold across the twist lifts the road by " << worst << " m";
}

TEST(TrackSurfaceMeshTest, AnUntwistedRoadIsOneQuadAcross) {
  const TrackSurfaceMeshes meshes = StraightRoad(6, &Flat);
  EXPECT_EQ(meshes.road.triangles.size(), 5u * 2u * 3u);
  const TrackSurfaceMeshes twisted = StraightRoad(16, &TwistOver20Metres);
  // 15 segments, 5 of them twisting (laid in 8 lanes of 2 m).
  EXPECT_EQ(twisted.road.triangles.size(), (10u + 5u * 8u) * 2u * 3u);
}

}  // namespace
}  // namespace vorn
