#include "race/trackbuild/TrackGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "race/trackbuild/CentreLine.h"
#include "race/trackbuild/ReferenceLap.h"

namespace vorn {

namespace {

using engine::DataValue;
using engine::Vector3;

constexpr double kPi = std::numbers::pi;
/// Draws tried from one seed before giving up.
constexpr int kAttempts = 400;
/// Spacing of the written control points (m): even and fine, so the written curve is the drawn one.
constexpr double kPointSpacing = 8.0;
/// Parts of the lap closer than this along it (m) are one part: their distance is the curve's own.
constexpr double kSamePart = 60.0;
/// Parts of the lap this far apart along it (m) count for the closest approach.
constexpr double kSeparatePart = 150.0;
/// Centre lines of parts more than kSamePart apart along the lap keep this distance (m), so the
/// edges of the widest roads stay 12 m apart and no road ever crosses another.
constexpr double kNeverCloser = 28.0;
/// Steepest grade (rise over run) of the road.
constexpr double kSteepestGrade = 0.10;
/// Road straight enough for the 24-car grid behind the start line (m).
constexpr double kGridRoad = 130.0;
/// Control points either side averaged into a point's bank: the road rolls over about 50 m.
constexpr int kBankBlend = 3;
/// Control points of one hairpin.
constexpr size_t kHairpinPoints = 17;
/// Share of the vertical-bend limits the control points are eased to: the curve between them
/// bends a little more than the points do.
constexpr double kEaseMargin = 0.8;
/// Share of the dip load (kDipLoad) the dips are eased to: a driver plans a dip right up to
/// that load and takes it flat out, and a car flat out at 60-72 m/s through a dip at its dip
/// load, or in a fast bend whose outside springs the corner already loads, still bottoms out
/// and spins. Eased to half of it, no car on a generated circuit meets a dip at its limit.
constexpr double kDipShare = 0.5;
/// Road (m) either side over which a vertical bend is measured (as the checker and the driver do).
constexpr double kBendSpan = 8.0;
/// Road (m) over which the road widens towards a hairpin.
constexpr double kHairpinFlare = 40.0;
/// Step (m) of the search for the tightest radius.
constexpr double kRadiusStep = 0.25;

/// A small, portable generator (the standard distributions differ between libraries).
class Draw {
 public:
  explicit Draw(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform(double low, double high) { return low + (high - low) * static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  int Integer(int low, int high) { return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1)); }
  bool Chance(double p) { return Uniform(0.0, 1.0) < p; }

