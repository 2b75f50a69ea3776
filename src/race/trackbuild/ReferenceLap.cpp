#include "race/trackbuild/ReferenceLap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/Mathf.h"
#include "race/car/RoadDip.h"

namespace vorn {

namespace {

using engine::Vector3;

constexpr double kInf = std::numeric_limits<double>::infinity();

/// +1 where the path turns right at waypoint i, -1 left, 0 straight.
int TurnSign(const ReferencePath& path, size_t i) {
  const size_t n = path.positions.size();
  if (!path.closed && (i == 0 || i + 1 >= n)) {
    return 0;
  }
  const Vector3 a = path.positions[(i + n - 1) % n];
  const Vector3 b = path.positions[i];
  const Vector3 c = path.positions[(i + 1) % n];
  const double cross = static_cast<double>(b.z - a.z) * (c.x - b.x) - static_cast<double>(b.x - a.x) * (c.z - b.z);
  return cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
}

// Dips are measured over the driver's span (kDipSpan) and taken at the driver's load (kDipLoad),
// both from race/car/RoadDip.h.

double FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

/// Index i + step of the path, wrapped on a closed one; n (none) past an open one's ends.
size_t Step(const ReferencePath& path, size_t i, long step) {
  const long n = static_cast<long>(path.positions.size());
  long j = static_cast<long>(i) + step;
  if (path.closed) {
    j = ((j % n) + n) % n;
  } else if (j < 0 || j >= n) {
    return path.positions.size();
  }
  return static_cast<size_t>(j);
}

/// Radius (m) of the dip the road bends upwards through at waypoint i; infinite elsewhere.
double DipRadius(const ReferencePath& path, size_t i) {
  const size_t n = path.positions.size();
  const auto reach = [&](long direction) -> size_t {
    for (long k = 1; k < static_cast<long>(n) / 2; ++k) {
      const size_t j = Step(path, i, direction * k);
      if (j >= n) return n;
      const double run = FlatDistance(path.positions[i], path.positions[j]);
      if (run >= kDipSpan) return run <= 3.0 * kDipSpan ? j : n;
    }
    return n;
  };
  const size_t before = reach(-1);
  const size_t after = reach(1);
  if (before >= n || after >= n) {
    return kInf;
  }
  const Vector3 a = path.positions[before], b = path.positions[i], c = path.positions[after];
  const double runIn = FlatDistance(a, b), runOut = FlatDistance(b, c);
  const double bend = std::atan2(c.y - b.y, runOut) - std::atan2(b.y - a.y, runIn);  // rad, upwards positive
  return bend > 0.0 ? 0.5 * (runIn + runOut) / bend : kInf;
}

/// Highest speed squared the corner, crest and dip allow at waypoint i.
double CornerLimitSquared(const ReferencePath& path, size_t i, double mu) {
  const double g = kGravity;
  const double r = path.radius[i];
  const double rh = path.radiusHill[i];
  double limit = kInf;
  const double dip = DipRadius(path, i);
  if (std::isfinite(dip)) {
    limit = kDipLoad * g * dip;
  }
  if (std::isfinite(r) && r > 0.0) {
    const double b = TurnSign(path, i) * path.bank[i] * engine::kDeg2Rad;
    const double denominator = std::cos(b) - mu * std::sin(b);
    if (denominator > 0.0) {
      limit = std::min(limit, g * r * (std::sin(b) + mu * std::cos(b)) / denominator);
    }
    if (std::isfinite(rh) && rh > 0.0) {
      limit = std::min(limit, mu * g / (1.0 / r + mu / rh));
    }
  }
  if (std::isfinite(rh) && rh > 0.0) {
    limit = std::min(limit, g * rh);
  }
  return limit;
}

/// Grip left for driving or braking after cornering at speed squared v2 (m/s^2). Over a crest of
/// radius `crest` the lift v2 / crest takes weight off the tyres, so they drive and brake less.
double GripLeft(double v2, double radius, double crest, double mu) {
  const double load = std::isfinite(crest) && crest > 0.0 ? std::max(0.0, kGravity - v2 / crest) : kGravity;
  const double grip = mu * load;
  if (grip <= 0.0) {
    return 0.0;
  }
  if (!std::isfinite(radius) || radius <= 0.0) {
    return grip;
  }
  const double lateral = v2 / radius / grip;
  return lateral >= 1.0 ? 0.0 : grip * std::sqrt(1.0 - lateral * lateral);
}

}  // namespace

ReferenceLapResult ComputeReferenceLap(const ReferencePath& path, const ReferenceCar& car) {
  ReferenceLapResult result;
  const size_t n = path.positions.size();
  if (n < 2) {
    return result;
  }
  const size_t segments = path.closed ? n : n - 1;
  std::vector<double> ds(segments), slope(segments);
  for (size_t i = 0; i < segments; ++i) {
    const Vector3 a = path.positions[i];
    const Vector3 b = path.positions[(i + 1) % n];
    ds[i] = std::max(1e-3, static_cast<double>(Vector3::Distance(a, b)));
    slope[i] = (b.y - a.y) / ds[i];
  }
  const double mu = car.mu;
  const double top2 = static_cast<double>(car.topSpeed) * car.topSpeed;
  const double drag = car.accel / top2;  // per (m/s)^2: the engine's push is all used up at top speed
  std::vector<double> limit(n);
  for (size_t i = 0; i < n; ++i) {
    limit[i] = std::min(CornerLimitSquared(path, i, mu), top2);
  }

  // A closed lap repeats: start both passes at the slowest corner, where the speed is its limit.
  const size_t start = path.closed ? static_cast<size_t>(std::min_element(limit.begin(), limit.end()) - limit.begin()) : 0;
  std::vector<double> forward(n, kInf), backward(n, kInf);

  forward[start] = path.closed ? limit[start] : 0.0;
  for (size_t step = 0; step < segments; ++step) {
    const size_t i = (start + step) % n;
    const size_t j = (i + 1) % n;
    const double v2 = forward[i];
    const double push = std::min(car.accel - drag * v2, GripLeft(v2, path.radius[i], path.radiusHill[i], mu)) -
                        kGravity * slope[i];
    const double next = std::max(0.0, v2 + 2.0 * push * ds[i]);
    forward[j] = std::min(next, limit[j]);
    if (path.closed && j == start) {
      break;
    }
  }
  const size_t end = path.closed ? start : n - 1;
  backward[end] = limit[end];
  for (size_t step = 0; step < segments; ++step) {
    const size_t j = (end + n - step) % n;  // the later waypoint
    const size_t i = (j + n - 1) % n;
    const double v2 = backward[j];
    const double slow = std::min(static_cast<double>(car.brake), GripLeft(v2, path.radius[j], path.radiusHill[j], mu)) +
                        drag * v2 +
                        kGravity * slope[i];
    const double previous = std::max(0.0, v2 + 2.0 * slow * ds[i]);
    backward[i] = std::min(previous, limit[i]);
    if (path.closed && i == end) {
      break;
    }
  }

  result.speed.resize(n);
  result.minSpeed = std::numeric_limits<float>::max();
  for (size_t i = 0; i < n; ++i) {
    const double v2 = std::min({forward[i], backward[i], limit[i]});
    result.speed[i] = static_cast<float>(std::sqrt(std::max(0.0, v2)));
    result.topSpeed = std::max(result.topSpeed, result.speed[i]);
    if (path.closed || i > 0) {
      result.minSpeed = std::min(result.minSpeed, result.speed[i]);
    }
  }
  double time = 0.0;
  for (size_t i = 0; i < segments; ++i) {
    const double mean = 0.5 * (result.speed[i] + result.speed[(i + 1) % n]);
    time += ds[i] / std::max(mean, 0.1);
  }
  result.lapTime = static_cast<float>(time);
  return result;
}

}  // namespace vorn
