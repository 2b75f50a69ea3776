/*
 * Loads a built track into a world and lists what is wrong with it as readable lines; an empty
 * list means that no problem was found. CheckTrack needs a world that is already filled, as
 * LoadTrackRoots does it. It looks for the managers first, stops if the waypoint data is not
 * prepared, and then works through paths, checkpoints, pits, sub-tracks, gates, grid, surfaces and
 * scenery. CheckSceneReferences loads a scene itself and turns the loader's log into problems. The
 * checks pass their findings to a Report, which groups them by kind and caps each group.
 */
#include "race/trackbuild/TrackChecker.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFiles.h"
#include "platform/scene/World.h"
#include "race/car/RoadDip.h"
#include "race/track/TrackGate.h"
#include "race/track/TrackInfo.h"
#include "race/track/TrackRadius.h"
#include "race/track/TrackProp.h"
#include "race/track/TrackSurface.h"
#include "race/track/VornCheckPoints.h"
#include "race/track/VornManager.h"
#include "race/track/VornWPManager.h"
#include "race/trackbuild/TrackSceneBuilder.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using engine::text::Fixed;

/// One driven path's data, whether the main track's or a sub-track's.
struct PathView {
  // The label is owned, but the arrays below are references into the manager or sub-track the view
  // was made from, so a view must not outlive that object.
  std::string label;
  const std::vector<engine::Handle<Transform>>& waypoints;
  const std::vector<engine::Handle<Transform>>& left;
  const std::vector<engine::Handle<Transform>>& right;
  const std::vector<int>& leftMap;
  const std::vector<int>& rightMap;
  const std::vector<float>& distance;
  const std::vector<float>& radius;
  const std::vector<float>& radiusHill;
  const std::vector<float>& bank;
  // The stored waypoint count, which SizesMatch compares with the real size of the waypoint array.
  int numSegments;
  // True where the last waypoint joins the first, so that neighbours wrap round.
  bool closed;
};

// Serves VornWPManager and VornSubTrackData alike because both use the same field names. The loop
// flag is passed separately: the main track takes it from AutoClose, sub-tracks are open. The
// order of the values must follow PathView's fields; several neighbours share a type, so a swap
// would still compile.
template <typename Data>
PathView ViewOf(std::string label, const Data& data, bool closed) {
  return {std::move(label), data.waypointsSerialized, data.waypointsLeftSerialized, data.waypointsRightSerialized,
          data.currentWaypointLeft1, data.currentWaypointRight1, data.SegmentDistanceFromStart1, data.radius1,
          data.radiusHill1, data.bankedAngle1, data.numSegments, closed};
}

/// Collects problems, keeping at most a few lines per kind so a badly broken track stays readable.
class Report {
 public:
  void Add(const std::string& kind, const std::string& line) {
    // The count rises even when the line is not kept, so Finish can tell how many were left out.
    if (++CountOf(kind) <= kShownPerKind) {
      lines_.push_back(line);
    }
  }
  // Seven problems of one kind give five lines and then "2 more like these". The summaries are
  // appended to the stored lines, so call this once, at the end; a second call would add them
  // again.
  std::vector<std::string> Finish() {
    for (const auto& [kind, count] : counts_) {
      if (count > kShownPerKind) {
        lines_.push_back(kind + ": " + std::to_string(count - kShownPerKind) + " more like these");
      }
    }
    return lines_;
  }

 private:
  static constexpr int kShownPerKind = 5;
  // The returned reference points into the vector. Use it before the next call, which may add a
  // kind and move the entries.
  int& CountOf(const std::string& kind) {
    for (auto& [k, count] : counts_) {
      if (k == kind) return count;
    }
    counts_.emplace_back(kind, 0);
    return counts_.back().second;
  }
  std::vector<std::string> lines_;
  std::vector<std::pair<std::string, int>> counts_;  ///< in the order kinds first appeared
};

// Guards the later checks of a path, which index these arrays by waypoint number and dereference
// the waypoints. It goes through all sizes and waypoints before answering, so one run shows more
// than the first mismatch. The left and right limits are not compared here: they may have a count
// of their own and are reached through the maps.
bool SizesMatch(const PathView& path, Report& report) {
  const size_t n = path.waypoints.size();
  bool ok = true;
  auto expect = [&](std::string_view name, size_t size) {
    if (size != n) {
      report.Add(path.label + " sizes", path.label + ": " + std::string(name) + " has " + std::to_string(size) +
                                            " entries for " + std::to_string(n) + " waypoints");
      ok = false;
    }
  };
  // A negative count becomes 0 before the cast; cast directly, it would show up in the message as
  // a huge unsigned number.
  expect("numSegments", static_cast<size_t>(std::max(path.numSegments, 0)));
  expect("currentWaypointLeft1", path.leftMap.size());
  expect("currentWaypointRight1", path.rightMap.size());
  expect("SegmentDistanceFromStart1", path.distance.size());
  expect("radius1", path.radius.size());
  expect("radiusHill1", path.radiusHill.size());
  expect("bankedAngle1", path.bank.size());
  for (size_t i = 0; i < n; ++i) {
    if (!path.waypoints[i]) {
      report.Add(path.label + " missing", path.label + ": waypoint " + std::to_string(i) + " is missing");
      ok = false;
    }
  }
  return ok && n >= 2;
}

