#include "race/car/RoadBank.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

/// Road (m) on either side of a waypoint over which the turn's direction is measured: the
/// waypoints are a few metres apart and a single chord pair is noisy on a fast sweeper.
constexpr float kTurnSpan = 8.0f;

using WaypointList = std::vector<engine::Handle<engine::Transform>>;

/// The index of waypoint `index` of `n`: wrapped round a closed path, -1 past an open path's ends.
int WrappedIndex(int index, int n, bool closed) {
  if (n == 0) return -1;
  if (closed) return ((index % n) + n) % n;
  return index < 0 || index >= n ? -1 : index;
}

const engine::Transform* At(const WaypointList& waypoints, int index, bool closed) {
  const int wrapped = WrappedIndex(index, static_cast<int>(waypoints.size()), closed);
  return wrapped < 0 ? nullptr : waypoints[static_cast<size_t>(wrapped)].Get();
}

float FlatDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

}  // namespace

int TurnDirection(const WaypointList& waypoints, int index, bool closed) {
  const engine::Transform* middle = At(waypoints, index, closed);
  const int n = static_cast<int>(waypoints.size());
  if (!middle || n < 3) {
    return 0;
  }
  // The first waypoint at least kTurnSpan away on each side (the nearest one at a path's end).
  const auto reach = [&](int step) -> const engine::Transform* {
    const engine::Transform* found = nullptr;
    for (int k = 1; k < n / 2; ++k) {
      const engine::Transform* w = At(waypoints, index + step * k, closed);
      if (!w) break;
      found = w;
      if (FlatDistance(w->position(), middle->position()) >= kTurnSpan) break;
    }
    return found;
  };
  const engine::Transform* before = reach(-1);
  const engine::Transform* after = reach(1);
  if (!before || !after) {
    return 0;
  }
  const engine::Vector3 a = before->position();
  const engine::Vector3 b = middle->position();
  const engine::Vector3 c = after->position();
  // Positive when the path turns from +z towards +x: a right-hand turn.
  const double cross = static_cast<double>(b.z - a.z) * (c.x - b.x) - static_cast<double>(b.x - a.x) * (c.z - b.z);
  return cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
}

float BankIntoTurn(const WaypointList& waypoints, const std::vector<float>& banks, int index, bool closed) {
  if (index < 0 || index >= static_cast<int>(banks.size())) {
    return 0.0f;
  }
  const float bank = banks[static_cast<size_t>(index)];
  return bank == 0.0f ? 0.0f : static_cast<float>(TurnDirection(waypoints, index, closed)) * bank;
}

void FillUsableBank(const WaypointList& waypoints, const std::vector<float>& banks, bool closed,
                    std::vector<float>& usable, std::vector<float>& scratch) {
  const int n = static_cast<int>(waypoints.size());
  usable.assign(static_cast<size_t>(n), 0.0f);
  if (std::none_of(banks.begin(), banks.end(), [](float b) { return b != 0.0f; })) {
    return;  // a flat track: nothing to measure
  }
  std::vector<float>& source = scratch;  // the bank into the turn of each waypoint
  source.assign(static_cast<size_t>(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    source[static_cast<size_t>(i)] = BankIntoTurn(waypoints, banks, i, closed);
  }
  // The span covers a handful of waypoints, so each waypoint walks its own.
  for (int i = 0; i < n; ++i) {
    const engine::Transform* middle = waypoints[static_cast<size_t>(i)].Get();
    if (!middle) continue;
    float least = source[static_cast<size_t>(i)];
    for (const int step : {-1, 1}) {
      float run = 0.0f;
      engine::Vector3 last = middle->position();
      for (int k = 1; k < n; ++k) {
        const int j = WrappedIndex(i + step * k, n, closed);
        if (j < 0) break;
        const engine::Transform* w = waypoints[static_cast<size_t>(j)].Get();
        if (!w) break;
        run += FlatDistance(last, w->position());
        last = w->position();
        if (run > kBankTransitionSpan) break;
        least = std::min(least, source[static_cast<size_t>(j)]);
      }
    }
    usable[static_cast<size_t>(i)] = least;
  }
}

void FillBankTwist(const WaypointList& waypoints, const std::vector<float>& banks, bool closed,
                   std::vector<float>& twist) {
  const int n = static_cast<int>(waypoints.size());
  twist.assign(static_cast<size_t>(n), 0.0f);
  if (static_cast<int>(banks.size()) < n || std::none_of(banks.begin(), banks.end(), [](float b) { return b != 0.0f; })) {
    return;
  }
  constexpr float kDegToRad = 3.14159265f / 180.0f;
  for (int i = 0; i < n; ++i) {
    const engine::Transform* middle = waypoints[static_cast<size_t>(i)].Get();
    if (!middle) continue;
    // The bank at the first waypoint at least the span away on each side.
    float far[2] = {0.0f, 0.0f};
    bool found[2] = {false, false};
    for (int side = 0; side < 2; ++side) {
      const int step = side == 0 ? -1 : 1;
      for (int k = 1; k < n / 2; ++k) {
        const int j = WrappedIndex(i + step * k, n, closed);
        if (j < 0) break;
        const engine::Transform* w = waypoints[static_cast<size_t>(j)].Get();
        if (!w) break;
        if (FlatDistance(w->position(), middle->position()) >= kBankTwistSpan) {
          far[side] = banks[static_cast<size_t>(j)];
          found[side] = true;
          break;
        }
      }
    }
    if (found[0] && found[1]) {
      const float here = banks[static_cast<size_t>(i)];
      twist[static_cast<size_t>(i)] = (far[1] - 2.0f * here + far[0]) * kDegToRad / kBankTwistSpan;
    }
  }
}

}  // namespace vorn