 private:
  uint64_t state_;
};

struct PlanPoint {
  double x = 0.0;
  double z = 0.0;
  bool hairpin = false;  ///< part of a hairpin: kept flat and level so its two legs match
};

/// A hairpin folds the road back beside itself: in along one leg, round a tight turn, out along
/// the other leg `gap` metres away, `depth` metres in towards the centre (or out, for a spur).
void AddHairpin(std::vector<PlanPoint>& plan, double angle, double radius, double depth, double gap, bool inward) {
  const double ux = std::cos(angle), uz = std::sin(angle);    // outwards
  const double vx = -std::sin(angle), vz = std::cos(angle);   // the driving direction around the loop
  const double sign = inward ? -1.0 : 1.0;
  const auto at = [&](double along, double side) {
    const double rho = radius + sign * along;
    plan.push_back({ux * rho + vx * side, uz * rho + vz * side, true});
  };
  const double half = 0.5 * gap;       // the turn's radius (m)
  constexpr double kMouth = 35.0;      // radius of the turns into and out of the legs (m)
  const double c45 = std::sqrt(0.5);
  // Into the first leg, down it, round the hairpin, up the second leg and out.
  at(0.0, -half - kMouth);
  at(kMouth * (1.0 - c45), -half - kMouth * (1.0 - c45));
  at(kMouth, -half);
  at(0.5 * (kMouth + depth - half), -half);
  const double turnCentre = depth - half;
  for (int step = 0; step <= 8; ++step) {  // the hairpin itself, every 22.5 degrees of a half circle
    const double a = kPi * (step / 8.0 - 0.5);
    at(turnCentre + half * std::cos(a), half * std::sin(a));
  }
  at(0.5 * (kMouth + depth - half), half);
  at(kMouth, half);
  at(kMouth * (1.0 - c45), half + kMouth * (1.0 - c45));
  at(0.0, half + kMouth);
}

/// Shortest distance along a closed lap of length `length` between two lap distances.
double LapGap(double a, double b, double length) {
  const double d = std::fabs(a - b);
  return std::min(d, length - d);
}

struct Candidate {
  std::vector<TrackControlPoint> points;
  std::vector<bool> hairpin;  ///< per control point
  float width = 12.0f;
  bool barriers = false;
  int hairpins = 0;
};

std::optional<Candidate> DrawPlan(Draw& draw) {
  Candidate c;
  const int stations = draw.Integer(8, 13);
  const double base = draw.Uniform(230.0, 620.0);  // m, mean distance of the loop from its centre
  c.hairpins = draw.Integer(0, 3) == 0 ? 0 : draw.Integer(1, 2);
  std::vector<int> hairpinAt;
  while (static_cast<int>(hairpinAt.size()) < c.hairpins) {
    const int station = draw.Integer(1, stations - 1);
    bool apart = true;
    for (const int other : hairpinAt) apart = apart && std::abs(other - station) > 2;
    if (apart) hairpinAt.push_back(station);
    if (!apart && stations < 6) return std::nullopt;
  }
  std::vector<PlanPoint> plan;
  for (int i = 0; i < stations; ++i) {
    const double angle = 2.0 * kPi * (i + draw.Uniform(-0.22, 0.22)) / stations;
    const double radius = base * draw.Uniform(0.7, 1.12);
    if (std::find(hairpinAt.begin(), hairpinAt.end(), i) != hairpinAt.end()) {
      const bool inward = draw.Chance(0.6);
      const double depth = inward ? draw.Uniform(100.0, std::max(0.45 * radius, 110.0)) : draw.Uniform(100.0, 220.0);
      AddHairpin(plan, angle, radius, depth, draw.Uniform(35.0, 40.0), inward);
    } else {
      plan.push_back({std::cos(angle) * radius, std::sin(angle) * radius, false});
    }
  }
  c.width = static_cast<float>(draw.Uniform(CircuitLimits::kNarrowest + 0.5, CircuitLimits::kWidest - 0.5));
  c.barriers = draw.Chance(0.5);
  for (const PlanPoint& p : plan) {
    TrackControlPoint point;
    point.position = {static_cast<float>(p.x), 0.0f, static_cast<float>(p.z)};
    point.width = c.width;
    c.points.push_back(point);
    c.hairpin.push_back(p.hairpin);
  }
  return c;
}

/// Lap distance of every control point along a line through them (the nearest dense sample).
std::vector<double> ControlDistances(const CentreLine& line, const std::vector<TrackControlPoint>& points) {
  std::vector<double> out;
  double from = 0.0;
  for (const TrackControlPoint& point : points) {
    double best = from, bestDistance = 1e30;
    for (double s = from; s < std::min(line.length(), from + 2000.0); s += 1.0) {
      const Vector3 p = line.PositionAt(s);
      const double dx = p.x - point.position.x, dz = p.z - point.position.z;
      const double d = dx * dx + dz * dz;
      if (d < bestDistance) {
        bestDistance = d;
        best = s;
      }
    }
    out.push_back(best);
    from = best;
  }
  return out;
}

/// Speed (m/s) of the reference car at each control point on the level: the corners, banks, top
/// speed, driving and braking of its lap, without crests and dips.
std::vector<double> LevelSpeeds(const CentreLine& flat, const std::vector<TrackControlPoint>& points,
                                const std::vector<double>& pointAt) {
  ReferencePath path;
  path.closed = true;
  for (size_t k = 0; k < points.size(); ++k) {
    path.positions.push_back({points[k].position.x, 0.0f, points[k].position.z});
    path.radius.push_back(flat.RadiusAt(pointAt[k]));
    path.radiusHill.push_back(std::numeric_limits<float>::infinity());
    path.bank.push_back(points[k].bank);
  }
  const ReferenceLapResult lap = ComputeReferenceLap(path, ReferenceCar{});
  return {lap.speed.begin(), lap.speed.end()};
}

/// Eases the heights of the control points where a crest would lift a car at its level speed
/// by more than CircuitLimits::kCrestLift of its weight, or a dip load it by more than kDipShare
/// of kDipLoad: each such point moves towards its neighbours just enough, again until none is left.
/// Points on `pinned` (the hairpins, whose legs stay level with each other) keep their height;
/// their free neighbours move instead.
void EaseVerticalBends(std::vector<TrackControlPoint>& points, const std::vector<double>& pointAt, double length,
                       const std::vector<double>& speed, const std::vector<bool>& pinned) {
  const size_t n = points.size();
  const auto along = [&](size_t k) { return k + 1 < n ? pointAt[k + 1] - pointAt[k] : length - pointAt[k]; };
  for (int sweep = 0; sweep < 4000; ++sweep) {
    bool eased = false;
    for (size_t k = 0; k < n; ++k) {
      const size_t before = (k + n - 1) % n, after = (k + 1) % n;
      const double runIn = along(before), runOut = along(k);
      const double yIn = points[before].position.y, y = points[k].position.y, yOut = points[after].position.y;
      // Vertical curvature (1/m, positive in a dip) and the most the speed here allows.
      const double curvature = 2.0 * ((yOut - y) / runOut - (y - yIn) / runIn) / (runIn + runOut);
      const double v2 = std::max(speed[k] * speed[k], 1.0);
      const double allowed = kEaseMargin * kGravity *
                             (curvature > 0.0 ? kDipShare * CircuitLimits::kDipLoad : CircuitLimits::kCrestLift) / v2;
      if (std::fabs(curvature) <= allowed) continue;
      const double excess = curvature - std::copysign(allowed, curvature);  // 1/m
      // Raising y by dy changes the curvature by -dy * 2 / (runIn runOut); a neighbour's by
      // dy * 2 / ((runIn + runOut) run).
      if (!pinned[k]) {
        points[k].position.y = static_cast<float>(y + excess * runIn * runOut / 2.0);
      } else if (!pinned[before] || !pinned[after]) {
        const size_t move = !pinned[before] ? before : after;
        const double run = move == before ? runIn : runOut;
        points[move].position.y = static_cast<float>(points[move].position.y - excess * (runIn + runOut) * run / 2.0);
      } else {
        continue;
      }
      eased = true;
    }
    if (!eased) return;
  }
}

/// The hardest crest lift and dip load (shares of g) along the line at the level speeds.
void MeasureVerticalBends(const CentreLine& line, const std::vector<double>& pointAt, double flatLength,
                          const std::vector<double>& speed, GeneratedCircuitFacts& facts) {
  const double length = line.length();
  facts.hardestCrestLift = facts.hardestDipLoad = 0.0;
  for (double s = 0.0; s < length; s += 2.0) {
    const Vector3 a = line.PositionAt(s - kBendSpan), b = line.PositionAt(s), c = line.PositionAt(s + kBendSpan);
    const double runIn = std::hypot(b.x - a.x, b.z - a.z), runOut = std::hypot(c.x - b.x, c.z - b.z);
    if (runIn < 1.0 || runOut < 1.0) continue;
    const double bend = std::atan2(c.y - b.y, runOut) - std::atan2(b.y - a.y, runIn);  // rad, upwards positive
    const double curvature = bend / (0.5 * (runIn + runOut));
    // The level speed at the same share of the lap.
    const double at = s / length * flatLength;
    const size_t k = static_cast<size_t>(std::upper_bound(pointAt.begin(), pointAt.end(), at) - pointAt.begin()) - 1;
    const size_t next = (k + 1) % pointAt.size();
    const double to = k + 1 < pointAt.size() ? pointAt[k + 1] : flatLength;
    const double share = std::clamp((at - pointAt[k]) / std::max(to - pointAt[k], 1e-6), 0.0, 1.0);
    const double v = speed[k] + share * (speed[next] - speed[k]);
    const double load = v * v * curvature / kGravity;
    if (load > 0.0) {
      facts.hardestDipLoad = std::max(facts.hardestDipLoad, load);
    } else {
      facts.hardestCrestLift = std::max(facts.hardestCrestLift, -load);
    }
  }
}

/// Checks the finished line; empty when it keeps every limit, else what it breaks.
std::string Judge(const CentreLine& line, GeneratedCircuitFacts& facts) {
  facts.length = line.length();
  if (facts.length < CircuitLimits::kShortest || facts.length > CircuitLimits::kLongest) return "length";
  facts.tightestRadius = 1e30;
  // Finely: a hairpin's tightest point lies between metre samples, and where they fall moves
  // with every change of the heights (the lap's length changes with them).
  for (double s = 0.0; s < facts.length; s += kRadiusStep) {
    facts.tightestRadius = std::min<double>(facts.tightestRadius, line.RadiusAt(s));
  }
  if (facts.tightestRadius < CircuitLimits::kTightestRadius) return "radius";
  std::vector<Vector3> samples;
  std::vector<double> at;
  for (double s = 0.0; s < facts.length; s += 4.0) {
    samples.push_back(line.PositionAt(s));
    at.push_back(s);
  }
  facts.closestApproach = 1e30;
  for (size_t i = 0; i < samples.size(); ++i) {
    for (size_t j = i + 1; j < samples.size(); ++j) {
      const double along = LapGap(at[i], at[j], facts.length);
      if (along <= kSamePart) continue;
      const double dx = samples[i].x - samples[j].x, dz = samples[i].z - samples[j].z;
      const double apart = std::sqrt(dx * dx + dz * dz);
      if (apart < kNeverCloser) return "crossing";
      if (along > kSeparatePart) facts.closestApproach = std::min(facts.closestApproach, apart);
    }
  }
  if (facts.closestApproach < CircuitLimits::kClosestApproach) return "approach";
  double low = 1e30, high = -1e30;
  for (double s = 0.0; s < facts.length; s += 2.0) {
    const double y = line.PositionAt(s).y;
    low = std::min(low, y);
    high = std::max(high, y);
    const double grade = std::fabs(line.PositionAt(s + 2.0).y - y) / 2.0;
    if (grade > kSteepestGrade) return "grade";
  }
  facts.climb = high - low;
  return {};
}

DataValue Number(double value, double scale = 100.0) { return DataValue(std::round(value * scale) / scale); }

}  // namespace

std::string GeneratedCircuitName(uint32_t seed) { return "Generated Circuit " + std::to_string(seed); }

std::optional<GeneratedCircuit> GenerateCircuit(uint32_t seed, std::string* why) {
  std::string lastFault = "no draw";
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    Draw draw((static_cast<uint64_t>(seed) << 20) ^ static_cast<uint64_t>(attempt) ^ 0x5EEDull);
    const std::optional<Candidate> plan = DrawPlan(draw);
    if (!plan) continue;
    const CentreLine flat(plan->points, true);
    const double length = flat.length();
    if (length < CircuitLimits::kShortest + 50.0 || length > CircuitLimits::kLongest - 50.0) {
      lastFault = "length";
      continue;
    }
    // Hairpin parts of the lap: level (the same height on both legs) and unbanked.
    const std::vector<double> controlAt = ControlDistances(flat, plan->points);
    std::vector<std::pair<double, double>> hairpinParts;
    for (size_t i = 0; i + kHairpinPoints <= plan->points.size(); ++i) {
      if (plan->hairpin[i] && (i == 0 || !plan->hairpin[i - 1])) {
        hairpinParts.emplace_back(controlAt[i] - 40.0, controlAt[i + kHairpinPoints - 1] + 40.0);
      }
    }
    const auto inHairpin = [&](double s) {
      for (const auto& [from, to] : hairpinParts) {
        if (s >= from && s <= to) return true;
      }
      return false;
    };
    // Height along a lap parameter that stands still through the hairpins.
    // Control points every kPointSpacing along the drawn loop.
    std::vector<double> pointAt;
    for (double s = 0.0; s < length - 2.0;) {
      pointAt.push_back(s);
      s += kPointSpacing;
    }
    const int count = static_cast<int>(pointAt.size());
    std::vector<double> climbAt(static_cast<size_t>(count));
    double climbLength = 0.0;
    for (int k = 0; k < count; ++k) {
      climbAt[static_cast<size_t>(k)] = climbLength;
      const double next = k + 1 < count ? pointAt[static_cast<size_t>(k) + 1] : length;
      if (!inHairpin(pointAt[static_cast<size_t>(k)])) climbLength += next - pointAt[static_cast<size_t>(k)];
    }
    climbLength = std::max(climbLength, 1.0);
    double waves[3][2];
    for (int k = 0; k < 3; ++k) {
      waves[k][0] = draw.Uniform(0.0, 7.0) / (k + 1);
      waves[k][1] = draw.Uniform(0.0, 2.0 * kPi);
    }
    struct Bump {
      double at, height, width;
    };
    std::vector<Bump> bumps;
    const int bumpCount = draw.Integer(2, 5);
    for (int b = 0; b < bumpCount; ++b) {
      bumps.push_back({draw.Uniform(0.0, climbLength), draw.Uniform(2.0, 4.5) * (draw.Chance(0.5) ? 1.0 : -1.0),
                       draw.Uniform(35.0, 70.0)});
    }
    const auto height = [&](double t) {
      double y = 0.0;
      for (int k = 0; k < 3; ++k) y += waves[k][0] * std::sin(2.0 * kPi * (k + 1) * t / climbLength + waves[k][1]);
      for (const Bump& b : bumps) {
        const double d = LapGap(t, b.at, climbLength) / b.width;
        y += b.height * std::exp(-d * d);
      }
      return y;
    };
    // Banks: a share of the steepest bank on the turns that get one, none in the hairpins;
    // smoothed along the lap so the road rolls into and out of it.
    const float steepest = static_cast<float>(draw.Uniform(0.0, CircuitLimits::kSteepestBank));
    std::vector<double> rawBank(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
      const double s = pointAt[static_cast<size_t>(k)];
      const double curvature = flat.PlanCurvatureAt(s);  // 1/m, positive turning right
      const double share = std::min(1.0, std::fabs(curvature) * 80.0);
      rawBank[static_cast<size_t>(k)] = inHairpin(s) ? 0.0 : (curvature > 0 ? 1.0 : -1.0) * share * steepest;
    }
    std::vector<TrackControlPoint> points(static_cast<size_t>(count));
    const float widthSwing = static_cast<float>(draw.Uniform(0.0, 3.0));
    const double widthPhase = draw.Uniform(0.0, 2.0 * kPi);
    for (int k = 0; k < count; ++k) {
      const double s = pointAt[static_cast<size_t>(k)];
      double bank = 0.0;
      for (int j = -kBankBlend; j <= kBankBlend; ++j) {
        bank += rawBank[static_cast<size_t>((k + j + count) % count)] / (2 * kBankBlend + 1);
      }
      TrackControlPoint& point = points[static_cast<size_t>(k)];
      const Vector3 p = flat.PositionAt(s);
      point.position = {p.x, static_cast<float>(height(climbAt[static_cast<size_t>(k)])), p.z};
      point.bank = static_cast<float>(bank);
      point.width = std::clamp(plan->width + widthSwing * static_cast<float>(std::sin(2.0 * kPi * 2.0 * s / length + widthPhase)),
                               CircuitLimits::kNarrowest, CircuitLimits::kWidest);
      // A hairpin is wide enough for a pack to get round it side by side on the first lap; the
      // road widens towards it over kHairpinFlare.
      double nearest = 1e30;
      for (const auto& [from, to] : hairpinParts) nearest = std::min(nearest, std::max({from - s, s - to, 0.0}));
      if (nearest < kHairpinFlare) {
        const double t = 1.0 - nearest / kHairpinFlare;
        const double share = t * t * (3.0 - 2.0 * t);
        point.width = std::max(point.width, static_cast<float>(point.width + share * (CircuitLimits::kHairpinWidth - point.width)));
      }
    }
    // Crests and dips eased where a car at racing speed would take off or strike the road.
    const std::vector<double> levelSpeed = LevelSpeeds(flat, points, pointAt);
    std::vector<bool> pinned(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) pinned[static_cast<size_t>(k)] = inHairpin(pointAt[static_cast<size_t>(k)]);
    EaseVerticalBends(points, pointAt, length, levelSpeed, pinned);
    const CentreLine line(points, true);
    GeneratedCircuitFacts facts;
    if (const std::string fault = Judge(line, facts); !fault.empty()) {
      lastFault = fault;
      continue;
    }
    MeasureVerticalBends(line, pointAt, length, levelSpeed, facts);
    if (facts.hardestCrestLift > CircuitLimits::kCrestLift || facts.hardestDipLoad > CircuitLimits::kDipLoad) {
      lastFault = "vertical bend";
      continue;
    }
    // The start line where the road before it is straightest (the grid stands there).
    double bestStart = 0.0, bestTurn = 1e30;
    for (double s = kGridRoad; s < facts.length; s += 10.0) {
      double turn = 0.0;
      for (double back = -30.0; back <= kGridRoad; back += 5.0) turn += std::fabs(line.PlanCurvatureAt(s - back));
      if (turn < bestTurn && !inHairpin(s)) {
        bestTurn = turn;
        bestStart = s;
      }
    }
    facts.widest = facts.narrowest = points.front().width;
    for (const TrackControlPoint& point : points) {
      facts.widest = std::max(facts.widest, point.width);
      facts.narrowest = std::min(facts.narrowest, point.width);
      facts.steepestBank = std::max(facts.steepestBank, std::fabs(point.bank));
    }
    facts.hairpins = plan->hairpins;
    facts.narrowestHairpin = 0.0f;
    for (int k = 0; k < count; ++k) {
      if (!inHairpin(pointAt[static_cast<size_t>(k)])) continue;
      const float width = points[static_cast<size_t>(k)].width;
      facts.narrowestHairpin = facts.narrowestHairpin == 0.0f ? width : std::min(facts.narrowestHairpin, width);
    }
    facts.barriers = plan->barriers;

    DataValue d = DataValue::MakeObject();
    d.Set("scene", GeneratedCircuitName(seed));
    constexpr const char* kStyles[] = {"countryside", "mountain", "beach"};
    d.Set("style", std::string(kStyles[seed % 3]));
    d.Set("barriers", std::string(plan->barriers ? "both" : "none"));
    d.Set("seed", static_cast<int64_t>(seed % 100000 + 1));
    d.Set("startLine", Number(bestStart, 1.0));
    d.Set("gridSlots", 24);
    DataValue list = DataValue::MakeArray();
    for (const TrackControlPoint& point : points) {
      DataValue entry = DataValue::MakeObject();
      DataValue p = DataValue::MakeArray();
      // Millimetres: coarser rounding on points this close puts noise into the measured curvature.
      p.Push(Number(point.position.x, 1000.0));
      p.Push(Number(point.position.y, 1000.0));
      p.Push(Number(point.position.z, 1000.0));
      entry.Set("p", std::move(p));
      entry.Set("width", Number(point.width, 10.0));
      entry.Set("bank", Number(point.bank, 10.0));
      list.Push(std::move(entry));
    }
    d.Set("points", std::move(list));
    return GeneratedCircuit{std::move(d), facts};
  }
  if (why) *why = "no draw from seed " + std::to_string(seed) + " met the limits (the last one failed on " + lastFault + ")";
  return std::nullopt;
}

}  // namespace vorn