void CheckLimitSide(const PathView& path, size_t i, bool leftSide, Report& report) {
  const auto& map = leftSide ? path.leftMap : path.rightMap;
  const auto& limits = leftSide ? path.left : path.right;
  const char* side = leftSide ? "left" : "right";
  const int j = map[i];
  // The order of the tests matters: the index is proved to be in range before it is used to look
  // for an empty handle. The return then keeps the side test from using a limit that is not there.
  if (j < 0 || j >= static_cast<int>(limits.size()) || !limits[static_cast<size_t>(j)]) {
    report.Add(path.label + " maps", path.label + ": the " + side + " map of waypoint " + std::to_string(i) +
                                         " names limit waypoint " + std::to_string(j) + ", which does not exist");
    return;
  }
  // The limit is moved into the waypoint's own frame, where x is the sideways offset, negative to
  // the left. A left limit at x = -4.5 passes, one at 0.2 is reported, and x = 0 is wrong for
  // either side.
  const float x = path.waypoints[i]->InverseTransformPoint(limits[static_cast<size_t>(j)]->position()).x;
  if (leftSide ? x >= 0.0f : x <= 0.0f) {
    report.Add(path.label + " sides", path.label + ": " + side + " limit waypoint " + std::to_string(j) +
                                          " of waypoint " + std::to_string(i) + " is not on its " + side + " (x = " +
                                          Fixed(x, 2) + " m)");
  }
}

/// Slowest speed (m/s) a racing car must be able to hold anywhere on a road: a bend of the road
/// that no car takes at this speed is a kink in the geometry, not a corner.
constexpr float kSensibleSpeed = 15.0f;
/// Road (m) either side of a waypoint over which a vertical bend is measured.
constexpr float kBendSpan = 8.0f;
/// Fastest roll (degrees per second) a car's body follows when the bank changes under it.
constexpr float kRollRate = 60.0f;

// A dip is judged at the load the driver takes dips at (kDipLoad, race/car/RoadDip.h): past it the
// body strikes the road.

/// Vertical bend (rad, positive upwards: a dip) over the road about kBendSpan either side of
/// waypoint i, and the run it is measured over (m); false where the path has no such road.
bool VerticalBend(const PathView& path, size_t i, float& bend, float& run) {
  const size_t n = path.waypoints.size();
  const Vector3 middle = path.waypoints[i]->position();
  const auto reach = [&](long direction) -> const Transform* {
    // Walks outwards until a waypoint is kBendSpan away as seen from above, so the bend covers a
    // similar stretch of road whether waypoints are dense or sparse. Stopping short of half the
    // path keeps the two walks on a loop from passing each other. With three waypoints or fewer
    // the loop body never runs and there is no bend to measure.
    for (long k = 1; k < static_cast<long>(n) / 2; ++k) {
      long j = static_cast<long>(i) + direction * k;
      if (path.closed) {
        // In C++ the remainder keeps the sign, hence the added n: with 100 waypoints, going back 5
        // from waypoint 2 gives -3, which becomes 97.
        j = ((j % static_cast<long>(n)) + static_cast<long>(n)) % static_cast<long>(n);
      } else if (j < 0 || j >= static_cast<long>(n)) {
        return nullptr;
      }
      const Transform* w = path.waypoints[static_cast<size_t>(j)].Get();
      if (std::hypot(w->position().x - middle.x, w->position().z - middle.z) >= kBendSpan) return w;
    }
    return nullptr;
  };
  const Transform* before = reach(-1);
  const Transform* after = reach(1);
  if (!before || !after) return false;
  const Vector3 a = before->position(), c = after->position();
  const float runIn = std::hypot(middle.x - a.x, middle.z - a.z);
  const float runOut = std::hypot(c.x - middle.x, c.z - middle.z);
  // Slope out minus slope in. Falling 1 m over 10 m and then climbing 1 m over 10 m gives about
  // 0.1 - (-0.1) = 0.2 rad, a dip; the opposite order gives a negative bend, a crest.
  bend = std::atan2(c.y - middle.y, runOut) - std::atan2(middle.y - a.y, runIn);
  // The mean of the two runs is the distance between the middles of the two slopes, over which the
  // road turns by the bend. Dividing it by the bend therefore gives the radius: 10 m on each side
  // and 0.2 rad make 50 m.
  run = 0.5f * (runIn + runOut);
  return true;
}

