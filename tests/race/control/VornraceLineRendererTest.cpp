// Racing-line pieces recoloured by the followed car's speed against the recommended speed:
// only while the race runs and the game is not paused, only within the 99 waypoints ahead, once
// an interval, and the piece just behind the car reset to the "faster" end.

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderService.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/control/VornRacingLineColours.h"
#include "race/control/VornraceLineRenderer.h"
#include "support/TestWindow.h"

namespace vorn {
namespace {

using engine::Color;

const Color kFaster{0.0f, 0.0f, 1.0f, 1.0f};  // gradient at 0
const Color kSlower{1.0f, 0.0f, 0.0f, 1.0f};  // gradient at 1
const Color kUntouched{1.0f, 0.0f, 1.0f, 1.0f};

void ExpectColour(Color actual, Color expected, const std::string& what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
}

class RacingLinePiece : public ::testing::Test {
 protected:
  /// A piece on waypoint `number` whose renderer already carries a magenta override.
  VornraceLineRenderer& Piece(int number) {
    engine::GameObject& object = world_.CreateGameObject("RacingLine_" + std::to_string(number));
    auto* piece = object.AddComponent<VornraceLineRenderer>();
    piece->myNumber = number;
    piece->gradient.keys = {{0.0f, kFaster}, {1.0f, kSlower}};
    engine::MaterialPropertyBlock block;
    block.SetColor("_Color", kUntouched);
    object.GetComponent<engine::MeshRenderer>()->SetPropertyBlock(block);
    piece->OnStart();  // takes the renderer's overrides into its one block, startTime = now (0)
    return *piece;
  }
  /// The followed car: progress waypoint, speed (km/h), 30 km/h recommended everywhere.
  RaceLineFollowedCar Car(int progress, float speed) {
    RaceLineFollowedCar car;
    car.progressWaypoint = progress;
    car.speed = speed;
    car.recommendedSpeeds = &recommended_;
    car.recommendedScale = 1.0f;
    return car;
  }
  Color Drawn(const VornraceLineRenderer& piece) const {
    return piece.gameObject().GetComponent<engine::MeshRenderer>()->propertyBlock().GetColor("_Color");
  }

  engine::World world_;
  std::vector<float> recommended_ = std::vector<float>(400, 30.0f);
};

TEST_F(RacingLinePiece, GradientFollowsTheSpeedAgainstTheRecommendedSpeed) {
  struct Case {
    float speed;
    float at;  // where the gradient is read
  };
  // Recommended 30: 29 km/h is half a step below (t = 0.5), 31 above (1), 20 far below (0).
  for (const Case& c : {Case{29.0f, 0.5f}, Case{31.0f, 1.0f}, Case{20.0f, 0.0f}, Case{30.0f, 1.0f}, Case{28.0f, 0.0f}}) {
    VornraceLineRenderer& piece = Piece(10);
    const RaceLineFollowedCar car = Car(5, c.speed);
    piece.Recolour(&car, 0.25f, 1.0f, true);
    const Color expected = Color::Lerp(kFaster, kSlower, c.at);
    ExpectColour(Drawn(piece), expected, "speed " + std::to_string(c.speed));
    EXPECT_FLOAT_EQ(piece.myMaxSpeed, 30.0f);
  }
}

TEST_F(RacingLinePiece, NothingChangesBeforeTheCountdownEnds) {
  VornraceLineRenderer& ahead = Piece(10);
  VornraceLineRenderer& behind = Piece(4);
  const RaceLineFollowedCar car = Car(5, 50.0f);
  for (float now : {0.25f, 0.5f, 0.75f}) {
    ahead.Recolour(&car, now, 1.0f, false);
    behind.Recolour(&car, now, 1.0f, false);
  }
  ExpectColour(Drawn(ahead), kUntouched, "ahead");
  ExpectColour(Drawn(behind), kUntouched, "behind");
  EXPECT_FLOAT_EQ(ahead.startTime, 0.75f) << "intervals still restart";
}

TEST_F(RacingLinePiece, WhilePausedIntervalsRestartAndOnlyThePieceBehindIsReset) {
  VornraceLineRenderer& ahead = Piece(10);
  VornraceLineRenderer& behind = Piece(4);
  const RaceLineFollowedCar car = Car(5, 50.0f);
  ahead.Recolour(&car, 0.25f, 0.0f, true);
  behind.Recolour(&car, 0.25f, 0.0f, true);
  ExpectColour(Drawn(ahead), kUntouched, "ahead, paused");
  EXPECT_FLOAT_EQ(ahead.startTime, 0.25f);
  ExpectColour(Drawn(behind), kFaster, "the piece behind the car");
}

TEST_F(RacingLinePiece, OnlyThe99PiecesAheadAreRecoloured) {
  struct Case {
    int number;
    bool recoloured;
  };
  const int s = 50;
  for (const Case& c : {Case{s, false}, Case{s + 1, true}, Case{s + 99, true}, Case{s + 100, false},
                        Case{s + 150, false}, Case{s - 5, false}}) {
    VornraceLineRenderer& piece = Piece(c.number);
    const RaceLineFollowedCar car = Car(s, 40.0f);
    piece.Recolour(&car, 0.25f, 1.0f, true);
    ExpectColour(Drawn(piece), c.recoloured ? kSlower : kUntouched, "piece " + std::to_string(c.number));
  }
}

TEST_F(RacingLinePiece, RecolouredAtMostOnceAnInterval) {
  VornraceLineRenderer& piece = Piece(10);
  RaceLineFollowedCar car = Car(5, 40.0f);
  piece.Recolour(&car, 0.21f, 1.0f, true);
  ExpectColour(Drawn(piece), kSlower, "first interval");
  car.speed = 10.0f;
  piece.Recolour(&car, 0.3f, 1.0f, true);  // 0.09 s later: inside the interval
  ExpectColour(Drawn(piece), kSlower, "same interval");
  piece.Recolour(&car, 0.45f, 1.0f, true);
  ExpectColour(Drawn(piece), kFaster, "next interval");
}

// The world's colours component hands the car to the pieces near it only: the one behind is reset,
// the 99 ahead are recoloured, the rest (and pieces switched off or destroyed) keep their colour.
TEST_F(RacingLinePiece, TheWorldRecoloursOnlyThePiecesNearTheCar) {
  std::vector<VornraceLineRenderer*> pieces;
  for (int number = 0; number < 250; ++number) pieces.push_back(&Piece(number));
  VornraceLineRenderer& twin = Piece(80);  // a second piece on one waypoint (a sub-track)
  VornraceLineRenderer& off = Piece(120);  // a second piece there, switched off
  off.gameObject().SetActive(false);
  world_.DestroyImmediate(Piece(121).gameObject());
  auto colours = world_.FindObjectsOfType<VornRacingLineColours>();
  ASSERT_EQ(colours.size(), 1u) << "one colours component for the world";
  EXPECT_EQ(colours[0]->pieceCount(), 252) << "the destroyed piece taken out";

  const int s = 50;
  const RaceLineFollowedCar car = Car(s, 40.0f);
  colours[0]->RecolourNear(&car, 0.25f, 1.0f, true);
  struct Case {
    int number;
    Color expected;
  };
  for (const Case& c : {Case{0, kUntouched}, Case{s - 2, kUntouched}, Case{s - 1, kFaster}, Case{s, kUntouched},
                        Case{s + 1, kSlower}, Case{s + 99, kSlower}, Case{s + 100, kUntouched},
                        Case{249, kUntouched}}) {
    ExpectColour(Drawn(*pieces[static_cast<size_t>(c.number)]), c.expected, "piece " + std::to_string(c.number));
  }
  ExpectColour(Drawn(twin), kSlower, "the twin piece");
  ExpectColour(Drawn(*pieces[120]), kSlower, "the active piece on waypoint 120");
  ExpectColour(Drawn(off), kUntouched, "the switched-off piece on waypoint 120");
  EXPECT_FLOAT_EQ(pieces[s + 150]->startTime, 0.0f) << "a piece far ahead is not even read";

  const RaceLineFollowedCar past = Car(400, 40.0f);  // past the last piece: nothing to do
  colours[0]->RecolourNear(&past, 0.5f, 1.0f, true);
  colours[0]->RecolourNear(nullptr, 0.75f, 1.0f, true);
  ExpectColour(Drawn(*pieces[s + 1]), kSlower, "unchanged");
}

TEST_F(RacingLinePiece, WithoutAFollowedCarNothingHappens) {
  VornraceLineRenderer& piece = Piece(10);
  piece.Recolour(nullptr, 0.5f, 1.0f, true);
  ExpectColour(Drawn(piece), kUntouched, "no car");
  EXPECT_FLOAT_EQ(piece.startTime, 0.0f);
}

}  // namespace
}  // namespace vorn

