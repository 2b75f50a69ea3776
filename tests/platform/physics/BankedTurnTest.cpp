// A car built like the game's cars (1700 kg, centre of mass 0.3 m up, the cars'
// tyre curves) follows a circle on a banked ring while its speed slowly rises.
// The speed at which it can no longer hold the circle is held against the
// point-mass limit v² = g·r·(sinθ + μcosθ)/(cosθ − μsinθ): a bank that lowers
// the inside edge must let the car go round faster, by about as much as the
// formula says.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsScene.h"
#include "platform/physics/WheelCollider.h"

namespace engine {
namespace {

using testing::PhysicsScene;

constexpr float kPi = 3.14159265f;
constexpr float kGravity = 9.81f;
constexpr float kPeakGrip = 1.05f;       // the cars' sideways extremum value
constexpr float kWheelbase = 2.81f;      // m
constexpr float kLookAhead = 14.0f;      // m along the circle the driver aims at
constexpr float kSpeedRamp = 0.25f;      // m/s per second
constexpr float kWideLimit = 2.5f;       // m outside the circle that counts as having lost it

float PointMassLimit(float radius, float bankDegrees, float mu) {
  const float t = std::tan(bankDegrees * kPi / 180.0f);
  return std::sqrt(kGravity * radius * (t + mu) / (1.0f - mu * t));
}

/// Follows a circle around the origin (centre on its right) with pure pursuit and holds a rising speed.
class CircleDriver : public Component {
 public:
  Rigidbody* body = nullptr;
  WheelCollider* wheels[4] = {};  ///< front left, front right, rear left, rear right
  float radius = 80.0f;           ///< m
  float targetSpeed = 0.0f;       ///< m/s

  float ForwardSpeed() const { return Vector3::Dot(body->velocity(), body->transform().forward()); }
  float RadialDistance() const {
    const Vector3 p = body->position();
    return std::sqrt(p.x * p.x + p.z * p.z);
  }

  void OnFixedStep() override {
    const Vector3 p = body->position();
    // The car runs clockwise seen from above (the centre on its right): the angle falls.
    const float angle = std::atan2(p.z, p.x) - kLookAhead / radius;
    const Vector3 aim{radius * std::cos(angle), p.y, radius * std::sin(angle)};
    const Vector3 local = body->transform().InverseTransformPoint(aim);
    const float alpha = std::atan2(local.x, local.z);
    const float steer = std::atan(2.0f * kWheelbase * std::sin(alpha) / kLookAhead) * 180.0f / kPi;
    const float torque = std::clamp((targetSpeed - ForwardSpeed()) * 600.0f, -1500.0f, 1500.0f);
    for (int i = 0; i < 4; ++i) {
      wheels[i]->steerAngle = i < 2 ? std::clamp(steer, -30.0f, 30.0f) : 0.0f;
      wheels[i]->motorTorque = i < 2 ? 0.0f : torque;
      wheels[i]->brakeTorque = 0.0f;
    }
  }
};

class BankedRing {
 public:
  BankedRing(float radius, float bankDegrees, bool halfBanked = false)
      : halfBanked(halfBanked), radius_(radius), bank_(bankDegrees) {
    BuildRing();
    BuildCar();
  }

  /// Ramps the speed up from `startSpeed` and returns the speed at which the car ran wide.
  float SpeedWhereItRunsWide(float startSpeed) {
    driver_->targetSpeed = startSpeed;
    scene_.Simulate(4.0f);  // settle onto the circle
    for (int step = 0; step < 200 * 50; ++step) {
      driver_->targetSpeed += kSpeedRamp * testing::kStep;
      scene_.Steps(1);
      if (driver_->RadialDistance() - radius_ > kWideLimit) {
        return body_->velocity().Magnitude();
      }
    }
    ADD_FAILURE() << "never ran wide";
    return 0.0f;
  }

  /// Drives laps at a steady speed; returns the spread (rad/s, standard deviation) of the yaw rate
  /// on the banked and on the flat half.
  std::pair<float, float> YawSpread(float speed, float seconds) {
    driver_->targetSpeed = speed;
    body_->SetVelocity(body_->transform().forward() * speed);
    scene_.Simulate(10.0f);
    double sum[2] = {}, sq[2] = {};
    int n[2] = {};
    for (int step = 0; step < static_cast<int>(seconds / testing::kStep); ++step) {
      scene_.Steps(1);
      const Vector3 p = body_->position();
      const int k = p.z > 0.0f ? 0 : 1;
      const double yaw = body_->angularVelocity().y;
      sum[k] += yaw;
      sq[k] += yaw * yaw;
      ++n[k];
    }
    auto spread = [&](int k) {
      if (n[k] == 0) return 0.0f;
      const double mean = sum[k] / n[k];
      return static_cast<float>(std::sqrt(std::max(0.0, sq[k] / n[k] - mean * mean)));
    };
    return {spread(0), spread(1)};
  }

 private:
  bool halfBanked;
  /// Bank (degrees) at this angle around the ring: all round, or only on the half with z > 0
  /// when halfBanked, with a 20 m twist at each end like the tracks' banked turns.
  float BankAt(float phi) const {
    if (!halfBanked) return bank_;
    const float twist = 20.0f / radius_;  // rad
    const float a = std::remainder(phi, 2.0f * kPi);  // -pi..pi, banked where 0 < a < pi
    const float inside = std::min(a, kPi - a);        // rad from the nearest end, negative when flat
    return bank_ * std::clamp(inside / twist, 0.0f, 1.0f);
  }
  float Height(float rho, float phi) const { return (rho - radius_) * std::tan(BankAt(phi) * kPi / 180.0f); }

