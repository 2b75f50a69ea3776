/*
 * Turns a track description into a layout of sampled roads, gates, start grids and roadside props.
 * BuildTrackLayout drives the order: it samples the driving path and the main road from one centre
 * line, applies the style's widths and barriers, then adds gates, grid, pit lane and sub-tracks,
 * and ends with the scenery. Scenery comes last because its props are tested against the main
 * road, the pit lane and the sub-tracks, and pushed out of their run-off. Problems found here are
 * appended to the caller's error list while building carries on with a usable substitute value.
 */
#include "race/trackbuild/TrackLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "platform/core/TextFormat.h"
#include "race/trackbuild/RunOffRoom.h"
#include "race/trackbuild/TrackLayoutParts.h"

namespace vorn {

namespace {

using engine::Vector3;

// Pads with leading zeros up to `digits` and never cuts: 7 with two digits gives "07", 123 stays
// "123".
std::string Numbered(const std::string& prefix, int number, int digits) {
  std::string text = std::to_string(number);
  if (static_cast<int>(text.size()) < digits) {
    text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
  }
  return prefix + text;
}

WaypointPose PoseOf(const RoadFrame& frame) { return {frame.position, frame.rotation}; }

/// Standing start: slots every 4 m behind the line, alternating sides (two abreast, staggered).
/// Rolling start: pairs side by side every 10 m from 25 m back.
void BuildGrid(const MainTrack& main, TrackLayout& layout, std::vector<std::string>& errors) {
  const int slots = main.description.gridSlots;
  const float width = main.path.width.front();
  // A quarter of the width at the path's first sample, for the whole grid: 2 m either side on an 8
  // m road, capped at 3 m on a 16 m one.
  const float lateral = std::min(width * 0.25f, 3.0f);
  auto slotAt = [&](double behind, float x, std::vector<WaypointPose>& out) {
    double s = main.start - behind;
    if (main.line.closed()) {
      // fmod keeps the sign of its input, so one lap is added first: a line at 10 m with a slot 30
      // m behind it on a 2000 m lap lands at 1980 m.
      s = std::fmod(s + main.line.length(), main.line.length());
    } else if (s < 0.0) {
      // An open road cannot wrap. Each slot that falls off its beginning reports its own error and
      // is put at 0, so the grid keeps its full number of slots.
      errors.push_back("track \"" + main.description.name + "\": the grid needs " +
                       engine::text::Fixed(behind, 0) + " m of road before the start line, but the road starts " +
                       engine::text::Fixed(main.start, 0) + " m before it (raise \"startLine\")");
      s = 0.0;
    }
    const RoadFrame frame = main.line.FrameAt(s);
    out.push_back({frame.position + frame.right * x, frame.rotation});
  };
  for (int k = 0; k < slots; ++k) {
    slotAt(6.0 + 4.0 * k, (k % 2 == 0 ? -lateral : lateral), layout.standingGrid);
  }
  for (int k = 0; k < slots; ++k) {
    // The integer division pairs the slots: 0 and 1 stand 25 m back, 2 and 3 stand 35 m back, even
    // ones on the left.
    slotAt(25.0 + 10.0 * (k / 2), (k % 2 == 0 ? -lateral : lateral), layout.rollingGrid);
  }
}

void BuildGates(const MainTrack& main, TrackLayout& layout) {
  const PathData& path = main.path;
  layout.lapLine = {"StartFinishLine", "Untagged", "lap", PoseOf(path.centre[0]),
                    {path.width[0] + 2.0f, 4.0f, 1.0f}, {0.0f, 2.0f, 0.0f}};
  int number = 0;
  for (const CheckpointDescription& gate : main.description.checkpoints) {
    CheckpointPlacement placement;
    placement.number = number;
    // The gate snaps to a waypoint, and its pose and width both come from that waypoint, so it can
    // stand slightly off the described distance.
    placement.waypoint = main.WaypointAt(gate.distance);
    placement.extraTime = gate.extraTime;
    const float width = path.width[static_cast<size_t>(placement.waypoint)];
    placement.gate = {Numbered("CheckPoint_", number, 2) + (gate.speedTrap ? "_SpeedTrap" : ""), "Untagged",
                      gate.speedTrap ? "speedTrap" : "checkpoint",
                      PoseOf(path.centre[static_cast<size_t>(placement.waypoint)]),
                      {width + 4.0f, 5.0f, 2.0f}, {0.0f, 2.5f, 0.0f}};
    layout.checkpoints.push_back(placement);
    ++number;
  }
}

struct PropKind {
  const char* kind;
  Vector3 size;
  float minGap;  ///< m beyond the verge
  float spread;  ///< m of random extra distance
};

// Repeating a kind raises its odds, since entries are drawn evenly: two of the three mountain
// entries are trees. An unlisted style such as "countryside" gets the last list.
std::vector<PropKind> PropsOfStyle(const std::string& style) {
  if (style == "city") {
    return {{"building", {20, 30, 20}, 4, 6}, {"tower", {16, 60, 16}, 6, 8}, {"lamp", {0.3f, 7, 0.3f}, 0.5f, 0.5f}};
  }
  if (style == "mountain") {
    return {{"rock", {5, 3, 4}, 4, 10}, {"tree", {3, 11, 3}, 5, 14}, {"tree", {3, 9, 3}, 6, 18}};
  }
  if (style == "ice") {
    return {{"snowbank", {7, 2, 3}, 2, 3}, {"rock", {4, 2.5f, 4}, 6, 12}, {"tree", {3, 9, 3}, 8, 16}};
  }
  if (style == "beach") {
    return {{"palm", {1, 9, 1}, 3, 6}, {"palm", {1, 11, 1}, 4, 8}, {"building", {16, 14, 16}, 10, 10}};
  }
  return {{"tree", {6, 9, 6}, 5, 16}, {"tree", {5, 7, 5}, 8, 20}, {"building", {10, 7, 14}, 14, 16}};
}

/// True when a prop of this size at `position` stays clear of every road.
bool ClearOfRoads(const TrackLayout& layout, Vector3 position, float radius) {
  auto clear = [&](const RoadSamples& road) {
    for (size_t i = 0; i < road.centre.size(); ++i) {
      // Uses the wider half of the road for both sides. With a 6 m half, 1 m kerb, 5 m verge and 3
      // m prop radius, the prop's centre must be 15 m from each sample. Height is ignored, so a
      // road passing above or below counts too.
      const float reach = std::max(road.widthLeft[i], road.widthRight[i]) + road.kerbWidth + road.vergeWidth + radius;
      const float dx = position.x - road.centre[i].x;
      const float dz = position.z - road.centre[i].z;
      if (dx * dx + dz * dz < reach * reach) {
        return false;
      }
    }
    return true;
  };
  if (!clear(layout.mainRoad) || (layout.pit && !clear(layout.pit->road))) {
    return false;
  }
  return std::all_of(layout.subTracks.begin(), layout.subTracks.end(),
                     [&](const SubTrackLayout& sub) { return clear(sub.road); });
}

// Holds pointers to the road's sample lists, so the road must outlive the result and stay where it
// is.
RunOffRoad RunOffOf(const RoadSamples& road) {
  return {&road.centre, &road.right, &road.widthLeft, &road.widthRight, road.closed, road.barrierLeft, road.barrierRight};
}

// At yaw 0 the first axis is +x and the second +z, so size.x is measured across the heading and
// size.z along it, matching yaws made with atan2(forward.x, forward.z).
PropFootprint FootprintOf(Vector3 position, float yawDegrees, Vector3 size) {
  const float yaw = yawDegrees * engine::kDeg2Rad;
  return {position, {std::cos(yaw), 0.0f, -std::sin(yaw)}, {std::sin(yaw), 0.0f, std::cos(yaw)}, 0.5f * size.x,
          0.5f * size.z};
}

/// How far (m) a prop may move out of the run-off before it is better left out.
constexpr float kFurthestMove = 20.0f;

/// The run-off of every road of the layout, worked out once for the scenery.
class RunOffGuard {
 public:
  // Keeps pointers into the layout's roads, so the roads must be finished before this is built and
  // must not be moved or resized while it is in use.
  explicit RunOffGuard(const TrackLayout& layout) {
    Add(layout.mainRoad);
    if (layout.pit) Add(layout.pit->road);
    for (const SubTrackLayout& sub : layout.subTracks) Add(sub.road);
  }

