/*
 * Samples a centre line into the parallel lists of a PathData. SampleClosedPath and SampleOpenPath
 * first choose the centre distances, FillCentre reads the line at each of them, and FillLimits
 * then walks each road edge on its own and maps the centre waypoints to it. That order matters,
 * because both fill steps read path.s and path.closed. Path distances are sums of straight chords,
 * so they can fall a little short of the line's own length.
 */
#include "race/trackbuild/TrackPath.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

using engine::Vector3;

/// Fills the per-waypoint values and distances once the centre distances are chosen.
void FillCentre(const CentreLine& line, PathData& path) {
  for (double s : path.s) {
    path.centre.push_back(line.FrameAt(s));
    path.radius.push_back(line.RadiusAt(s));
    path.radiusHill.push_back(line.CrestRadiusAt(s));
    path.bank.push_back(line.BankAt(s));
    path.width.push_back(line.WidthAt(s));
  }
  path.distance.resize(path.s.size());
  float total = 0.0f;
  for (size_t i = 0; i < path.s.size(); ++i) {
    if (i > 0) {
      total += Vector3::Distance(path.centre[i].position, path.centre[i - 1].position);
    }
    path.distance[i] = total;
  }
  // With waypoints on the corners of a 100 m square the list goes from 0, 100, 200, 300 to 0, 100,
  // 200, 400, so the last waypoint's own distance is no longer stored.
  if (path.closed && path.s.size() > 1) {
    // The last entry is the lap length: the closing chord back to the line is counted there.
    path.distance.back() += Vector3::Distance(path.centre.back().position, path.centre.front().position);
  }
}

/// One edge of the road: dense points with their centre distance and arc length along the edge.
struct Edge {
  std::vector<double> s;
  std::vector<Vector3> point;
  std::vector<double> arc;
  std::vector<Vector3> up;

  /// Position, centre distance and up vector at arc length e.
  void At(double e, Vector3& position, Vector3& upAt, Vector3& forward) const {
    // Finds the last point at or before e. The clamps keep k on a real segment at both ends, which
    // needs at least two points; TraceEdge makes at least five.
    auto it = std::upper_bound(arc.begin(), arc.end(), e);
    size_t k = it == arc.begin() ? 0 : static_cast<size_t>(it - arc.begin()) - 1;
    k = std::min(k, arc.size() - 2);
    const double span = arc[k + 1] - arc[k];
    // Points can coincide where the edge is the inside of a tight bend, so a zero span must not be
    // divided by.
    const float f = static_cast<float>(span > 0.0 ? std::clamp((e - arc[k]) / span, 0.0, 1.0) : 0.0);
    position = Vector3::LerpUnclamped(point[k], point[k + 1], f);
    upAt = up[k];
    forward = (point[k + 1] - point[k]).Normalized();
  }
  /// Arc length where the centre distance is s.
  double ArcAt(double centreS) const {
    auto it = std::upper_bound(s.begin(), s.end(), centreS);
    size_t k = it == s.begin() ? 0 : static_cast<size_t>(it - s.begin()) - 1;
    k = std::min(k, s.size() - 2);
    const double span = s[k + 1] - s[k];
    const double f = span > 0.0 ? std::clamp((centreS - s[k]) / span, 0.0, 1.0) : 0.0;
    return arc[k] + (arc[k + 1] - arc[k]) * f;
  }
};

Edge TraceEdge(const CentreLine& line, double begin, double end, int side) {
  Edge edge;
  const int steps = std::max(4, static_cast<int>(std::ceil((end - begin) / 1.0)));
  for (int k = 0; k <= steps; ++k) {
    // On a closed path s runs on past the line's length instead of wrapping, which keeps the list
    // sorted for the search in ArcAt.
    const double s = begin + (end - begin) * k / steps;
    const RoadFrame frame = line.FrameAt(s);
    edge.s.push_back(s);
    edge.point.push_back(frame.position + frame.right * (static_cast<float>(side) * 0.5f * line.WidthAt(s)));
    edge.up.push_back(frame.up);
    edge.arc.push_back(k == 0 ? 0.0 : edge.arc.back() + Vector3::Distance(edge.point[k], edge.point[k - 1]));
  }
  return edge;
}