/// Reports the bends no car takes at kSensibleSpeed: a dip so sharp the body strikes the road, a
/// crest so sharp the car takes off, a bank that twists faster than a car's body can roll.
void CheckKinks(const PathView& path, Report& report) {
  const size_t n = path.waypoints.size();
  const float g = 9.81f;
  // Following a vertical radius r at speed v takes an acceleration of v * v / r. Over a crest only
  // gravity can supply it, so the smallest radius is 225 / 9.81, about 22.9 m. In a dip kDipLoad
  // times gravity is allowed, which divides that radius by kDipLoad.
  const float sharpestDip = kSensibleSpeed * kSensibleSpeed / (kDipLoad * g);  // m
  const float sharpestCrest = kSensibleSpeed * kSensibleSpeed / g;             // m
  // 60 degrees per second at 15 m/s allows 4 degrees of bank change per metre.
  const float steepestTwist = kRollRate / kSensibleSpeed;                      // degrees per m
  for (size_t i = 0; i < n; ++i) {
    float bend = 0.0f, run = 0.0f;
    // Nearly straight road is left out, which also keeps the division below away from zero.
    if (VerticalBend(path, i, bend, run) && std::fabs(bend) > 1e-4f) {
      const float radius = run / std::fabs(bend);
      if (bend > 0.0f ? radius < sharpestDip : radius < sharpestCrest) {
        report.Add(path.label + " kinks", path.label + ": at " + Fixed(path.distance[i], 0) + " m (waypoint " +
                                              std::to_string(i) + ") the road bends " +
                                              (bend > 0.0f ? "up through a dip" : "over a crest") + " of radius " +
                                              Fixed(radius, 1) + " m, which no car takes at " +
                                              Fixed(kSensibleSpeed * 3.6f, 0) + " km/h; smooth it");
      }
    }
    // Here n means that there is no next waypoint, as at the end of an open path; a loop compares
    // its last waypoint with the first.
    const size_t next = i + 1 < n ? i + 1 : (path.closed ? 0 : n);
    if (next < n) {
      const float length = Vector3::Distance(path.waypoints[i]->position(), path.waypoints[next]->position());
      // Waypoints within 5 cm of each other count as no twist, because dividing by so short a
      // length would blow up a tiny change of bank. A change of 10 degrees over 2 m gives 5
      // degrees per metre, above the limit of 4.
      const float twist = length > 0.05f ? std::fabs(path.bank[next] - path.bank[i]) / length : 0.0f;
      if (twist > steepestTwist) {
        report.Add(path.label + " kinks", path.label + ": at " + Fixed(path.distance[i], 0) + " m (waypoint " +
                                              std::to_string(i) + ") the bank changes by " + Fixed(twist, 2) +
                                              " degrees per metre, faster than a car rolls at " +
                                              Fixed(kSensibleSpeed * 3.6f, 0) + " km/h; smooth it");
      }
    }
  }
}

/// Speed (m/s) a bank is rolled into: at the entry of a fast bend, where banks are (90 km/h).
constexpr float kRollInSpeed = 25.0f;
/// Height (m) a road's surface may fold along the diagonal of one of its quads: more is a ridge
/// across the road that throws a car into the air.
constexpr float kFoldLimit = 0.03f;