  /// Moves a solid prop along `away` (unit, horizontal) until no road's run-off holds it; none
  /// when that place is far from where it was meant to stand (the prop then goes).
  std::optional<Vector3> KeepClear(Vector3 position, float yaw, Vector3 size, Vector3 away) const {
    const Vector3 start = position;
    // Repeated because leaving one road's run-off can enter another's. Each pass moves by the
    // largest shortfall plus 0.5 m, so 3 m short means a 3.5 m move. A prop still inside on the
    // eighth pass is given up.
    for (int attempt = 0; attempt < 8; ++attempt) {
      float shortfall = 0.0f;
      for (size_t r = 0; r < roads_.size(); ++r) {
        RunOffIntrusion intrusion;
        if (FindRunOffIntrusion(roads_[r], needs_[r], FootprintOf(position, yaw, size), intrusion)) {
          shortfall = std::max(shortfall, intrusion.shortfall());
        }
      }
      if (shortfall <= 0.0f) {
        if ((position - start).Magnitude() > kFurthestMove) return std::nullopt;
        return position;
      }
      position = position + away * (shortfall + 0.5f);
    }
    return std::nullopt;
  }

 private:
  void Add(const RoadSamples& road) {
    roads_.push_back(RunOffOf(road));
    // Entry r of needs_ belongs to entry r of roads_, so the two lists must grow together.
    needs_.push_back(RunOffNeeded(roads_.back()));
  }
  std::vector<RunOffRoad> roads_;
  std::vector<RunOffNeed> needs_;
};

void BuildScenery(const MainTrack& main, TrackLayout& layout) {
  const RunOffGuard runOff(layout);
  // Seeded from the description, so the same track gets the same scenery. Kind, side and distance
  // are drawn before a prop can be dropped, so dropping one does not shift the draws of those
  // after it.
  engine::Random random(main.description.seed);
  const std::vector<PropKind> kinds = PropsOfStyle(main.description.style);
  const bool city = main.description.style == "city";
  const double spacing = city ? 45.0 : 65.0;
  const double total = main.line.length();
  const RoadSamples& road = layout.mainRoad;
  for (double s = spacing * 0.5; s < total; s += spacing) {
    // Relies on the integer Range leaving out its upper bound; otherwise the index could run past
    // the list.
    const PropKind& kind = kinds[static_cast<size_t>(random.Range(0, static_cast<int>(kinds.size())))];
    const float side = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
    const RoadFrame frame = main.line.FrameAt(s);
    const float radius = 0.5f * std::max(kind.size.x, kind.size.z);
    // On a 12 m country road the larger tree stands at least 6 + 1 + 5 + 5 + 3 = 20 m from the
    // centre line, plus up to 16 m of random spread.
    const float distance = 0.5f * main.line.WidthAt(s) + road.kerbWidth + road.vergeWidth + kind.minGap + radius +
                           random.Range(0.0f, kind.spread);
    const float yaw = std::atan2(frame.forward.x, frame.forward.z) * engine::kRad2Deg;
    Vector3 position = frame.position + frame.flatRight * (side * distance);
    if (!ClearOfRoads(layout, position, radius + 1.0f)) {
      continue;
    }
    // A solid prop in the ground a car running wide can reach moves further out (or goes).
    if (kind.kind != std::string("lamp")) {
      const std::optional<Vector3> moved = runOff.KeepClear(position, yaw, kind.size, frame.flatRight * side);
      // Checked again after the move, because going outwards from this road can bring the prop up
      // against another part of the lap, the pit lane or a sub-track.
      if (!moved || !ClearOfRoads(layout, *moved, radius + 1.0f)) {
        continue;
      }
      position = *moved;
    }
    layout.props.push_back({kind.kind, position, yaw, kind.size, kind.kind != std::string("lamp")});
  }
  // Grandstands face the start line from the side away from the pit lane.
  const float standSide = layout.pit ? -static_cast<float>(main.description.pitLane->side) : 1.0f;
  for (double offset : {-70.0, 40.0}) {
    // Without this test LineDistance would clamp the stand to the beginning of the open road
    // instead of leaving it out.
    if (!main.line.closed() && main.start + offset < 0.0) {
      continue;
    }
    // With a 3000 m lap and the start line at 500 m, the offset of -70 becomes 2930 and lands at
    // 430 m on the centre line.
    const double s = main.LineDistance(offset < 0.0 && main.line.closed() ? offset + total : offset);
    const RoadFrame frame = main.line.FrameAt(s);
    const Vector3 size{10.0f, 12.0f, 50.0f};  // long side along the road
    // The 8 m reaches the stand's centre; half its 10 m depth leaves 3 m between the verge and its
    // near side.
    const float distance = 0.5f * main.line.WidthAt(s) + road.kerbWidth + road.vergeWidth + 8.0f;
    // Turned so that its seats (rising from its local -x side) look at the road.
    const float yaw = std::atan2(frame.forward.x, frame.forward.z) * engine::kRad2Deg + (standSide > 0.0f ? 0.0f : 180.0f);
    const Vector3 placed = frame.position + frame.flatRight * (standSide * distance);
    const std::optional<Vector3> moved = runOff.KeepClear(placed, yaw, size, frame.flatRight * standSide);
    if (ClearOfRoads(layout, placed, 6.0f) && moved && ClearOfRoads(layout, *moved, 6.0f)) {
      const Vector3 position = *moved;
      layout.props.push_back({"grandstand", position, yaw, size, true});
    }
  }
  for (const SubTrackLayout& sub : layout.subTracks) {
    if (!sub.open) {
      // A closed branch is blocked where it leaves, so nobody drives it by mistake.
      const Vector3 forward = sub.entranceGate.pose.rotation * Vector3::Forward();
      // Placed without the clearance tests used above, since it is meant to stand on the road. It
      // spans the width of the entrance gate.
      layout.props.push_back({"roadBlock", sub.entranceGate.pose.position,
                              std::atan2(forward.x, forward.z) * engine::kRad2Deg,
                              {sub.entranceGate.size.x, 1.2f, 1.0f}, true});
    }
  }
}

}  // namespace

// Converts a distance from the start line into one along the centre line. The second fmod handles
// negative sums: start 100, lap distance -300 and length 1000 give -200, then 800. Open tracks
// clamp to their ends instead.
double MainTrack::LineDistance(double lapDistance) const {
  if (line.closed()) {
    return std::fmod(std::fmod(start + lapDistance, line.length()) + line.length(), line.length());
  }
  return std::clamp(start + lapDistance, 0.0, line.length());
}

int MainTrack::WaypointAt(double lapDistance) const {
  const std::vector<float>& d = path.distance;
  const int n = static_cast<int>(d.size());
  if (line.closed()) {
    // Waypoints sit every L / n round the loop (the last distance entry is the lap length itself).
    const double step = length() / n;
    const long index = std::lround(lapDistance / step);
    // Wraps both ways: with 100 waypoints 10 m apart, 996 m rounds to index 100 and becomes 0, and
    // -10 m becomes 99.
    return static_cast<int>(((index % n) + n) % n);
  }
  int best = 0;
  // The strict comparison keeps the earlier waypoint when two are equally near.
  for (int i = 1; i < n; ++i) {
    if (std::fabs(d[static_cast<size_t>(i)] - lapDistance) < std::fabs(d[static_cast<size_t>(best)] - lapDistance)) {
      best = i;
    }
  }
  return best;
}

RoadSamples SampleRoad(const std::string& name, const CentreLine& line, double begin, double end, double spacing,
                       bool closed) {
  RoadSamples road;
  road.name = name;
  road.closed = closed;
  // The spacing is stretched or shrunk to fit a whole number of intervals: 1003 m at 4 m gives 251
  // intervals of about 3.996 m.
  const int intervals = std::max(2, static_cast<int>(std::lround((end - begin) / spacing)));
  // A closed road leaves out the end point, which would repeat the first; an open road needs it to
  // reach `end`.
  const int count = closed ? intervals : intervals + 1;
  for (int i = 0; i < count; ++i) {
    const double s = begin + (end - begin) * i / intervals;
    const RoadFrame frame = line.FrameAt(s);
    road.centre.push_back(frame.position);
    road.right.push_back(frame.right);
    road.widthLeft.push_back(0.5f * line.WidthAt(s));
    road.widthRight.push_back(0.5f * line.WidthAt(s));
  }
  return road;
}

void ApplyStyle(const TrackDescription& description, RoadSamples& road) {
  const std::string& style = description.style;
  if (style == "city") {
    road.kerbWidth = 0.5f;
    road.vergeWidth = 1.5f;
    road.terrainWidth = 10.0f;
  } else if (style == "mountain") {
    road.kerbWidth = 1.0f;
    road.vergeWidth = 3.0f;
    road.terrainWidth = 25.0f;
  } else {
    road.kerbWidth = 1.0f;
    road.vergeWidth = 5.0f;
    road.terrainWidth = 30.0f;
  }
  std::string barriers = description.barriers;
  // An empty setting lets the style decide, while an explicit one wins, so a city track can still
  // ask for "none".
  if (barriers.empty()) {
    barriers = (style == "city" || style == "mountain") ? "both" : "none";
  }
  road.barrierLeft = barriers == "both" || barriers == "left";
  road.barrierRight = barriers == "both" || barriers == "right";
}

TrackLayout BuildTrackLayout(const TrackDescription& description, std::vector<std::string>& errors) {
  TrackLayout layout;
  layout.description = description;
  const CentreLine line(description.points, description.closed);
  double start = description.startLine;
  if (description.closed) {
    // Brings a start line beyond the lap back onto it: 3200 m on a 3000 m lap becomes 200 m.
    start = std::fmod(start, line.length());
    layout.main = SampleClosedPath(line, start, description.spacing);
    // The road is sampled from the centre line's own beginning, while the driving path above is
    // sampled from the start line, so equal indices in the two do not mean the same place.
    layout.mainRoad = SampleRoad("MainRoad", line, 0.0, line.length(), description.spacing, true);
  } else {
    const double end = line.length() - description.runout;
    if (end - start < 200.0) {
      errors.push_back("track \"" + description.name + "\": the open track is shorter than 200 m between its start line and its run-out");
    }
    // Keeps at least 20 m between the path's two ends even after the error above, so the remaining
    // steps still have a path to work on.
    layout.main = SampleOpenPath(line, start, std::max(end, start + 20.0), description.spacing, true);
    layout.mainRoad = SampleRoad("MainRoad", line, 0.0, line.length(), description.spacing, false);
  }
  ApplyStyle(description, layout.mainRoad);
  const MainTrack main{description, line, layout.main, start};
  BuildGates(main, layout);
  BuildGrid(main, layout, errors);
  layout.pit = BuildPitLane(main, errors);
  layout.subTracks = BuildSubTracks(main, errors);
  // These pointers lead into the layout itself, so no sub-track may be added or removed until
  // CutAprons has returned.
  std::vector<RoadSamples*> roads = {&layout.mainRoad};
  if (layout.pit) roads.push_back(&layout.pit->road);
  for (SubTrackLayout& sub : layout.subTracks) roads.push_back(&sub.road);
  CutAprons(roads);
  BuildScenery(main, layout);
  return layout;
}

}  // namespace vorn