// Drawn: the piece under a camera shows the "faster" colour below the recommended speed and
// turns to the "slower" colour once the car passes it.
namespace vorn {
namespace {

TEST(RacingLinePixelsTest, TheStripTurnsFromFasterToSlowerAsTheCarPassesTheRecommendedSpeed) {
  auto window = test::OpenHiddenWindow(64, 64);
  if (!window) GTEST_SKIP() << "No OpenGL 3.3 context could be made here.";
  engine::World world;
  auto& service = world.AddService<engine::RenderService>(*window);
  engine::GameObject& object = world.CreateGameObject("RacingLine_0010");
  auto* piece = object.AddComponent<VornraceLineRenderer>();
  piece->myNumber = 10;
  piece->stripWidth = 3.0f;
  piece->gradient.keys = {{0.0f, {0.0f, 1.0f, 0.0f, 1.0f}}, {1.0f, {1.0f, 0.0f, 0.0f, 1.0f}}};
  engine::GameObject& eye = world.CreateGameObject("Eye");
  auto* camera = eye.AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
  eye.transform().SetPosition({0.0f, 5.0f, 2.0f});
  eye.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // straight down on the strip's middle
  piece->OnStart();
  std::vector<float> recommended(50, 30.0f);
  RaceLineFollowedCar car;
  car.progressWaypoint = 5;
  car.recommendedSpeeds = &recommended;
  car.recommendedScale = 1.0f;
  struct Case {
    float speed;
    bool red;
  };
  float now = 0.0f;
  for (const Case& c : {Case{20.0f, false}, Case{28.0f, false}, Case{31.0f, true}, Case{45.0f, true}}) {
    car.speed = c.speed;
    now += 0.25f;
    piece->Recolour(&car, now, 1.0f, true);
    service.RenderCamera(*camera);
    engine::PixelImage picture;
    ASSERT_TRUE(service.ReadScreen(picture));
    const engine::Color32 middle = picture.At(32, 32);
    if (c.red) {
      EXPECT_GT(middle.r, 200) << c.speed << " " << test::Describe(middle);
      EXPECT_LT(middle.g, 60) << c.speed << " " << test::Describe(middle);
    } else {
      EXPECT_GT(middle.g, middle.r) << c.speed << " " << test::Describe(middle);
    }
  }
}

}  // namespace
}  // namespace vorn