/// How the cross slope of each road changes along it, on the surface the cars drive on. The
/// edges rise and fall with the bank, so a bank that rolls in over a short stretch bends them
/// through a dip and over a crest the centre line never shows: the bend each edge makes beyond
/// the centre line's own (from one road sample to the next, about a car's length) is judged at
/// kRollInSpeed like a dip or a crest, and named with its place. Then the built surface itself: a
/// quad that folds along its diagonal by more than kFoldLimit is a ridge across the road.
void CheckRoadSurfaces(const std::vector<TrackSurface*>& roads, Report& report) {
  const float g = 9.81f;
  // At 25 m/s the crest limit becomes 625 / 9.81, about 63.7 m, so the edges' extra bend is held
  // to a gentler curve than the centre line is in CheckKinks.
  const float sharpestDip = kRollInSpeed * kRollInSpeed / (kDipLoad * g);  // m
  const float sharpestCrest = kRollInSpeed * kRollInSpeed / g;             // m
  for (const TrackSurface* road : roads) {
    const size_t n = road->centre.size();
    // An edge point combines centre, right vector and width at the same index, so a road whose
    // arrays differ in length is passed over, its built surface included. Three samples are the
    // fewest that form a bend.
    if (n < 3 || road->right.size() != n || road->widthLeft.size() != n || road->widthRight.size() != n) continue;
    const std::string label = "road \"" + road->gameObject().name() + "\"";
    std::vector<float> along(n, 0.0f);  // m from the road's first sample
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vector3::Distance(road->centre[i - 1], road->centre[i]);
    // The end samples of an open road lack a neighbour on one side and are left out; on a loop the
    // remainders below wrap them round.
    const size_t first = road->closed ? 0 : 1, last = road->closed ? n : n - 1;
    for (size_t i = first; i < last; ++i) {
      const size_t before = (i + n - 1) % n, after = (i + 1) % n;
      // Vertical bend (rad, positive upwards) through three points and the run it takes (m).
      const auto bendOf = [](Vector3 a, Vector3 b, Vector3 c, float& run) {
        const float runIn = std::hypot(b.x - a.x, b.z - a.z), runOut = std::hypot(c.x - b.x, c.z - b.z);
        run = 0.5f * (runIn + runOut);
        return std::atan2(c.y - b.y, runOut) - std::atan2(b.y - a.y, runIn);
      };
      float centreRun = 0.0f;
      const float centreBend = bendOf(road->centre[before], road->centre[i], road->centre[after], centreRun);
      for (const bool left : {true, false}) {
        const auto edge = [&](size_t k) {
          // The left edge lies against the right vector, hence the minus sign. Any tilt in that
          // vector raises one edge and lowers the other, which is how the bank gets into the edge
          // heights.
          return road->centre[k] + road->right[k] * (left ? -road->widthLeft[k] : road->widthRight[k]);
        };
        float run = 0.0f;
        // Taking away the centre line's bend leaves what the bank adds, so a dip that the centre
        // and the edge share is not counted here.
        const float bend = bendOf(edge(before), edge(i), edge(after), run) - centreBend;
        // On the inside of a tight corner the edge points can bunch together, and a run under half
        // a metre is too short to give a usable radius.
        if (std::fabs(bend) < 1e-4f || run < 0.5f) continue;
        const float radius = run / std::fabs(bend);
        if (bend > 0.0f ? radius < sharpestDip : radius < sharpestCrest) {
          const Vector3 at = edge(i);
          report.Add(label + " edges", label + ": at " + Fixed(along[i], 0) + " m along it (x " + Fixed(at.x, 1) +
                                           ", z " + Fixed(at.z, 1) + ") its " + (left ? "left" : "right") +
                                           " edge bends " + (bend > 0.0f ? "up through a dip" : "over a crest") +
                                           " of radius " + Fixed(radius, 1) +
                                           " m where the bank changes, too sharp at " + Fixed(kRollInSpeed * 3.6f, 0) +
                                           " km/h; roll the bank in over more road");
        }
      }
    }
    // The built surface: the strips lay four corners per quad (two at a sample, two at the next).
    const TrackSurfaceMeshes meshes = road->BuildMeshes();
    const std::vector<Vector3>& v = meshes.road.vertices;
    for (size_t q = 0; q + 3 < v.size(); q += 4) {
      // Corners q and q + 3 lie on one diagonal, q + 1 and q + 2 on the other. A flat
      // parallelogram has equal sums however it is tilted, and gives 0. With three corners level
      // and the fourth raised by 0.2 m, the fold is 0.05 m and is reported.
      const float fold = 0.25f * std::fabs(v[q].y + v[q + 3].y - v[q + 1].y - v[q + 2].y);
      if (fold > kFoldLimit) {
        const Vector3 middle = (v[q] + v[q + 1] + v[q + 2] + v[q + 3]) * 0.25f;
        report.Add(label + " folds", label + ": at x " + Fixed(middle.x, 1) + ", z " + Fixed(middle.z, 1) +
                                         " its surface folds " + Fixed(fold, 2) +
                                         " m along a diagonal, a ridge across the road that throws the cars");
      }
    }
  }
}

void CheckPath(const PathView& path, Report& report) {
  if (!SizesMatch(path, report)) {
    return;
  }
  const size_t n = path.waypoints.size();
  if (path.distance[0] != 0.0f) {
    report.Add(path.label + " distance", path.label + ": the distance of waypoint 0 is " + Fixed(path.distance[0], 2) +
                                             " m, not 0");
  }
  for (size_t i = 1; i < n; ++i) {
    // Written as a negated comparison so that a NaN distance is reported as well as equal or
    // falling neighbours.
    if (!(path.distance[i] > path.distance[i - 1])) {
      report.Add(path.label + " distance", path.label + ": distances do not increase at waypoint " + std::to_string(i) +
                                               " (" + Fixed(path.distance[i - 1], 2) + " m, then " +
                                               Fixed(path.distance[i], 2) + " m)");
    }
  }
  // Summed in double so that rounding over many short segments stays small beside the tolerance
  // below.
  double measured = 0.0;
  for (size_t i = 1; i < n; ++i) {
    measured += Vector3::Distance(path.waypoints[i]->position(), path.waypoints[i - 1]->position());
  }
  if (path.closed) {
    // On a loop the piece from the last waypoint back to the first counts too, so the last
    // distance entry has to hold the length of the whole loop.
    measured += Vector3::Distance(path.waypoints[n - 1]->position(), path.waypoints[0]->position());
  }
  // The allowance is 5 cm plus one part in ten thousand: a path measured at 4000 m may differ by
  // 0.45 m.
  if (std::fabs(path.distance.back() - measured) > 0.05 + 1e-4 * measured) {
    report.Add(path.label + " length", path.label + ": the length " + Fixed(path.distance.back(), 2) +
                                           " m differs from the measured centre line, " + Fixed(measured, 2) + " m");
  }
  for (size_t i = 0; i < n; ++i) {
    CheckLimitSide(path, i, true, report);
    CheckLimitSide(path, i, false, report);
    const float r = path.radius[i];
    const float h = path.radiusHill[i];
    // Zero, negative and NaN values are reported, while an infinite radius, as on a straight,
    // passes.
    if (!(r > 0.0f) || !(h > 0.0f)) {
      report.Add(path.label + " radii", path.label + ": waypoint " + std::to_string(i) + " has radius " + Fixed(r, 2) +
                                            " m and crest radius " + Fixed(h, 2) + " m; both must be positive");
    }
    // The limit holds for a lean to either side, and a NaN bank fails the comparison and is
    // reported too.
    if (!(std::fabs(path.bank[i]) <= 60.0f)) {
      report.Add(path.label + " bank", path.label + ": waypoint " + std::to_string(i) + " is banked " +
                                           Fixed(path.bank[i], 1) + " degrees");
    }
  }
  CheckKinks(path, report);
}

