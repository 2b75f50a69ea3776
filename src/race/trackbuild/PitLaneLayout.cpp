// The pit lane: a road beside the main track from the entrance waypoint to the exit waypoint.
// Pit-lane waypoint k lies beside the main track at the fraction k / n of the way from the
// entrance to the exit, which is how the navigator maps pit indices back onto the main track
// (also when the lane crosses the start/finish line).

#include <algorithm>
#include <cmath>

#include "race/trackbuild/TrackLayoutParts.h"

namespace vorn {

namespace {

using engine::Vector3;

/// Pit-lane waypoints are about this far apart (m): one car length and a gap per box.
constexpr double kPitSpacing = 8.0;
/// Longest ramp from the track's edge out to the lane (m).
constexpr double kPitRamp = 60.0;

}  // namespace

std::optional<PitLaneLayout> BuildPitLane(const MainTrack& main, std::vector<std::string>& errors) {
  if (!main.description.pitLane) {
    return std::nullopt;
  }
  const PitLaneDescription& lane = *main.description.pitLane;
  const std::string where = "track \"" + main.description.name + "\": the pit lane ";
  const PathData& path = main.path;
  const int n = static_cast<int>(path.size());
  const double lap = main.length();
  PitLaneLayout pit;
  pit.entrance = main.WaypointAt(lane.entry);
  pit.exit = main.WaypointAt(lane.exit);
  if (pit.entrance == pit.exit) {
    errors.push_back(where + "leaves and rejoins at the same waypoint");
    return std::nullopt;
  }
  const bool crossing = pit.exit < pit.entrance;
  if (crossing && !main.line.closed()) {
    errors.push_back(where + "must rejoin after it leaves on an open track");
    return std::nullopt;
  }
  const double step = lap / n;
  const double entryDistance = main.line.closed() ? pit.entrance * step : path.distance[static_cast<size_t>(pit.entrance)];
  const double exitDistance = main.line.closed() ? pit.exit * step : path.distance[static_cast<size_t>(pit.exit)];
  const double span = crossing ? (lap - entryDistance) + exitDistance : exitDistance - entryDistance;
  const int count = std::max(lane.boxes + 8, static_cast<int>(std::lround(span / kPitSpacing)));
  const double ramp = std::min(kPitRamp, span / 4.0);
  const float side = static_cast<float>(lane.side);

  std::vector<Vector3> points;
  std::vector<float> offsets;
  for (int k = 0; k <= count; ++k) {
    const double t = span * k / count;
    const double profile = t < ramp ? SmoothStep(t / ramp) : (t > span - ramp ? SmoothStep((span - t) / ramp) : 1.0);
    const float offset = static_cast<float>(lane.offset * profile);
    const RoadFrame frame = main.line.FrameAt(main.LineDistance(entryDistance + t));
    points.push_back(frame.position + frame.flatRight * (side * offset));
    offsets.push_back(offset);
  }
  std::vector<Vector3> rights;
  for (int k = 0; k <= count; ++k) {
    const Vector3 forward = (points[static_cast<size_t>(std::min(k + 1, count))] - points[static_cast<size_t>(std::max(k - 1, 0))]).Normalized();
    rights.push_back(Vector3::Cross(Vector3::Up(), forward).Normalized());
    if (k < count) {
      pit.waypoints.push_back({points[static_cast<size_t>(k)], engine::Quaternion::LookRotation(forward, Vector3::Up())});
    }
  }

  // Boxes sit in the middle of the lane's straight part, one per pit waypoint.
  int flatFirst = count, flatLast = 0;
  for (int k = 0; k < count; ++k) {
    if (offsets[static_cast<size_t>(k)] >= lane.offset - 1e-3f) {
      flatFirst = std::min(flatFirst, k);
      flatLast = std::max(flatLast, k);
    }
  }
  const int middle = (flatFirst + flatLast) / 2;
  pit.firstBox = middle - lane.boxes / 2;
  pit.lastBox = pit.firstBox + lane.boxes - 1;
  if (flatFirst > flatLast || pit.firstBox < flatFirst || pit.lastBox > flatLast) {
    errors.push_back(where + "is too short for " + std::to_string(lane.boxes) + " boxes");
    pit.firstBox = std::clamp(pit.firstBox, 0, count - 1);
    pit.lastBox = std::clamp(pit.lastBox, pit.firstBox, count - 1);
  }
  pit.boxOffset = side * lane.boxOffset;
  pit.stopSector = 2;

  // Gates stand where the lane is clear of the track, so cars that stay on the track miss them.
  const float clearance = 0.5f * path.width[static_cast<size_t>(pit.entrance)] + 0.5f * lane.width + 0.5f;
  int entranceGate = -1, exitGate = -1;
  for (int k = 0; k < count; ++k) {
    if (offsets[static_cast<size_t>(k)] >= clearance) {
      if (entranceGate < 0) entranceGate = k;
      exitGate = k;
    }
  }
  if (entranceGate < 0 || entranceGate >= pit.firstBox || exitGate <= pit.lastBox) {
    errors.push_back(where + "never gets clear of the track before and after its boxes (raise \"offset\")");
    entranceGate = std::max(entranceGate, 0);
    exitGate = std::max(exitGate, 0);
  }
  const Vector3 gateSize{lane.width + 1.0f, 4.0f, 1.0f};
  pit.entranceGate = {"PitEntrance", "PitEntrance", "pitEntrance", pit.waypoints[static_cast<size_t>(entranceGate)],
                      gateSize, {0.0f, 2.0f, 0.0f}};
  pit.exitGate = {"PitExit", "PitExit", "pitExit", pit.waypoints[static_cast<size_t>(exitGate)], gateSize,
                  {0.0f, 2.0f, 0.0f}};

  pit.road.name = "PitLaneRoad";
  pit.road.closed = false;
  pit.road.kerbWidth = 0.0f;
  pit.road.vergeWidth = 1.0f;
  pit.road.terrainWidth = 0.0f;
  for (int k = 0; k <= count; ++k) {
    const bool boxes = k >= pit.firstBox - 1 && k <= pit.lastBox + 1;
    const float wide = 0.5f * lane.width + (boxes ? lane.boxOffset + 3.0f : 0.0f);
    pit.road.centre.push_back(points[static_cast<size_t>(k)]);
    pit.road.right.push_back(rights[static_cast<size_t>(k)]);
    pit.road.widthLeft.push_back(side < 0.0f ? wide : 0.5f * lane.width);
    pit.road.widthRight.push_back(side > 0.0f ? wide : 0.5f * lane.width);
  }
  return pit;
}

}  // namespace vorn
