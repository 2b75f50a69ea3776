// Sub-tracks: branches that leave a track (the main track or an earlier branch) at one of its
// waypoints and rejoin a track at another. A branch's own waypoints lie strictly between the
// two junction waypoints, so a car switching tracks never sees the same point twice.

#include <algorithm>
#include <cmath>
#include <functional>

#include "race/trackbuild/TrackLayoutParts.h"

namespace vorn {

namespace {

using engine::Vector3;

/// Per-branch values the later branches need.
struct BranchLinks {
  // A path's distances count from its own first waypoint, so the two stretches that tie it to its
  // junctions are kept here and added to the lap lengths.
  float gapStart = 0.0f;  ///< junction to the branch's first waypoint (m)
  float gapEnd = 0.0f;    ///< branch's last waypoint to the rejoining junction (m)
};

// On a tie the earlier waypoint wins: with waypoints at 0, 4 and 8 m, a distance of 6 gives index
// 1. An empty path gives 0.
int NearestByDistance(const PathData& path, double distance) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(path.size()); ++i) {
    if (std::fabs(path.distance[static_cast<size_t>(i)] - distance) <
        std::fabs(path.distance[static_cast<size_t>(best)] - distance)) {
      best = i;
    }
  }
  return best;
}

// Averages from first to last, both included. On a closed track the walk may pass the end: with
// 100 samples, 95 to 4 takes in 10 of them. The cap keeps a straight's infinite radius from making
// the mean infinite. The vector must not be empty.
float AverageRadius(const std::vector<float>& radius, int first, int last, bool wraps) {
  const int n = static_cast<int>(radius.size());
  double sum = 0.0;
  int count = 0;
  for (int i = first;; i = (i + 1) % n) {
    sum += std::min(radius[static_cast<size_t>(i)], kAverageRadiusCap);
    ++count;
    if (i == last || count > n || (!wraps && i == n - 1)) {
      break;
    }
  }
  return count > 0 ? static_cast<float>(sum / count) : 0.0f;
}

}  // namespace

