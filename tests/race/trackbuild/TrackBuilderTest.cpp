// Descriptions with mistakes are refused with readable reasons, the reference lap follows its
// model, and scene files are compact, reproducible and read back to the same values.

#include <gtest/gtest.h>

#include <cmath>

#include "TrackFixtures.h"
#include "platform/data/SceneFiles.h"
#include "platform/scene/World.h"
#include "race/car/RoadDip.h"
#include "race/trackbuild/ReferenceLap.h"
#include "race/trackbuild/SceneFileWriter.h"
#include "race/trackbuild/TrackBuilder.h"
#include "race/trackbuild/TrackLayout.h"
#include "race/trackbuild/TrackSceneBuilder.h"

namespace vorn {
namespace {

TEST(TrackDescriptionTest, MistakesAreNamed) {
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({ "points": [] })", "track \"bad\": \"scene\" must name the scene"},
      {R"({ "scene": "X", "points": [ { "p": [0, 0] } ] })", "track \"bad\": \"points\"[0]  needs \"p\": [x, y, z] in metres"},
      {R"({ "scene": "X", "style": "desert", "points": [] })", "\"style\" must be one of mountain, countryside, city, ice, beach, not \"desert\""},
      {R"({ "scene": "X", "lapz": 3, "points": [] })", "track \"bad\": \"lapz\" is not a description key"},
      {R"({ "scene": "X", "gridSlots": 2.5, "points": [] })", "\"gridSlots\" must be a whole number"},
      {R"({ "scene": "X", "points": [], "subTracks": [ { "from": { "track": 1, "distance": 5 }, "to": { "track": 0, "distance": 9 }, "points": [ { "p": [0, 0, 0] } ] } ] })",
       "\"subTracks\"[0]  may only leave and rejoin the main track or an earlier sub-track"},
      // Descriptions that cannot make a sane track, whatever their numbers.
      {R"({ "scene": "X", "points": [ { "p": [0, 0, 0] }, { "p": [1e30, 0, 0] }, { "p": [1e30, 0, 1e30] }, { "p": [0, 0, 1e30] } ] })",
       "\"points\"[1]  lies beyond 100 km from the origin on some axis"},
      {R"({ "scene": "X", "points": [ { "p": [5, 0, 5] }, { "p": [5, 0, 5] }, { "p": [5, 0, 5] }, { "p": [5, 0, 5] } ] })",
       "\"points\"[1]  is less than 1 m from the point before it (points must not coincide)"},
      {R"({ "scene": "X", "points": [ { "p": [0, 0, 0] }, { "p": [2, 0, 0] }, { "p": [2, 0, 2] }, { "p": [0, 0, 2] } ] })",
       "\"points\" make a centre line of 8 m; a track needs at least 100 m"},
      {R"({ "scene": "X", "points": [ { "p": [-5e4, 0, -5e4] }, { "p": [5e4, 0, -5e4] }, { "p": [5e4, 0, 5e4] }, { "p": [-5e4, 0, 5e4] } ] })",
       "the description has 400 km of road; the builder's budget is 100 km"},
      {R"({ "scene": "X", "points": [ { "p": [0, 0, 0] }, { "p": [100, 0, 0] }, { "p": [100, 0, 100] }, { "p": [0, 0, 0.5] } ] })",
       "\"points\" end where they start: a closed track joins its last point to the first itself"},
      {R"({ "scene": "X", "points": [ { "p": [0, 0, 0], "width": 1e10 } ] })", "\"points\"[0] \"width\" must be between 4 and 40"},
      {R"({ "scene": "X", "points": [ { "p": [0, 0, 0], "bank": -1e300 } ] })", "\"points\"[0] \"bank\" must be between -45 and 45"},
      {R"({ "scene": "../../../x/escaped", "points": [] })",
       "\"scene\" must be a plain name (no folders, no leading dot, at most 120 characters), not \"../../../x/escaped\""},
      {R"({ "scene": ".hidden", "points": [] })", "\"scene\" must be a plain name"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseTrackDescription(*engine::DataValue::Parse(c.json), "bad", errors)) << c.json;
    bool found = false;
    for (const std::string& e : errors) found = found || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << c.json << " gave " << (errors.empty() ? "nothing" : errors.front());
  }
}

