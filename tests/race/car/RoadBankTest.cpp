// The bank a driver counts on: the road's roll turned into the bank into the turn (a right-hand
// turn is helped by a road lowered on the right, a left-hand one by the opposite roll), and the
// least of it within a few metres, so a bank that rises within 20 m at a turn's entry counts only
// once the car is on it; the share of it a driver plans with (all of a bank against the turn);
// and the corner's limit from radius, bank and crest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "race/car/RoadBank.h"
#include "race/car/VornCarControllerAI.h"
#include "support/RaceTypes.h"

namespace vorn {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kSpacing = 4.0f;     // m between waypoints
constexpr float kRingRadius = 60.0f;  // m

class RoadBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterRaceTypes();
    world_.scenes().CreateScene("Ring");
  }
  void TearDown() override { world_.Shutdown(); }

  /// A closed ring of waypoints kSpacing apart, driven clockwise seen from above (a right-hand
  /// turn all the way) or anticlockwise (left-hand).
  std::vector<engine::Handle<engine::Transform>> Ring(bool rightHand) {
    std::vector<engine::Handle<engine::Transform>> waypoints;
    const int n = static_cast<int>(2.0f * 3.14159265f * kRingRadius / kSpacing);
    for (int i = 0; i < n; ++i) {
      const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
      // Clockwise from above with x right and z forward: from +z round towards +x.
      const float x = kRingRadius * (1.0f - std::cos(a)) * (rightHand ? 1.0f : -1.0f);
      const float z = kRingRadius * std::sin(a);
      engine::GameObject& object = world_.CreateGameObject("Waypoint");
      object.transform().SetPositionAndRotation({x, 0.0f, z}, engine::Quaternion::Identity());
      waypoints.emplace_back(&object.transform());
    }
    return waypoints;
  }

  engine::World world_;
};

TEST_F(RoadBankTest, TheUsableBankIsTheLeastBankIntoTheTurnAroundTheWaypoint) {
  // The road's roll along the ring: flat for the first 100 m, rising to `peak` over 20 m, held.
  // (The ring closes after about 377 m, where the roll drops back to 0 within 4 m.)
  struct Case {
    const char* what;
    bool rightHand;
    float peak;  // degrees of roll, positive lowering the right edge
    // Expected usable bank at 80 m (flat road before the ramp), 108 m (in the ramp), 120 m (its
    // top) and 200 m (well on it); the waypoints are 4 m apart, so the span takes two each side.
    float before, ramp, top, held;
  };
  const Case cases[] = {
      {"right-hand turn, road lowered on the right", true, 14.0f, 0.0f, 0.0f, 8.4f, 14.0f},
      {"left-hand turn, road lowered on the left", false, -14.0f, 0.0f, 0.0f, 8.4f, 14.0f},
      {"right-hand turn against its bank", true, -6.0f, 0.0f, -4.8f, -6.0f, -6.0f},
  };
  for (const Case& c : cases) {
    const auto waypoints = Ring(c.rightHand);
    std::vector<float> roll;
    for (size_t i = 0; i < waypoints.size(); ++i) {
      const float s = kSpacing * static_cast<float>(i);
      roll.push_back(c.peak * std::clamp((s - 100.0f) / 20.0f, 0.0f, 1.0f));
    }
    std::vector<float> usable;
    std::vector<float> scratch;
    FillUsableBank(waypoints, roll, true, usable, scratch);
    ASSERT_EQ(usable.size(), waypoints.size()) << c.what;
    const auto at = [&](float s) { return usable[static_cast<size_t>(s / kSpacing)]; };
    EXPECT_NEAR(at(80.0f), c.before, 0.5f) << c.what << ", flat road before the ramp";
    EXPECT_NEAR(at(108.0f), c.ramp, 0.5f) << c.what << ", in the ramp";
    EXPECT_NEAR(at(120.0f), c.top, 0.5f) << c.what << ", at its top";
    EXPECT_NEAR(at(200.0f), c.held, 0.5f) << c.what << ", on the bank";
  }
}