/// Limit waypoints along one edge and the map from centre waypoints to them.
void FillLimits(const CentreLine& line, double begin, double end, double spacing, int side, PathData& path,
                std::vector<WaypointPose>& limits, std::vector<int>& map) {
  const Edge edge = TraceEdge(line, begin, end, side);
  const double total = edge.arc.back();
  // Spacing is adjusted to fit whole intervals: a 103 m edge at 4 m gives 26 intervals of about
  // 3.96 m. An open edge has 27 waypoints, a closed one 26, since its end is its start.
  const int intervals = std::max(path.closed ? 4 : 1, static_cast<int>(std::lround(total / spacing)));
  const double step = total / intervals;
  const int count = path.closed ? intervals : intervals + 1;
  for (int j = 0; j < count; ++j) {
    Vector3 position, up, forward;
    edge.At(j * step, position, up, forward);
    limits.push_back({position, engine::Quaternion::LookRotation(forward, up)});
  }
  for (double s : path.s) {
    // Centre distances wrap at the line's length but the edge's do not: on a 1000 m line starting
    // at 900, a waypoint at 50 is looked up at 1050.
    double centreS = s;
    if (path.closed && centreS < begin) {
      centreS += line.length();
    }
    // Rounds to the nearest limit waypoint. Near the end of a loop this can give count itself,
    // which the modulo turns into waypoint 0.
    const long j = std::lround(edge.ArcAt(centreS) / step);
    map.push_back(path.closed ? static_cast<int>(j % count) : static_cast<int>(std::clamp<long>(j, 0, count - 1)));
  }
}

}  // namespace

PathData SampleClosedPath(const CentreLine& line, double start, double spacing) {
  PathData path;
  path.closed = true;
  const double total = line.length();
  const int count = std::max(8, static_cast<int>(std::lround(total / spacing)));
  for (int i = 0; i < count; ++i) {
    path.s.push_back(std::fmod(start + total * i / count, total));
  }
  FillCentre(line, path);
  const double begin = std::fmod(start, total);
  // Both edges aim for the centre spacing, so the longer edge of a loop gets more waypoints and
  // left and right indices need not match.
  FillLimits(line, begin, begin + total, total / count, -1, path, path.left, path.leftMap);
  FillLimits(line, begin, begin + total, total / count, +1, path, path.right, path.rightMap);
  return path;
}

PathData SampleOpenPath(const CentreLine& line, double begin, double end, double spacing, bool includeEnds) {
  PathData path;
  path.closed = false;
  const double span = end - begin;
  if (includeEnds) {
    // A 100 m span at 30 m becomes 3 intervals, with waypoints at 0, 33.3, 66.7 and 100 m from
    // begin; the other branch keeps just the middle two.
    const int intervals = std::max(1, static_cast<int>(std::lround(span / spacing)));
    for (int i = 0; i <= intervals; ++i) {
      path.s.push_back(begin + span * i / intervals);
    }
  } else {
    const int intervals = std::max(2, static_cast<int>(std::lround(span / spacing)));
    for (int i = 1; i < intervals; ++i) {
      path.s.push_back(begin + span * i / intervals);
    }
  }
  FillCentre(line, path);
  const double step = path.s.size() > 1 ? path.s[1] - path.s[0] : spacing;
  FillLimits(line, path.s.front(), path.s.back(), step, -1, path, path.left, path.leftMap);
  FillLimits(line, path.s.front(), path.s.back(), step, +1, path, path.right, path.rightMap);
  return path;
}

float ChordLength(const std::vector<RoadFrame>& centre, bool closed) {
  float total = 0.0f;
  for (size_t i = 1; i < centre.size(); ++i) {
    total += Vector3::Distance(centre[i].position, centre[i - 1].position);
  }
  if (closed && centre.size() > 1) {
    total += Vector3::Distance(centre.back().position, centre.front().position);
  }
  return total;
}

}  // namespace vorn
