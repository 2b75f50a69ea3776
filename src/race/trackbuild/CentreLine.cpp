#include "race/trackbuild/CentreLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/Mathf.h"

namespace vorn {

namespace {

using engine::Vector3;

struct DVec {
  double x = 0, y = 0, z = 0;
};
DVec D(Vector3 v) { return {v.x, v.y, v.z}; }
DVec operator+(DVec a, DVec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
DVec operator-(DVec a, DVec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
DVec operator*(DVec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Length(DVec a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

/// Centripetal Catmull-Rom between p1 and p2 (Barry-Goldman form), t in [0, 1].
DVec CatmullRom(DVec p0, DVec p1, DVec p2, DVec p3, double t) {
  auto knot = [](DVec a, DVec b) { return std::max(std::sqrt(Length(b - a)), 1e-4); };
  const double t0 = 0.0;
  const double t1 = t0 + knot(p0, p1);
  const double t2 = t1 + knot(p1, p2);
  const double t3 = t2 + knot(p2, p3);
  const double u = t1 + (t2 - t1) * t;
  const DVec a1 = p0 * ((t1 - u) / (t1 - t0)) + p1 * ((u - t0) / (t1 - t0));
  const DVec a2 = p1 * ((t2 - u) / (t2 - t1)) + p2 * ((u - t1) / (t2 - t1));
  const DVec a3 = p2 * ((t3 - u) / (t3 - t2)) + p3 * ((u - t2) / (t3 - t2));
  const DVec b1 = a1 * ((t2 - u) / (t2 - t0)) + a2 * ((u - t0) / (t2 - t0));
  const DVec b2 = a2 * ((t3 - u) / (t3 - t1)) + a3 * ((u - t1) / (t3 - t1));
  return b1 * ((t2 - u) / (t2 - t1)) + b2 * ((u - t1) / (t2 - t1));
}

double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

/// Road (m) over which a bank change is spread, twice over (so a sudden change rolls in over
/// twice this): the edges of a wide road rise and fall with its bank, and a bank that rolls in
/// over one short stretch bends them up and down sharper than any dip or crest the road itself
/// may have. Over 2 x 25 m a 14 degree roll bends the edges of a 16 m road at a radius of about
/// 330 m, which a car takes at 40 m/s within the dip load it plans with.
constexpr double kRollSpread = 25.0;

/// Dense samples every half metre or so: fine enough for 3 m curvature stencils.
constexpr double kSampleStep = 0.5;
/// Half-width of the stencils that measure curvature (m).
constexpr double kPlanStencil = 3.0;
constexpr double kSlopeStencil = 4.0;

}  // namespace

CentreLine::CentreLine(const std::vector<TrackControlPoint>& points, bool closed, std::optional<Vector3> before,
                       std::optional<Vector3> after)
    : closed_(closed) {
  const size_t n = points.size();
  auto at = [&](long i) -> DVec {
    if (closed_) {
      return D(points[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))].position);
    }
    if (i < 0) {
      return before ? D(*before) : D(points[0].position) * 2.0 - D(points[1].position);
    }
    if (i >= static_cast<long>(n)) {
      return after ? D(*after) : D(points[n - 1].position) * 2.0 - D(points[n - 2].position);
    }
    return D(points[static_cast<size_t>(i)].position);
  };
  const size_t segments = closed_ ? n : n - 1;
  for (size_t seg = 0; seg < segments; ++seg) {
    const long i = static_cast<long>(seg);
    const DVec p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    const TrackControlPoint& a = points[seg];
    const TrackControlPoint& b = points[(seg + 1) % n];
    const int steps = std::max(8, static_cast<int>(std::ceil(Length(p2 - p1) / kSampleStep)));
    for (int k = 0; k < steps; ++k) {
      const double t = static_cast<double>(k) / steps;
      const DVec p = CatmullRom(p0, p1, p2, p3, t);
      position_.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
      width_.push_back(static_cast<float>(a.width + (b.width - a.width) * Smooth(t)));
      bank_.push_back(static_cast<float>(a.bank + (b.bank - a.bank) * Smooth(t)));
    }
  }
  // The last sample closes the loop (a copy of the first) or ends the line at the last point.
  const TrackControlPoint& last = closed_ ? points[0] : points[n - 1];
  position_.push_back(last.position);
  width_.push_back(last.width);
  bank_.push_back(last.bank);
  distance_.resize(position_.size());
  distance_[0] = 0.0;
  for (size_t k = 1; k < position_.size(); ++k) {
    distance_[k] = distance_[k - 1] + Length(D(position_[k]) - D(position_[k - 1]));
  }
  SpreadRoll();
  SpreadRoll();
}

void CentreLine::SpreadRoll() {
  // Each bank becomes the mean bank of the kRollSpread of road around it, from the running
  // integral of the bank along the line (a loop's integral goes on round the lap, an open line
  // keeps its end banks beyond its ends).
  const size_t count = bank_.size();
  const double total = length();
  if (count < 2 || total <= 0.0) return;
  std::vector<double> integral(count, 0.0);
  for (size_t k = 1; k < count; ++k) {
    integral[k] = integral[k - 1] + 0.5 * (bank_[k] + bank_[k - 1]) * (distance_[k] - distance_[k - 1]);
  }
  const auto integralAt = [&](double s) {
    double laps = 0.0;
    if (closed_) {
      laps = std::floor(s / total);
      s -= laps * total;
    } else if (s < 0.0) {
      return s * bank_.front();
    } else if (s > total) {
      return integral.back() + (s - total) * bank_.back();
    }
    const auto [k, f] = Locate(s);
    const double bankHere = bank_[k] + (bank_[k + 1] - bank_[k]) * f;
    const double into = s - distance_[k];
    return laps * integral.back() + integral[k] + 0.5 * (bank_[k] + bankHere) * into;
  };
  std::vector<float> spread(count);
  for (size_t k = 0; k < count; ++k) {
    const double s = distance_[k];
    spread[k] = static_cast<float>((integralAt(s + 0.5 * kRollSpread) - integralAt(s - 0.5 * kRollSpread)) / kRollSpread);
  }
  if (closed_) spread.back() = spread.front();  // the closing sample is the first one again
  bank_ = std::move(spread);
}

double CentreLine::Wrap(double s) const {
  const double total = length();
  if (closed_) {
    s = std::fmod(s, total);
    return s < 0.0 ? s + total : s;
  }
  return std::clamp(s, 0.0, total);
}

std::pair<size_t, double> CentreLine::Locate(double s) const {
  auto it = std::upper_bound(distance_.begin(), distance_.end(), s);
  size_t k = it == distance_.begin() ? 0 : static_cast<size_t>(it - distance_.begin()) - 1;
  k = std::min(k, distance_.size() - 2);
  const double span = distance_[k + 1] - distance_[k];
  return {k, span > 0.0 ? std::clamp((s - distance_[k]) / span, 0.0, 1.0) : 0.0};
}

Vector3 CentreLine::PositionAt(double s) const {
  const auto [k, f] = Locate(Wrap(s));
  return Vector3::LerpUnclamped(position_[k], position_[k + 1], static_cast<float>(f));
}

float CentreLine::WidthAt(double s) const {
  const auto [k, f] = Locate(Wrap(s));
  return engine::Mathf::LerpUnclamped(width_[k], width_[k + 1], static_cast<float>(f));
}

float CentreLine::BankAt(double s) const {
  const auto [k, f] = Locate(Wrap(s));
  return engine::Mathf::LerpUnclamped(bank_[k], bank_[k + 1], static_cast<float>(f));
}

RoadFrame CentreLine::FrameAt(double s) const {
  RoadFrame frame;
  frame.position = PositionAt(s);
  const double h = 0.5;
  double a = s - h, b = s + h;
  if (!closed_) {
    a = std::clamp(a, 0.0, length() - 2 * h);
    b = std::clamp(b, 2 * h, length());
  }
  frame.forward = (PositionAt(b) - PositionAt(a)).Normalized();
  frame.flatRight = Vector3::Cross(Vector3::Up(), frame.forward).Normalized();
  const Vector3 flatUp = Vector3::Cross(frame.forward, frame.flatRight).Normalized();
  const float bank = BankAt(s) * engine::kDeg2Rad;
  // Positive bank lowers the right edge: the surface's right vector tips down, its normal tips right.
  frame.right = frame.flatRight * std::cos(bank) - flatUp * std::sin(bank);
  frame.up = flatUp * std::cos(bank) + frame.flatRight * std::sin(bank);
  frame.rotation = engine::Quaternion::LookRotation(frame.forward, frame.up);
  return frame;
}

double CentreLine::PlanCurvatureAt(double s) const {
  double a = s - kPlanStencil, c = s + kPlanStencil;
  if (!closed_) {
    a = std::max(a, 0.0);
    c = std::min(c, length());
  }
  const Vector3 pa = PositionAt(a), pb = PositionAt(s), pc = PositionAt(c);
  const double abx = pb.x - pa.x, abz = pb.z - pa.z;
  const double acx = pc.x - pa.x, acz = pc.z - pa.z;
  const double bcx = pc.x - pb.x, bcz = pc.z - pb.z;
  // Positive when the line turns from +z towards +x: a right-hand turn.
  const double cross = abz * acx - abx * acz;
  const double product = std::hypot(abx, abz) * std::hypot(bcx, bcz) * std::hypot(acx, acz);
  return product > 1e-9 ? 2.0 * cross / product : 0.0;
}

double CentreLine::VerticalCurvatureAt(double s) const {
  auto slope = [&](double at) {
    double a = at - 0.5, b = at + 0.5;
    if (!closed_) {
      a = std::clamp(a, 0.0, length() - 1.0);
      b = std::clamp(b, 1.0, length());
    }
    const Vector3 pa = PositionAt(a), pb = PositionAt(b);
    return std::atan2(static_cast<double>(pb.y - pa.y), std::hypot(pb.x - pa.x, pb.z - pa.z));
  };
  double a = s - kSlopeStencil, b = s + kSlopeStencil;
  if (!closed_) {
    a = std::max(a, 0.0);
    b = std::min(b, length());
  }
  return b > a ? (slope(b) - slope(a)) / (b - a) : 0.0;
}

float CentreLine::RadiusAt(double s) const {
  const double k = std::fabs(PlanCurvatureAt(s));
  return k * kStraightRadius < 1.0 ? std::numeric_limits<float>::infinity() : static_cast<float>(1.0 / k);
}

float CentreLine::CrestRadiusAt(double s) const {
  const double k = VerticalCurvatureAt(s);
  return -k * kStraightRadius < 1.0 ? std::numeric_limits<float>::infinity() : static_cast<float>(-1.0 / k);
}

}  // namespace vorn