TEST_F(RoadBankTest, AStraightOrFlatRoadHasNoUsableBank) {
  std::vector<engine::Handle<engine::Transform>> straight;
  for (int i = 0; i < 40; ++i) {
    engine::GameObject& object = world_.CreateGameObject("Waypoint");
    object.transform().SetPositionAndRotation({0.0f, 0.0f, kSpacing * static_cast<float>(i)},
                                              engine::Quaternion::Identity());
    straight.emplace_back(&object.transform());
  }
  std::vector<float> usable;
  std::vector<float> scratch;
  FillUsableBank(straight, std::vector<float>(straight.size(), 8.0f), false, usable, scratch);
  for (float bank : usable) EXPECT_EQ(bank, 0.0f) << "a straight turns neither way";
  EXPECT_EQ(TurnDirection(straight, 20, false), 0);
  const auto ring = Ring(true);
  FillUsableBank(ring, {}, true, usable, scratch);
  EXPECT_EQ(usable.size(), ring.size());
  for (float bank : usable) EXPECT_EQ(bank, 0.0f) << "no bank list: a flat road";
  EXPECT_EQ(TurnDirection(ring, 10, true), 1);
  EXPECT_EQ(TurnDirection(Ring(false), 10, true), -1);
}

TEST(PlannedBankTest, APartOfABankIntoTheTurnCountsButAllOfABankAgainstIt) {
  struct Case {
    const char* what;
    float bank;      // degrees into the turn
    float expected;  // degrees planned with
  };
  const Case cases[] = {
      {"banked 10 degrees into the turn", 10.0f, kUsableBankShare * 10.0f},
      {"flat", 0.0f, 0.0f},
      {"banked 5 degrees against the turn", -5.0f, -5.0f},
      {"banked 14 degrees against the turn", -14.0f, -14.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(PlannedBank(c.bank), c.expected) << c.what;
  }
}

TEST_F(RoadBankTest, CornerSpeedCountsTheBankIntoTheTurnAndTheGripACrestTakes) {
  engine::GameObject& object = world_.CreateGameObject("Car");
  VornCarControllerAI& ai = *object.AddComponent<VornCarControllerAI>();
  ai.mu = 1.0f;
  ai.gravity = 9.81f;
  const float g = 9.81f;
  const float tan10 = std::tan(10.0f * 3.14159265f / 180.0f);
  struct Case {
    const char* what;
    float radius, bank, crest;  // m, degrees into the turn, m
    float expected;             // m/s
  };
  const Case cases[] = {
      {"flat 90 m corner", 90.0f, 0.0f, kInf, std::sqrt(g * 90.0f)},
      {"banked 10 degrees into it", 90.0f, 10.0f, kInf, std::sqrt(g * 90.0f * (tan10 + 1.0f) / (1.0f - tan10))},
      {"banked 10 degrees against it", 90.0f, -10.0f, kInf, std::sqrt(g * 90.0f * (1.0f - tan10) / (1.0f + tan10))},
      // Over a 300 m crest the load falls by half of v^2 / 300 (the springs carry the body over
      // part of it): v^2 (1/90 + 0.5/300) = g.
      {"the same corner over a crest", 90.0f, 0.0f, 300.0f, std::sqrt(g / (1.0f / 90.0f + 0.5f / 300.0f))},
      {"a straight over a crest (the crest's own limit is the table's)", kInf, 0.0f, 300.0f,
       std::numeric_limits<float>::max()},
  };
  for (const Case& c : cases) {
    const float limit = ai.CornerSpeed(c.radius, c.bank, c.crest);
    if (c.expected == std::numeric_limits<float>::max()) {
      EXPECT_EQ(limit, c.expected) << c.what;
    } else {
      EXPECT_NEAR(limit, c.expected, 1e-2f) << c.what;
    }
  }
}

}  // namespace
}  // namespace vorn