/// True when the point lies on one of the scene's roads (within its edges, near its height).
bool OnRoad(const std::vector<TrackSurface*>& roads, Vector3 p, float tolerance) {
  for (const TrackSurface* road : roads) {
    const size_t n = road->centre.size();
    if (n < 2 || road->widthLeft.size() != n || road->widthRight.size() != n) continue;
    const size_t segments = road->closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
      const size_t j = (i + 1) % n;
      const Vector3 a = road->centre[i], b = road->centre[j];
      const float dx = b.x - a.x, dz = b.z - a.z;
      const float length2 = dx * dx + dz * dz;
      // Finds the nearest point of the segment as seen from above: t is how far along it the point
      // projects, held between the two ends. Two samples at the same place have length 0 and use
      // the first one, which avoids a division by zero.
      const float t = length2 > 0.0f ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / length2, 0.0f, 1.0f) : 0.0f;
      const Vector3 c = Vector3::LerpUnclamped(a, b, t);
      const float lateral = std::hypot(p.x - c.x, p.z - c.z);
      // The largest of the four widths serves for the whole segment and for both sides, so the
      // test leans towards accepting. With widths of 5 and 6 m, a point 6 m out counts as on the
      // road even on the narrower side.
      const float half = std::max(std::max(road->widthLeft[i], road->widthRight[i]),
                                  std::max(road->widthLeft[j], road->widthRight[j]));
      // The height band separates roads that cross: a point on a bridge 3 m or more above another
      // road does not count as lying on the lower one.
      if (lateral <= half + tolerance && std::fabs(p.y - c.y) < 3.0f) {
        return true;
      }
    }
  }
  return false;
}

void CheckPits(const VornWPManager& manager, engine::World& world, Report& report) {
  if (!manager.pitsActive) {
    return;
  }
  const int n = manager.numSegments;
  const int pits = static_cast<int>(manager.waypointsPitsSerialized.size());
  auto within = [](int v, int count) { return v >= 0 && v < count; };
  if (!within(manager.pitEntrance1, n) || !within(manager.pitExit1, n) || manager.pitEntrance1 == manager.pitExit1) {
    report.Add("pits", "pit lane: entrance " + std::to_string(manager.pitEntrance1) + " and exit " +
                           std::to_string(manager.pitExit1) + " must be two main-track waypoints of 0.." +
                           std::to_string(n - 1));
  }
  if (manager.numsegmentsPit1 != pits || pits == 0) {
    report.Add("pits", "pit lane: numsegmentsPit is " + std::to_string(manager.numsegmentsPit1) + " for " +
                           std::to_string(pits) + " pit waypoints");
  }
  // With no pit waypoints the range test rejects every number, so an empty lane is reported here
  // as well as above.
  if (!within(manager.initalPitNumber, pits) || !within(manager.finalPitNumber, pits) ||
      manager.initalPitNumber > manager.finalPitNumber) {
    report.Add("pits", "pit lane: the boxes " + std::to_string(manager.initalPitNumber) + ".." +
                           std::to_string(manager.finalPitNumber) + " are not pit-lane waypoints");
  }
  if (manager.pitStopSector1 < 0) {
    report.Add("pits", "pit lane: the stopping zone is negative");
  }
  for (int k = 0; k < pits; ++k) {
    const auto& waypoint = manager.waypointsPitsSerialized[static_cast<size_t>(k)];
    // The missing waypoint is caught first because the box test dereferences it. A TrackGate is
    // required only from the initial to the final pit number; other waypoints of the lane need
    // none.
    if (!waypoint) {
      report.Add("pits", "pit lane: pit waypoint " + std::to_string(k) + " is missing");
    } else if (k >= manager.initalPitNumber && k <= manager.finalPitNumber && !waypoint->gameObject().GetComponent<TrackGate>()) {
      report.Add("pits", "pit lane: pit box " + waypoint->gameObject().name() + " has no box collider");
    }
  }
  // The whole world is searched for each tag, so a second gate with the same tag is reported just
  // as a missing one is.
  for (const char* tag : {"PitEntrance", "PitExit"}) {
    const size_t count = world.FindGameObjectsWithTag(tag).size();
    if (count != 1) {
      report.Add("pits", "pit lane: " + std::to_string(count) + " gates are tagged \"" + tag + "\", not one");
    }
  }
}