  void BuildRing() {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    constexpr int kAround = 720;
    constexpr int kAcross = 6;
    const float inner = radius_ - 12.0f, outer = radius_ + 12.0f;
    for (int a = 0; a < kAround; ++a) {
      const float phi = 2.0f * kPi * static_cast<float>(a) / kAround;
      for (int r = 0; r <= kAcross; ++r) {
        const float rho = inner + (outer - inner) * static_cast<float>(r) / kAcross;
        vertices.push_back({rho * std::cos(phi), Height(rho, phi), rho * std::sin(phi)});
      }
    }
    auto at = [&](int a, int r) { return (a % kAround) * (kAcross + 1) + r; };
    auto triangle = [&](int i, int j, int k) {
      const Vector3 n = Vector3::Cross(vertices[j] - vertices[i], vertices[k] - vertices[i]);
      if (n.y >= 0.0f) {
        indices.insert(indices.end(), {i, j, k});
      } else {
        indices.insert(indices.end(), {i, k, j});
      }
    };
    for (int a = 0; a < kAround; ++a) {
      for (int r = 0; r < kAcross; ++r) {
        triangle(at(a, r), at(a + 1, r), at(a, r + 1));
        triangle(at(a, r + 1), at(a + 1, r), at(a + 1, r + 1));
      }
    }
    scene_.world.CreateGameObject("ring").AddComponent<MeshCollider>()->SetMesh(std::move(vertices),
                                                                                 std::move(indices));
  }

  void BuildCar() {
    GameObject& car = scene_.world.CreateGameObject("car");
    // At the circle's most negative x, heading +z: the centre is on the right, the bank lowers the right side.
    car.transform().SetPosition({-radius_, 0.02f, 0});
    Quaternion roll = Quaternion::AngleAxis(bank_, Vector3::Forward());
    if ((roll * Vector3::Right()).y > 0.0f) {
      roll = Quaternion::AngleAxis(-bank_, Vector3::Forward());
    }
    car.transform().SetRotation(roll);
    GameObject& shell = scene_.world.CreateGameObject("shell");
    shell.transform().SetParent(&car.transform(), false);
    BoxCollider* box = shell.AddComponent<BoxCollider>();
    box->center = {0, 0.61f, 0};
    box->size = {1.87f, 0.78f, 4.51f};
    body_ = car.AddComponent<Rigidbody>();
    body_->mass = 1700.0f;
    body_->airDrag = 0.0f;
    body_->angularDrag = 0.05f;
    body_->SetCenterOfMass({0, 0.3f, 0});
    driver_ = car.AddComponent<CircleDriver>();
    driver_->body = body_;
    driver_->radius = radius_;
    const Vector3 mounts[4] = {{-0.81f, 0.45f, 1.405f}, {0.81f, 0.45f, 1.405f}, {-0.81f, 0.45f, -1.405f},
                               {0.81f, 0.45f, -1.405f}};
    for (int i = 0; i < 4; ++i) {
      GameObject& w = scene_.world.CreateGameObject("wheel" + std::to_string(i));
      w.transform().SetParent(&car.transform(), false);
      w.transform().SetLocalPosition(mounts[i]);
      WheelCollider* wheel = w.AddComponent<WheelCollider>();
      wheel->mass = 22.0f;
      wheel->radius = 0.35f;
      wheel->suspensionDistance = 0.2f;
      wheel->suspensionSpring = {43000.0f, 2990.0f, 0.5f};
      wheel->forwardFriction = {0.12f, 1.05f, 0.8f, 0.788f, 1.0f};
      wheel->sidewaysFriction = {0.15f, kPeakGrip, 0.5f, 0.84f, 1.0f};
      driver_->wheels[i] = wheel;
    }
  }

  float radius_;
  float bank_;
  PhysicsScene scene_;
  Rigidbody* body_ = nullptr;
  CircleDriver* driver_ = nullptr;
};

struct BankCase {
  float radius;  ///< m
  float bank;    ///< degrees, lowering the inside edge
};

class BankedTurnTest : public ::testing::TestWithParam<BankCase> {};

TEST_P(BankedTurnTest, HoldsTheCircleUpToAboutThePointMassLimit) {
  const BankCase c = GetParam();
  BankedRing ring(c.radius, c.bank);
  const float measured = ring.SpeedWhereItRunsWide(0.6f * PointMassLimit(c.radius, 0.0f, kPeakGrip));
  const float formula = PointMassLimit(c.radius, c.bank, kPeakGrip);
  const float flat = PointMassLimit(c.radius, 0.0f, kPeakGrip);
  std::printf("radius %.0f m bank %.0f deg: runs wide at %.1f m/s, point-mass limit %.1f m/s (flat %.1f)\n",
              c.radius, c.bank, measured, formula, flat);
  EXPECT_GT(measured, 0.9f * formula);
  EXPECT_LT(measured, 1.1f * formula);
}

TEST(BankedTurnTwistTest, A20MetreTwistIntoTheBankBarelyUnsettlesTheCar) {
  // Half the ring banked 14 degrees, twisting in over 20 m: at 35 m/s (86 % of the flat limit)
  // the yaw rate (0.22 rad/s steady) may ripple where the road twists, but must stay calm.
  BankedRing ring(160.0f, 14.0f, true);
  const auto [banked, flat] = ring.YawSpread(35.0f, 60.0f);
  std::printf("yaw rate spread: banked half %.3f, flat half %.3f rad/s\n", banked, flat);
  EXPECT_LT(banked, 0.05f);
  EXPECT_LT(flat, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Rings, BankedTurnTest,
                         ::testing::Values(BankCase{80.0f, 0.0f}, BankCase{80.0f, 14.0f}, BankCase{160.0f, 0.0f},
                                           BankCase{160.0f, 14.0f}));

}  // namespace
}  // namespace engine
