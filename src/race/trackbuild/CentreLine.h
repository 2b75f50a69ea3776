#pragma once
// A smooth road centre line through control points: a centripetal Catmull-Rom curve (no cusps
// or loops between points), sampled densely and measured by arc length. Width and bank blend
// smoothly from point to point; a bank change rolls in over some 50 m however close its points. Queries take the distance s along the line (m); a closed line
// wraps s, an open one clamps it.

#include <optional>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "race/trackbuild/TrackDescription.h"

namespace vorn {

/// The road's frame at a point: forward along the driving direction, right across the banked
/// surface, up its normal.
struct RoadFrame {
  engine::Vector3 position;
  engine::Vector3 forward;
  engine::Vector3 right;
  engine::Vector3 up;
  /// Right vector ignoring the bank (horizontal).
  engine::Vector3 flatRight;
  engine::Quaternion rotation;
};

/// Radius beyond which a curve counts as straight, and a crest as none (m).
inline constexpr float kStraightRadius = 10000.0f;

class CentreLine {
 public:
  /// `before`/`after`: where an open line comes from and goes to (shapes its end tangents);
  /// without them the ends run straight on.
  CentreLine(const std::vector<TrackControlPoint>& points, bool closed,
             std::optional<engine::Vector3> before = std::nullopt, std::optional<engine::Vector3> after = std::nullopt);

  bool closed() const { return closed_; }
  /// Arc length (m).
  double length() const { return distance_.back(); }

  engine::Vector3 PositionAt(double s) const;
  float WidthAt(double s) const;
  /// Degrees, positive: the right edge is lower.
  float BankAt(double s) const;
  RoadFrame FrameAt(double s) const;
  /// Signed horizontal curvature (1/m): positive turning right.
  double PlanCurvatureAt(double s) const;
  /// Rate of change of the slope angle along the line (rad/m): negative over a crest.
  double VerticalCurvatureAt(double s) const;
  /// Horizontal radius (m), infinite on straights.
  float RadiusAt(double s) const;
  /// Crest radius (m), infinite where the line does not crest.
  float CrestRadiusAt(double s) const;

 private:
  /// Index of the dense sample at or before s (s already wrapped or clamped) and the fraction to the next.
  std::pair<size_t, double> Locate(double s) const;
  double Wrap(double s) const;
  /// Spreads every bank change over the road around it (see kRollSpread).
  void SpreadRoll();

  bool closed_;
  std::vector<engine::Vector3> position_;
  std::vector<double> distance_;
  std::vector<float> width_;
  std::vector<float> bank_;
};

}  // namespace vorn