void CheckSubTracks(const VornManager& manager, const VornWPManager& main, engine::World& world, Report& report) {
  const int count = static_cast<int>(manager.mainManager.size());
  // Track 0 is the main track and track k is mainManager[k - 1]. The index is used as given, so
  // the two track numbers must be checked before this is called.
  auto lengthOf = [&](int track) {
    return track == 0 ? main.numSegments : manager.mainManager[static_cast<size_t>(track - 1)].numSegments;
  };
  for (int k = 1; k <= count; ++k) {
    const VornSubTrackData& sub = manager.mainManager[static_cast<size_t>(k - 1)];
    const std::string label = "sub-track " + std::to_string(k);
    CheckPath(ViewOf(label, sub, false), report);
    // Links may only point back to earlier tracks: sub-track 2 may join track 0 or 1, but not
    // itself or track 3, so no chain of links can run in a circle. The continue keeps lengthOf
    // from indexing outside mainManager, and skips the remaining checks of this sub-track.
    if (sub.myMainTrackInitial < 0 || sub.myMainTrackInitial >= k || sub.myMainTrackEnd < 0 || sub.myMainTrackEnd >= k) {
      report.Add(label, label + ": it leaves track " + std::to_string(sub.myMainTrackInitial) + " and rejoins track " +
                            std::to_string(sub.myMainTrackEnd) + "; both must be the main track or an earlier sub-track");
      continue;
    }
    auto within = [](int v, int n) { return v >= 0 && v < n; };
    if (!within(sub.mainTrackInitialWaypoint, lengthOf(sub.myMainTrackInitial)) ||
        !within(sub.mainTrackEndWaypoint, lengthOf(sub.myMainTrackEnd))) {
      report.Add(label, label + ": its junction waypoints " + std::to_string(sub.mainTrackInitialWaypoint) + " and " +
                            std::to_string(sub.mainTrackEndWaypoint) + " are not waypoints of the tracks it joins");
    }
    // These two are main-track numbers even when the sub-track branches off another sub-track, so
    // they are held against the main count and not against lengthOf.
    if (!within(sub.myRealMainTrackInitialWaypoint, main.numSegments) ||
        !within(sub.myRealMainTrackEndWaypoint, main.numSegments)) {
      report.Add(label, label + ": its main-track junctions are not main-track waypoints");
    }
    if (!within(sub.myEntranceWP, sub.numSegments)) {
      report.Add(label, label + ": its entrance waypoint " + std::to_string(sub.myEntranceWP) + " is not one of its waypoints");
    }
    if (!(sub.myTotalDistance > 0.0f) || !(sub.avarageRadiusForSpeedSubTrack > 0.0f) ||
        !(sub.avarageRadiusForSpeedMainTrack > 0.0f)) {
      report.Add(label, label + ": its total distance and average radii must be positive");
    }
    bool gate = false;
    for (GameObject* object : world.AllObjects()) {
      const Transform* parent = object->transform().parent();
      // The sub-track's number is the parent's name from its tenth character on. It is compared as
      // a whole, so sub-track 1 does not match a parent numbered 12.
      if (object->name().find("myEntrance") != std::string::npos && parent &&
          parent->gameObject().name().size() > 9 && parent->gameObject().name().substr(9) == std::to_string(k)) {
        gate = true;
      }
    }
    if (!gate) {
      report.Add(label, label + ": no \"myEntrance\" gate under a parent numbered " + std::to_string(k));
    }
  }
}

void CheckGrid(engine::World& world, const VornWPManager& main, const std::vector<TrackSurface*>& roads, Report& report) {
  // The standing grid is compulsory and must have slots. The rolling-start container is optional:
  // the loop below skips it when it is absent.
  const GameObject* standing = world.Find("Track/Grid/GridPositionsCars");
  if (!standing || standing->transform().childCount() == 0) {
    report.Add("grid", "grid: there is no standing-start container with slots (Track/Grid/GridPositionsCars)");
    return;
  }
  // The position and heading of waypoint 0 stand for the start line; without it the slots cannot
  // be judged and the check ends.
  const Transform* line = main.waypointsSerialized.empty() ? nullptr : main.waypointsSerialized[0].Get();
  if (!line) return;
  const float lap = main.SegmentDistanceFromStart1.empty() ? 0.0f : main.SegmentDistanceFromStart1.back();
  for (const char* path : {"Track/Grid/GridPositionsCars", "Track/Grid/GridPositionsCarsRollingStart"}) {
    const GameObject* container = world.Find(path);
    if (!container) continue;
    for (const Transform* slot : container->transform().children()) {
      // The first 11 characters are "Track/Grid/", so the message names the slot by its container
      // and its own name.
      const std::string name = std::string(path).substr(11) + "/" + slot->gameObject().name();
      const Vector3 p = slot->position();
      if (!OnRoad(roads, p, 0.0f)) {
        report.Add("grid", "grid: slot " + name + " is off the road");
      }
      // Behind the line: behind waypoint 0, and (on a loop) in the last part of the lap.
      bool behind = line->InverseTransformPoint(p).z < 0.0f;
      // On a loop, large parts of the circuit can lie behind the plane of the start line. The
      // waypoint nearest to the slot must therefore also be in the last 300 m of the lap: on a
      // 4000 m lap one at 3850 m passes and one at 2000 m does not. Waypoint 0 needs its own case,
      // because its distance of 0 would look like a whole lap away.
      if (main.AutoClose && behind) {
        size_t nearest = 0;
        float best = INFINITY;
        for (size_t i = 0; i < main.waypointsSerialized.size(); ++i) {
          const float d = Vector3::Distance(main.waypointsSerialized[i]->position(), p);
          if (d < best) best = d, nearest = i;
        }
        behind = nearest == 0 || lap - main.SegmentDistanceFromStart1[nearest] < 300.0f;
      }
      if (!behind) {
        report.Add("grid", "grid: slot " + name + " is not behind the start line");
      }
      // A negative dot product means that the slot is turned more than 90 degrees from the heading
      // of waypoint 0; smaller angles are accepted.
      if (Vector3::Dot(slot->forward(), line->forward()) < 0.0f) {
        report.Add("grid", "grid: slot " + name + " does not face the way the track runs");
      }
    }
  }
}

