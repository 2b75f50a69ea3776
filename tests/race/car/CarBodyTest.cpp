// The shipped cars' bodies as the car-body generator builds them: every piece a closed surface
// facing out, the wheels standing where the wheel colliders hold them, the paint on the paint
// shop's material, and the coarse meshes drawn far from the camera; skid marks only while a
// wheel slides, sparks only on a hard hit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Shader.h"
#include "race/car/CarTestScene.h"
#include "race/car/ShippedCarTemplates.h"
#include "platform/render/ParticleSystem.h"
#include "visual/VornCarBody.h"
#include "visual/VornCarSparks.h"
#include "visual/VornSkidMarks.h"

namespace vorn {
namespace {

using engine::Vector3;
using testing::CarScene;

/// Corners closer than 0.1 mm are one point: the generator gives every face its own corners.
std::tuple<long, long, long> Weld(Vector3 p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

/// A closed surface facing out: every edge is walked once each way by the faces beside it
/// (closed, consistently wound), and the enclosed volume is positive with the engine's front
/// faces (Cross(b - a, c - a) points out).
void ExpectClosedAndFacingOut(const engine::Mesh& mesh, const std::string& what) {
  ASSERT_GT(mesh.triangleCount(), 0) << what;
  std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  double volume = 0.0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    volume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
    const Vector3 corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
      const auto from = Weld(corners[k]);
      const auto to = Weld(corners[(k + 1) % 3]);
      if (from != to) ++edges[{from, to}];
    }
  }
  int open = 0;
  for (const auto& [edge, count] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    const int opposite = back == edges.end() ? 0 : back->second;
    if (opposite != count) ++open;
  }
  EXPECT_EQ(open, 0) << what << ": edges not matched by a face turning the other way";
  EXPECT_GT(volume, 0.0) << what << ": faces point inwards";
}

class ShippedCarBody : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedCarBody, EveryPieceIsClosedAndFacesOutAtBothDetails) {
  CarScene car(GetParam());
  ASSERT_TRUE(car.valid());
  auto* body = car.car->GetComponent<VornCarBody>();
  ASSERT_NE(body, nullptr);
  for (CarBodyDetail detail : {CarBodyDetail::Near, CarBodyDetail::Far}) {
    const CarBodyMeshes& m = body->meshes(detail);
    const std::string level = detail == CarBodyDetail::Near ? " near" : " far";
    for (const auto& [name, mesh] : {std::pair{"paint", m.paint}, {"glass", m.glass}, {"trim", m.trim},
                                     {"head lights", m.headLights}, {"tail light L", m.tailLightLeft},
                                     {"tail light R", m.tailLightRight}, {"reverse light", m.reverseLight},
                                     {"left wheel", m.wheelLeft}, {"right wheel", m.wheelRight}}) {
      ASSERT_TRUE(mesh) << name << level;
      ExpectClosedAndFacingOut(*mesh, GetParam() + " " + name + level);
    }
    EXPECT_LT(m.paint->triangleCount() + m.glass->triangleCount() + m.trim->triangleCount(), 6000) << level;
  }
  EXPECT_LT(body->meshes(CarBodyDetail::Far).paint->triangleCount(),
            body->meshes(CarBodyDetail::Near).paint->triangleCount() / 2);
}

TEST_P(ShippedCarBody, WheelsTurnAtTheWheelCollidersAndTheBodyWearsThePaint) {
  CarScene car(GetParam());
  ASSERT_TRUE(car.valid());
  auto* body = car.car->GetComponent<VornCarBody>();
  ASSERT_NE(body, nullptr);
  const auto wheels = car.car->GetComponentsInChildren<engine::WheelCollider>();
  ASSERT_EQ(wheels.size(), 4u);
  for (engine::WheelCollider* wheel : wheels) {
    // The rim faces out: the left wheels carry the left-hand mesh.
    const bool left = car.car->transform().InverseTransformPoint(wheel->transform().position()).x < 0.0f;
    const CarBodyMeshes& near = body->meshes(CarBodyDetail::Near);
    const engine::Mesh& wheelMesh = left ? *near.wheelLeft : *near.wheelRight;
    engine::Transform* model = wheel->transform().Find("Model");
    ASSERT_NE(model, nullptr);
    auto* filter = model->gameObject().GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->mesh.get(), &wheelMesh) << wheel->gameObject().name();
    EXPECT_EQ(model->lossyScale(), Vector3::One());
    // The tyre is as big as the collider's wheel, centred on the model the wheel turns and steers.
    const engine::Bounds& box = wheelMesh.bounds();
    EXPECT_NEAR(box.center.y, 0.0f, 1e-3f);
    EXPECT_NEAR(box.center.z, 0.0f, 1e-3f);
    EXPECT_NEAR(box.extents.z, wheel->radius, 1e-3f);
    // Settled on the ground, the model stands where the arch was cut for it.
    const Vector3 inCar = car.car->transform().InverseTransformPoint(model->position());
    float nearest = 1e9f;
    for (const Vector3& arch : body->shape.wheelCentres) nearest = std::min(nearest, Vector3::Distance(arch, inCar));
    EXPECT_LT(nearest, 0.06f) << wheel->gameObject().name() << " stands off its arch";
  }
  engine::Transform* shell = car.car->transform().Find("Body/Shell");
  ASSERT_NE(shell, nullptr);
  auto* renderer = shell->gameObject().GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(renderer && renderer->sharedMaterial);
  EXPECT_EQ(renderer->sharedMaterial->shader().name(), "Vorn/Car Paint");
  EXPECT_EQ(shell->gameObject().GetComponent<engine::MeshFilter>()->mesh, body->meshes(CarBodyDetail::Near).paint);
}