TEST(TrackDescriptionTest, ShortPitLaneIsRefused) {
  engine::DataValue oval = test::Oval(false);
  oval.Set("pitLane", *engine::DataValue::Parse(R"({ "entry": 20, "exit": 90, "boxes": 12 })"));
  std::vector<std::string> errors;
  BuildTrackLayout(test::Describe(oval), errors);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(), "track \"test\": the pit lane is too short for 12 boxes");
}

ReferencePath CircleReference(float radius, float bank) {
  std::vector<std::string> errors;
  return ReferencePathOf(BuildTrackLayout(test::Describe(test::Circle(radius, 36, bank)), errors).main);
}

TEST(ReferenceLapTest, CircleIsDrivenAtTheFrictionLimit) {
  const ReferenceCar car{1.1f, 75.0f, 6.0f, 10.0f};
  const ReferenceLapResult lap = ComputeReferenceLap(CircleReference(50.0f, 0.0f), car);
  const float speed = std::sqrt(1.1f * kGravity * 50.0f);
  EXPECT_NEAR(lap.lapTime, 2.0f * 3.14159265f * 50.0f / speed, 0.03f * lap.lapTime);
  // Banking into the turn lets the car corner faster; the same bank leaning out slows it.
  const float banked = ComputeReferenceLap(CircleReference(50.0f, 15.0f), car).lapTime;
  const float adverse = ComputeReferenceLap(CircleReference(50.0f, -15.0f), car).lapTime;
  EXPECT_LT(banked, lap.lapTime * 0.9f);
  EXPECT_GT(adverse, lap.lapTime * 1.1f);
}

TEST(ReferenceLapTest, StraightFromRestApproachesTopSpeedAndCrestSlowsIt) {
  ReferencePath straight;
  straight.closed = false;
  for (int i = 0; i <= 500; ++i) {
    straight.positions.push_back({0.0f, 0.0f, 4.0f * static_cast<float>(i)});
    straight.radius.push_back(INFINITY);
    straight.radiusHill.push_back(INFINITY);
    straight.bank.push_back(0.0f);
  }
  const ReferenceCar car{1.1f, 50.0f, 6.0f, 10.0f};
  const ReferenceLapResult lap = ComputeReferenceLap(straight, car);
  EXPECT_EQ(lap.speed.front(), 0.0f);
  EXPECT_GT(lap.topSpeed, 0.95f * 50.0f);
  EXPECT_LE(lap.topSpeed, 50.0f);
  // A sharp crest half way (radius 100 m) caps the speed there at sqrt(g R).
  straight.radiusHill[250] = 100.0f;
  const ReferenceLapResult crest = ComputeReferenceLap(straight, car);
  EXPECT_LE(crest.speed[250], std::sqrt(kGravity * 100.0f) + 1e-3f);
  EXPECT_GT(crest.lapTime, lap.lapTime);
  // A dip of 150 m radius three quarters of the way (the road bends up through it) caps the speed
  // at its bottom where the springs take the driver's dip load on top of the car's weight:
  // sqrt(kDipLoad g R), about 27 m/s.
  for (int i = 360; i <= 390; ++i) {
    const float z = 4.0f * static_cast<float>(i - 375);
    straight.positions[static_cast<size_t>(i)].y = z * z / 300.0f;
  }
  for (int i = 391; i <= 500; ++i) {  // the climb out of the dip goes on at its final slope
    const float z = 4.0f * static_cast<float>(i - 375);
    straight.positions[static_cast<size_t>(i)].y = 60.0f * 60.0f / 300.0f + (z - 60.0f) * 2.0f * 60.0f / 300.0f;
  }
  for (int i = 0; i < 360; ++i) {
    const float z = 4.0f * static_cast<float>(i - 375);
    straight.positions[static_cast<size_t>(i)].y = 60.0f * 60.0f / 300.0f + (-z - 60.0f) * 2.0f * 60.0f / 300.0f;
  }
  const ReferenceLapResult dip = ComputeReferenceLap(straight, car);
  EXPECT_NEAR(dip.speed[375], std::sqrt(kDipLoad * kGravity * 150.0f), 1.0f);
  EXPECT_GT(dip.lapTime, crest.lapTime);
}