/// The "fields" of the first component of a type anywhere in a scene file, or nullptr.
const engine::DataValue* FindComponentFields(const engine::DataValue& object, std::string_view type) {
  // An object's own components are searched before anything below it, so the first match is the
  // first in depth-first order.
  if (const engine::DataValue* components = object.Find("components"); components && components->IsArray()) {
    for (const engine::DataValue& component : components->AsArray()) {
      if (component.IsObject() && component.StringOr("type", "") == type) {
        const engine::DataValue* fields = component.Find("fields");
        static const engine::DataValue kNoFields = engine::DataValue::MakeObject();
        // A component without fields yields a shared empty object, so the caller can tell it from
        // nullptr, which means no such component. Other results point into the scene data and are
        // valid only as long as it is.
        return fields && fields->IsObject() ? fields : &kNoFields;
      }
    }
  }
  // The top level of a scene keeps its items under "objects" and an object keeps its own under
  // "children"; trying both lets one function walk the whole tree.
  for (const char* list : {"objects", "children"}) {
    if (const engine::DataValue* items = object.Find(list); items && items->IsArray()) {
      for (const engine::DataValue& item : items->AsArray()) {
        if (!item.IsObject()) continue;
        if (const engine::DataValue* found = FindComponentFields(item, type)) return found;
      }
    }
  }
  return nullptr;
}

}  // namespace

bool LoadTrackRoots(engine::World& world, const engine::DataValue& scene, const std::string& label,
                    std::vector<std::string>& problems) {
  const engine::DataValue* objects = scene.Find("objects");
  engine::DataValue roots = engine::DataValue::MakeObject();
  // Just the manager and track roots are copied into a small scene of their own, so other root
  // objects, such as those merged in from a base, are not built.
  engine::DataValue list = engine::DataValue::MakeArray();
  if (objects && objects->IsArray()) {
    for (const engine::DataValue& object : objects->AsArray()) {
      const std::string name = object.StringOr("name", "");
      if (name == kManagerRootName || name == kTrackRootName) list.Push(object);
    }
  }
  // The test comes before anything is built, so a failed call leaves the world as it was. A third
  // root with one of these names fails it too.
  if (list.Size() != 2) {
    problems.push_back(label + ": the scene has no \"" + std::string(kManagerRootName) + "\" and \"" + kTrackRootName +
                       "\" root objects; it is not a built track");
    return false;
  }
  roots.Set("objects", std::move(list));
  // The true that follows means that the roots were found and handed to the loader; what the
  // loader logs is not added to the problems.
  engine::BuildObjects(world, roots, label, world.scenes().activeScene().handle);
  return true;
}