std::vector<SubTrackLayout> BuildSubTracks(const MainTrack& main, std::vector<std::string>& errors) {
  std::vector<SubTrackLayout> subs;
  std::vector<BranchLinks> links;
  const PathData& mainPath = main.path;
  // Track 0 is the main track and track k is the branch at subs[k - 1], so a branch can only refer
  // to branches listed before it. The result refers into subs and must not be used after the
  // push_back below, which may move the elements.
  auto pathOf = [&](int track) -> const PathData& {
    return track == 0 ? mainPath : subs[static_cast<size_t>(track - 1)].path;
  };
  // Lap distance from the start line to waypoint i of a track, and from waypoint e of a track to the finish.
  std::function<float(int, int)> fromStart = [&](int track, int i) -> float {
    if (track == 0) return mainPath.distance[static_cast<size_t>(i)];
    const SubTrackLayout& sub = subs[static_cast<size_t>(track - 1)];
    return fromStart(sub.fromTrack, sub.initialWaypoint) + links[static_cast<size_t>(track - 1)].gapStart +
           sub.path.distance[static_cast<size_t>(i)];
  };
  // The mirror of fromStart: the rest of this track, the gap to its rejoining junction, then
  // onward from there until the main track's finish.
  std::function<float(int, int)> toFinish = [&](int track, int e) -> float {
    if (track == 0) return mainPath.length() - mainPath.distance[static_cast<size_t>(e)];
    const SubTrackLayout& sub = subs[static_cast<size_t>(track - 1)];
    return sub.path.length() - sub.path.distance[static_cast<size_t>(e)] + links[static_cast<size_t>(track - 1)].gapEnd +
           toFinish(sub.toTrack, sub.endWaypoint);
  };

  for (size_t b = 0; b < main.description.subTracks.size(); ++b) {
    const SubTrackDescription& description = main.description.subTracks[b];
    const std::string where = "track \"" + main.description.name + "\": sub-track " + std::to_string(b + 1) + " ";
    const PathData& parent = pathOf(description.from.track);
    const PathData& target = pathOf(description.to.track);
    SubTrackLayout sub;
    sub.name = description.name;
    sub.fromTrack = description.from.track;
    sub.toTrack = description.to.track;
    sub.open = description.open;
    sub.initialWaypoint = description.from.track == 0 ? main.WaypointAt(description.from.distance)
                                                      : NearestByDistance(parent, description.from.distance);
    sub.endWaypoint = description.to.track == 0 ? main.WaypointAt(description.to.distance)
                                                : NearestByDistance(target, description.to.distance);
    // Waypoint order only means something when both ends are on the same track. The error is
    // recorded and building goes on, so one run can report the problems of several branches.
    if (sub.fromTrack == sub.toTrack && sub.endWaypoint <= sub.initialWaypoint) {
      errors.push_back(where + "must rejoin its track after the point where it leaves");
    }

    // The branch's line runs from the leaving waypoint through its own points to the rejoining waypoint.
    const auto at = [](const PathData& path, int i) {
      // The clamp serves the calls that reach three waypoints before the leaving point and three
      // past the rejoining one, which may fall off either end of the path.
      return path.centre[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(path.size()) - 1))].position;
    };
    std::vector<TrackControlPoint> points;
    points.push_back({at(parent, sub.initialWaypoint), parent.width[static_cast<size_t>(sub.initialWaypoint)], 0.0f});
    points.insert(points.end(), description.points.begin(), description.points.end());
    points.push_back({at(target, sub.endWaypoint), target.width[static_cast<size_t>(sub.endWaypoint)], 0.0f});
    const CentreLine line(points, false, at(parent, sub.initialWaypoint - 3), at(target, sub.endWaypoint + 3));
    sub.path = SampleOpenPath(line, 0.0, line.length(), main.description.spacing, false);
    sub.road = SampleRoad("SubTrackRoad_" + std::to_string(b + 1), line, 0.0, line.length(), main.description.spacing, false);
    ApplyStyle(main.description, sub.road);

    BranchLinks link;
    link.gapStart = Vector3::Distance(at(parent, sub.initialWaypoint), sub.path.centre.front().position);
    link.gapEnd = Vector3::Distance(sub.path.centre.back().position, at(target, sub.endWaypoint));
    // For a branch off another branch, the main-track waypoint is inherited: if branch 1 leaves
    // the main track at waypoint 40, a branch leaving branch 1 also gets 40. Radii can then be
    // compared over the main-track stretch that is bypassed.
    sub.realInitialWaypoint = sub.fromTrack == 0 ? sub.initialWaypoint : subs[static_cast<size_t>(sub.fromTrack - 1)].realInitialWaypoint;
    sub.realEndWaypoint = sub.toTrack == 0 ? sub.endWaypoint : subs[static_cast<size_t>(sub.toTrack - 1)].realEndWaypoint;
    sub.averageRadius = AverageRadius(sub.path.radius, 0, static_cast<int>(sub.path.size()) - 1, false);
    sub.averageRadiusMain = AverageRadius(mainPath.radius, sub.realInitialWaypoint, sub.realEndWaypoint, mainPath.closed);

    // The entrance gate stands on the first branch waypoint clear of the road it leaves.
    const float parentHalf = 0.5f * parent.width[static_cast<size_t>(sub.initialWaypoint)];
    int gate = -1;
    // The last waypoint isn't tried, which leaves one after the gate for the entrance waypoint.
    for (size_t j = 0; j + 1 < sub.path.size() && gate < 0; ++j) {
      const Vector3 p = sub.path.centre[j].position;
      // Half of each road plus 1 m: a 10 m parent and an 8 m branch need 5 + 4 + 1 = 10 m between
      // centres. It is checked against all of the parent's waypoints, not just those near the
      // junction, as the parent may bend back towards the branch.
      const float needed = parentHalf + 0.5f * sub.path.width[j] + 1.0f;
      bool clear = true;
      for (const RoadFrame& frame : parent.centre) {
        if (Vector3::Distance(frame.position, p) < needed) {
          clear = false;
          break;
        }
      }
      if (clear) gate = static_cast<int>(j);
    }
    if (gate < 0) {
      errors.push_back(where + "never gets clear of the road it leaves for its entrance gate");
      // The fallback keeps the indexing below valid; the error already marks the layout as bad.
      gate = 0;
    }
    sub.entranceWaypoint = std::min(gate + 1, static_cast<int>(sub.path.size()) - 1);
    const RoadFrame& gateFrame = sub.path.centre[static_cast<size_t>(gate)];
    sub.entranceGate = {"myEntrance", "Untagged", "subTrackEntrance", {gateFrame.position, gateFrame.rotation},
                        {sub.path.width[static_cast<size_t>(gate)] + 1.0f, 4.0f, 1.0f}, {0.0f, 2.0f, 0.0f}};

    subs.push_back(std::move(sub));
    links.push_back(link);
    SubTrackLayout& added = subs.back();
    // A full lap through this branch: 300 m to the junction, a 4 m gap, 200 m of branch, a 4 m gap
    // and 500 m to the finish give 1008 m.
    added.totalDistance = fromStart(added.fromTrack, added.initialWaypoint) + links.back().gapStart +
                          added.path.length() + links.back().gapEnd + toFinish(added.toTrack, added.endWaypoint);
  }
  return subs;
}

}  // namespace vorn