// The paint shop's decal lands on the door panels: between the wheel arches and from the sill to
// the belt line the paint's texture coordinates cover the whole picture once, on both sides, at
// both details (a mesh without them shows one texel of the decal over the whole car).
TEST_P(ShippedCarBody, TheDoorPanelsCarryTheWholeDecalOnBothSides) {
  CarScene car(GetParam());
  ASSERT_TRUE(car.valid());
  auto* body = car.car->GetComponent<VornCarBody>();
  ASSERT_NE(body, nullptr);
  const CarBodyShape& shape = body->shape;
  float front = -1e9f, rear = 1e9f;
  for (const Vector3& c : shape.wheelCentres) {
    front = std::max(front, c.z);
    rear = std::min(rear, c.z);
  }
  const float doorFront = front - shape.wheelRadius * 1.2f;
  const float doorRear = rear + shape.wheelRadius * 1.2f;
  for (CarBodyDetail detail : {CarBodyDetail::Near, CarBodyDetail::Far}) {
    const engine::Mesh& paint = *body->meshes(detail).paint;
    ASSERT_TRUE(paint.HasUv());
    for (const float side : {-1.0f, 1.0f}) {
      SCOPED_TRACE(GetParam() + (side < 0 ? " left" : " right") + (detail == CarBodyDetail::Near ? " near" : " far"));
      float uLow = 1e9f, uHigh = -1e9f, vLow = 1e9f, vHigh = -1e9f;
      int onDoor = 0;
      for (size_t i = 0; i < paint.vertices().size(); ++i) {
        const Vector3 p = paint.vertices()[i];
        if (p.x * side < shape.width * 0.3f || p.z < doorRear || p.z > doorFront || p.y < shape.rideHeight - 1e-3f ||
            p.y > shape.beltHeight + 1e-3f) {
          continue;
        }
        ++onDoor;
        const engine::Vector2 uv = paint.uv()[i];
        EXPECT_GE(uv.x, -1e-3f);
        EXPECT_LE(uv.x, 1.0f + 1e-3f);
        EXPECT_GE(uv.y, -1e-3f);
        EXPECT_LE(uv.y, 1.0f + 1e-3f);
        uLow = std::min(uLow, uv.x);
        uHigh = std::max(uHigh, uv.x);
        vLow = std::min(vLow, uv.y);
        vHigh = std::max(vHigh, uv.y);
      }
      ASSERT_GT(onDoor, 0);
      EXPECT_GT(uHigh - uLow, 0.5f) << "the decal is squeezed along the door";
      EXPECT_GT(vHigh - vLow, 0.6f) << "the decal is squeezed up the door";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedCars, ShippedCarBody, testing::ShippedCarTemplates(), testing::TemplateTestName);

TEST(CarBodyDetailTest, FarFromTheMainCameraTheCoarseMeshesAreDrawnAndBackNearIt) {
  CarScene car("Cars/Ferrari");
  ASSERT_TRUE(car.valid());
  auto* body = car.car->GetComponent<VornCarBody>();
  ASSERT_NE(body, nullptr);
  engine::GameObject& eye = car.scene.world.CreateGameObject("Eye");
  eye.SetTag("MainCamera");
  eye.AddComponent<engine::Camera>();
  auto* shell = car.car->transform().Find("Body/Shell")->gameObject().GetComponent<engine::MeshFilter>();
  const Vector3 carAt = car.car->transform().position();
  struct Case {
    float distance;
    CarBodyDetail expected;
  };
  // Going out past the far distance (35 m) and its 4 m margin, and back in.
  for (const Case& c : {Case{10.0f, CarBodyDetail::Near}, Case{37.0f, CarBodyDetail::Near}, Case{50.0f, CarBodyDetail::Far},
                        Case{33.0f, CarBodyDetail::Far}, Case{20.0f, CarBodyDetail::Near}}) {
    eye.transform().SetPosition(carAt + Vector3{0.0f, 0.0f, c.distance});
    car.scene.world.Tick(0.02f);
    EXPECT_EQ(body->detail(), c.expected) << c.distance;
    EXPECT_EQ(shell->mesh, body->meshes(c.expected).paint) << c.distance;
  }
}

// The quality level scales the far distance and the wheel-shadow distance; wheels cast shadows
// only near the camera, never at far detail.
TEST(CarBodyDetailTest, QualityLevelMovesTheFarDistanceAndFarWheelsCastNoShadow) {
  CarScene car("Cars/Ferrari");
  ASSERT_TRUE(car.valid());
  auto* body = car.car->GetComponent<VornCarBody>();
  ASSERT_NE(body, nullptr);
  engine::GameObject& eye = car.scene.world.CreateGameObject("Eye");
  eye.SetTag("MainCamera");
  eye.AddComponent<engine::Camera>();
  std::vector<engine::MeshRenderer*> wheels;
  for (engine::WheelCollider* wheel : car.car->GetComponentsInChildren<engine::WheelCollider>(true)) {
    if (engine::Transform* model = wheel->transform().Find("Model")) {
      wheels.push_back(model->gameObject().GetComponent<engine::MeshRenderer>());
    }
  }
  ASSERT_FALSE(wheels.empty());
  const Vector3 carAt = car.car->transform().position();
  struct Case {
    int level;  // lod bias 0.5 at Very Low, 1 at High, 2 at Ultra: far from 17.5, 35 and 70 m
    float distance;
    CarBodyDetail expected;
    bool wheelShadows;  // within 15 m at High, 7.5 m at Very Low, 30 m at Ultra
  };
  for (const Case& c : {Case{3, 30.0f, CarBodyDetail::Near, false}, Case{0, 30.0f, CarBodyDetail::Far, false},
                        Case{5, 60.0f, CarBodyDetail::Near, false}, Case{3, 60.0f, CarBodyDetail::Far, false},
                        Case{0, 10.0f, CarBodyDetail::Near, false}, Case{3, 10.0f, CarBodyDetail::Near, true},
                        Case{5, 25.0f, CarBodyDetail::Near, true}, Case{0, 5.0f, CarBodyDetail::Near, true}}) {
    engine::QualitySettings::SetQualityLevel(c.level);
    eye.transform().SetPosition(carAt + Vector3{0.0f, 0.0f, c.distance});
    car.scene.world.Tick(0.02f);
    EXPECT_EQ(body->detail(), c.expected) << "level " << c.level << " at " << c.distance << " m";
    EXPECT_EQ(body->wheelShadows(), c.wheelShadows) << "level " << c.level << " at " << c.distance << " m";
    for (const engine::MeshRenderer* wheel : wheels) {
      ASSERT_NE(wheel, nullptr);
      EXPECT_EQ(wheel->castShadows, c.wheelShadows) << "level " << c.level << " at " << c.distance;
    }
  }
  engine::QualitySettings::SetQualityLevel(3);
}


TEST(CarEffectsTest, SkidMarksOnlyWhileAWheelSlides) {
  CarScene car("Cars/Camaro");
  ASSERT_TRUE(car.valid());
  auto* marks = car.car->GetComponent<VornSkidMarks>();
  ASSERT_NE(marks, nullptr);
  car.input->carPilot = false;
  car.drivetrain->changeGearToTarget(VornDrivetrain::kFirst, 0.0f);
  // Pulling away gently and cruising straight: the tyres grip.
  car.input->setThrottleInput(0.35f);
  car.Simulate(6.0f);
  ASSERT_GT(car.ForwardKmh(), 30.0f);
  EXPECT_EQ(marks->segmentCount(), 0);
  // Handbrake and full lock: the rear wheels lock and the car slides.
  car.input->setThrottleInput(0.0f);
  car.input->setHandBrakeInput(1.0f);
  car.input->inputSteer = 1.0f;
  car.Simulate(1.5f);
  EXPECT_GT(marks->segmentCount(), 3);
  const engine::GameObject* laid = nullptr;
  for (engine::GameObject* object : car.scene.world.RootObjects()) {
    if (object->name().rfind("SkidMarks", 0) == 0) laid = object;
  }
  ASSERT_NE(laid, nullptr) << "the marks are a scene root: they stay where they were laid";
  const auto& mesh = *laid->GetComponent<engine::MeshFilter>()->mesh;
  for (const Vector3& corner : mesh.vertices()) EXPECT_NEAR(corner.y, 0.015f, 0.03f) << "on the ground";
}

TEST(CarEffectsTest, SparksOnAHardHitAndNotOnATouch) {
  struct Case {
    float kmh;
    bool sparks;
  };
  for (const Case& c : {Case{5.0f, false}, Case{60.0f, true}}) {
    CarScene car("Cars/Ferrari");
    ASSERT_TRUE(car.valid());
    auto* sparks = car.car->GetComponent<VornCarSparks>();
    ASSERT_TRUE(sparks && sparks->emitter());
    const Vector3 at = car.car->transform().position();
    car.scene.StaticBox("Wall", at + Vector3{0.0f, 1.0f, 8.0f}, {10.0f, 2.0f, 1.0f});
    car.body->SetVelocity(Vector3{0.0f, 0.0f, c.kmh / 3.6f});
    int most = 0;
    for (int step = 0; step < 60; ++step) {
      car.Steps(1);
      most = std::max(most, sparks->emitter()->particleCount());
    }
    EXPECT_EQ(most > 0, c.sparks) << c.kmh << " km/h";
  }
}

}  // namespace
}  // namespace vorn