std::vector<std::string> CheckTrack(engine::World& world) {
  Report report;
  VornWPManager* main = world.FindObjectOfType<VornWPManager>();
  VornManager* manager = world.FindObjectOfType<VornManager>();
  if (!main || !manager) {
    report.Add("managers", "the scene has no waypoint manager and race manager");
    return report.Finish();
  }
  // The later checks read the prepared arrays, so unprepared data ends the run with this one line
  // instead of a series of follow-on errors.
  if (!main->trackDataPrepared) {
    report.Add("managers", std::string(VornWPManager::kNotPreprocessedError));
    return report.Finish();
  }
  CheckPath(ViewOf("main track", *main, main->AutoClose), report);
  for (size_t i = 0; i < main->checkPoints.size(); ++i) {
    const VornCheckPoints* checkpoint = main->checkPoints[i].Get();
    // A checkpoint's number must equal its place in the list, counted from 0, and its waypoint
    // must be one of the main track's.
    if (!checkpoint) {
      report.Add("checkpoints", "checkpoint " + std::to_string(i) + " is missing");
    } else if (checkpoint->myCheckPointNumber != static_cast<int>(i) || checkpoint->myCheckPointWaypoint < 0 ||
               checkpoint->myCheckPointWaypoint >= main->numSegments) {
      report.Add("checkpoints", "checkpoint " + std::to_string(i) + " has number " +
                                    std::to_string(checkpoint->myCheckPointNumber) + " and waypoint " +
                                    std::to_string(checkpoint->myCheckPointWaypoint));
    }
  }
  CheckPits(*main, world, report);
  CheckSubTracks(*manager, *main, world, report);

  const std::vector<TrackSurface*> roads = world.FindObjectsOfType<TrackSurface>();
  // Gates of kind "pitBox" are exempt from the road test. The others may stand up to 0.5 m beyond
  // the road's edge, a margin that grid slots do not get.
  for (const TrackGate* gate : world.FindObjectsOfType<TrackGate>()) {
    if (gate->kind != "pitBox" && !OnRoad(roads, gate->transform().position(), 0.5f)) {
      report.Add("gates", "gate \"" + gate->gameObject().name() + "\" is off the road");
    }
  }
  CheckGrid(world, *main, roads, report);
  CheckRoadSurfaces(roads, report);
  // This check and the run-off check below fill plain vectors; passing their lines through the
  // Report puts them under the same cap per kind.
  std::vector<std::string> clearance;
  CheckRoadClearance(roads, clearance);
  for (const std::string& line : clearance) report.Add("roads", line);
  std::vector<std::string> runOff;
  CheckRunOff(roads, world.FindObjectsOfType<TrackProp>(), runOff);
  for (const std::string& line : runOff) report.Add("scenery", line);
  // The track info is optional. Where there is one, its lap length may differ from the last
  // waypoint distance by at most 5 cm.
  if (const TrackInfo* info = world.FindObjectOfType<TrackInfo>();
      info && !main->SegmentDistanceFromStart1.empty() &&
      std::fabs(info->lapLength - main->SegmentDistanceFromStart1.back()) > 0.05f) {
    report.Add("info", "the track info gives a lap of " + Fixed(info->lapLength, 2) + " m, the waypoints " +
                           Fixed(main->SegmentDistanceFromStart1.back(), 2) + " m");
  }
  return report.Finish();
}

std::vector<std::string> CheckSceneReferences(engine::World& world, const engine::DataValue& scene,
                                              const std::string& label) {
  Report report;
  {
    // The loader names every reference to nothing, unknown type or field and value of the wrong
    // type; each such line is a problem of the scene.
    engine::LogCapture capture(/*silenceConsole=*/true);
    // The capture has to exist before this call, because the loader's log is the only account of
    // what went wrong that is read here. The block around both ends the capture before the checks
    // that follow.
    engine::BuildObjects(world, scene, label, world.scenes().activeScene().handle);
    for (const engine::LogEntry& entry : capture.Entries()) {
      if (entry.level != engine::LogLevel::Message) {
        report.Add("load", entry.text);
      }
    }
  }
  const engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  // Given an error code, is_regular_file returns false instead of throwing, so a path that cannot
  // be examined is reported as a template that does not exist.
  std::error_code error;
  for (GameObject* object : world.AllObjects()) {
    for (engine::Component* component : object->AllComponents()) {
      const engine::TypeInfo* info = registry.FindFor(*component);
      if (!info) continue;
      for (const engine::FieldInfo& field : info->fields) {
        if (!field.templates) continue;
        for (const std::string& path : field.templates(component)) {
          if (!std::filesystem::is_regular_file(engine::Resources::PathOf(path + ".json"), error)) {
            report.Add("templates", "object \"" + object->name() + "\", component \"" + info->name + "\", field \"" +
                                        field.name + "\": the template \"" + path + "\" does not exist");
          }
        }
      }
    }
  }
  // The car set-up sits above the track in the game, so it is read by its file names here.
  const engine::DataValue* placeCars = FindComponentFields(scene, "VornPlaceCars");
  // Both lookups work on the scene data and not on the world, and either may be null.
  const engine::DataValue* settings = FindComponentFields(scene, "VornLevelLoadVariables");
  if (placeCars) {
    // Without settings, or without the key, the start type counts as 0 and only the standing grid
    // is required; a value of 1 asks for the rolling-start grid as well.
    const bool rolling = settings && settings->NumberOr("raceStartType", 0.0) == 1.0;
    const auto needGrid = [&](const char* field) {
      const engine::DataValue* reference = placeCars->Find(field);
      // A grid field is expected to be an object whose "ref" holds the container's path as text;
      // any other shape counts as naming no container.
      const engine::DataValue* path = reference && reference->IsObject() ? reference->Find("ref") : nullptr;
      if (!path || !path->IsString()) {
        report.Add("grid", std::string("the car set-up's \"") + field + "\" names no grid container");
        return;
      }
      const GameObject* grid = world.Find(path->AsString());
      if (grid && grid->transform().childCount() == 0) {
        report.Add("grid", std::string("the car set-up's \"") + field + "\" container \"" + path->AsString() +
                               "\" has no slots");
      }  // a path to nothing is already reported by the load
    };
    needGrid("gridPositionsCars");
    if (rolling) {
      needGrid("gridPositionsCarsRollingStart");
    }
  } else if (settings) {
    // A scene with neither component gets no grid line at all: a bare track without race settings
    // is accepted.
    report.Add("grid", "the scene has level-load settings but no car set-up (VornPlaceCars)");
  }
  return report.Finish();
}

}  // namespace vorn
