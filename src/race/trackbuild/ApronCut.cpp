// Where two roads come close (a return leg beside an earlier straight, a pit lane, a branch), the
// kerb, verge and terrain apron of each stops at half the gap between them: a banked road's apron
// tilts with its bank and, 40 m wide, would otherwise rise over the other road's surface, an
// invisible step the cars hit at full speed.

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "race/trackbuild/TrackLayoutParts.h"

namespace vorn {

namespace {

using engine::Vector3;

/// Cells of the sample index (m).
constexpr float kCell = 16.0f;
/// Parts of one road closer than this along it (m) are the same stretch of road.
constexpr float kSameStretch = 30.0f;
/// A sample of the other road this far from the line across (m) still counts.
constexpr float kAcross = 6.0f;
/// Roads whose edges are closer than this (m) meet (a junction, a pit entry): left as they are.
constexpr float kMeeting = 1.0f;
/// Room kept between the two aprons' ends (m).
constexpr float kApronGap = 0.5f;

struct Sample {
  const RoadSamples* road;
  size_t index;
  float along;  ///< distance along its road (m)
};

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

float HalfWidthToward(const RoadSamples& road, size_t j, Vector3 direction) {
  const Vector3 side = Flat(road.right[j]).Normalized();
  return std::max(road.widthLeft[j], road.widthRight[j]) * std::fabs(Vector3::Dot(side, direction));
}

}  // namespace

void CutAprons(std::vector<RoadSamples*> roads) {
  std::unordered_map<int64_t, std::vector<Sample>> cells;
  const auto key = [](float x, float z) {
    return (static_cast<int64_t>(std::floor(x / kCell)) << 32) ^ (static_cast<int64_t>(std::floor(z / kCell)) & 0xffffffff);
  };
  for (const RoadSamples* road : roads) {
    float along = 0.0f;
    for (size_t i = 0; i < road->centre.size(); ++i) {
      if (i > 0) along += (road->centre[i] - road->centre[i - 1]).Magnitude();
      cells[key(road->centre[i].x, road->centre[i].z)].push_back({road, i, along});
    }
  }
  for (RoadSamples* road : roads) {
    const size_t count = road->centre.size();
    if (count < 3 || road->right.size() != count) continue;
    const float full = road->kerbWidth + road->vergeWidth + road->terrainWidth;
    std::vector<float> reach[2] = {std::vector<float>(count, full), std::vector<float>(count, full)};
    bool cut = false;
    float length = 0.0f;
    std::vector<float> alongOf(count, 0.0f);
    for (size_t i = 1; i < count; ++i) alongOf[i] = alongOf[i - 1] + (road->centre[i] - road->centre[i - 1]).Magnitude();
    length = alongOf.back() + (road->closed ? (road->centre.front() - road->centre.back()).Magnitude() : 0.0f);
    const int span = static_cast<int>(std::ceil((full + 20.0f) / kCell));
    for (size_t i = 0; i < count; ++i) {
      const Vector3 c = road->centre[i];
      const Vector3 forward = Flat(road->centre[std::min(i + 1, count - 1)] - road->centre[i > 0 ? i - 1 : 0]).Normalized();
      const Vector3 rightFlat = Flat(road->right[i]).Normalized();
      for (int sideIndex = 0; sideIndex < 2; ++sideIndex) {
        const float sign = sideIndex == 0 ? -1.0f : 1.0f;
        const Vector3 out = rightFlat * sign;
        const float edge = sideIndex == 0 ? road->widthLeft[i] : road->widthRight[i];
        const int cx = static_cast<int>(std::floor(c.x / kCell)), cz = static_cast<int>(std::floor(c.z / kCell));
        for (int dx = -span; dx <= span; ++dx) {
          for (int dz = -span; dz <= span; ++dz) {
            const auto found = cells.find(key((cx + dx + 0.5f) * kCell, (cz + dz + 0.5f) * kCell));
            if (found == cells.end()) continue;
            for (const Sample& other : found->second) {
              if (other.road == road) {
                const float gap = std::fabs(other.along - alongOf[i]);
                if (std::min(gap, road->closed ? length - gap : gap) < kSameStretch) continue;
              }
              const Vector3 offset = Flat(other.road->centre[other.index] - c);
              const float lateral = Vector3::Dot(offset, out);
              if (lateral <= edge || std::fabs(Vector3::Dot(offset, forward)) > kAcross) continue;
              const float between = lateral - edge - HalfWidthToward(*other.road, other.index, out);
              if (between < kMeeting) continue;  // the roads meet here
              const float room = std::max(0.5f * between - kApronGap, 0.0f);
              if (room < reach[sideIndex][i]) {
                reach[sideIndex][i] = room;
                cut = true;
              }
            }
          }
        }
      }
    }
    if (cut) {
      road->reachLeft = std::move(reach[0]);
      road->reachRight = std::move(reach[1]);
    }
  }
}

}  // namespace vorn