TEST(ReferenceLapTest, ACrestInTheBrakingZoneMovesTheBrakingPointBack) {
  // 1.2 km of straight into a 25 m bend; a crest 40-80 m before the bend, where the car is still
  // fast, takes weight off the tyres, so the car brakes less there and must start earlier.
  const auto road = [](float crestRadius) {
    ReferencePath path;
    path.closed = false;
    for (int i = 0; i <= 320; ++i) {
      path.positions.push_back({0.0f, 0.0f, 4.0f * static_cast<float>(i)});
      path.radius.push_back(i >= 310 ? 25.0f : INFINITY);
      path.radiusHill.push_back(i >= 290 && i < 300 ? crestRadius : INFINITY);
      path.bank.push_back(0.0f);
    }
    return path;
  };
  const ReferenceCar car{1.1f, 75.0f, 6.0f, 10.0f};
  const ReferenceLapResult level = ComputeReferenceLap(road(INFINITY), car);
  struct Case {
    float crestRadius;
    bool slower;
  };
  // A gentle crest (4 km) barely lifts the car; a 400 m one at 40 m/s takes 40 % of its weight.
  for (const Case c : {Case{4000.0f, false}, Case{400.0f, true}}) {
    const ReferenceLapResult crest = ComputeReferenceLap(road(c.crestRadius), car);
    EXPECT_EQ(crest.speed[320], level.speed[320]) << c.crestRadius << ": the bend itself is the same";
    if (c.slower) {
      EXPECT_LT(crest.speed[285], level.speed[285] - 1.0f) << "braking starts before the crest";
      EXPECT_GT(crest.lapTime, level.lapTime + 0.05f);
      // Over the crest the car slows by at most mu (g - v^2 / R): less than on the level.
      for (size_t i = 290; i < 299; ++i) {
        const float v = crest.speed[i + 1];
        const float slowing = (crest.speed[i] * crest.speed[i] - v * v) / (2.0f * 4.0f);  // m/s^2
        const float drag = 6.0f * v * v / (75.0f * 75.0f);
        EXPECT_LE(slowing, 1.1f * (kGravity - v * v / c.crestRadius) + drag + 0.3f) << i;
      }
    } else {
      EXPECT_NEAR(crest.lapTime, level.lapTime, 0.02f);
    }
  }
}

/// Equal once every number is taken as the float a field stores.
bool SameAsFloats(const engine::DataValue& a, const engine::DataValue& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case engine::DataValue::Kind::Number: return a.AsFloat() == b.AsFloat();
    case engine::DataValue::Kind::Array:
      if (a.Size() != b.Size()) return false;
      for (size_t i = 0; i < a.Size(); ++i) {
        if (!SameAsFloats(a.AsArray()[i], b.AsArray()[i])) return false;
      }
      return true;
    case engine::DataValue::Kind::Object:
      if (a.Size() != b.Size()) return false;
      for (size_t i = 0; i < a.Size(); ++i) {
        if (a.AsObject()[i].first != b.AsObject()[i].first || !SameAsFloats(a.AsObject()[i].second, b.AsObject()[i].second)) {
          return false;
        }
      }
      return true;
    default: return a == b;
  }
}

TEST(SceneFileWriterTest, SceneReadsBackToTheSameValuesAndIsReproducible) {
  std::vector<std::string> errors;
  const TrackDescription oval = test::Describe(test::Oval(true));
  const engine::DataValue scene = BuildTrackScene(oval, nullptr, errors);
  const std::string text = SceneText(scene);
  EXPECT_EQ(text, SceneText(BuildTrackScene(oval, nullptr, errors)));
  const auto reread = engine::DataValue::Parse(text);
  ASSERT_TRUE(reread);
  EXPECT_TRUE(SameAsFloats(*reread, scene));
  // The loader fills in what the writer left out: a waypoint keeps its pose.
  engine::World world;
  engine::BuildObjects(world, *reread, "oval", world.scenes().activeScene().handle);
  const engine::GameObject* wp = world.Find("VornManager/Waypoints/WP_0010");
  ASSERT_NE(wp, nullptr);
  EXPECT_EQ(wp->tag(), "Untagged");
  EXPECT_TRUE(wp->activeSelf());
  EXPECT_NE(wp->transform().position(), engine::Vector3{});
  world.Shutdown();
}

}  // namespace
}  // namespace vorn
