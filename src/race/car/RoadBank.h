#pragma once
// The bank a car can count on when it corners. A track stores its bank as a roll of the road
// (positive lowering the right edge), which helps a turn one way and hurts it the other; and a
// car on a bank that changes within a few metres is not yet sitting on the steeper part: its
// body and springs follow the road's twist with a lag, and the wheels at either end ride on
// different slopes. So the usable bank at a waypoint is the bank into the turn there, the
// least of it over the road a little before and after.

#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

namespace vorn {

/// Share of the usable bank a driver counts on. The tyres hold about 97 % of the point-mass limit
/// on a steady banked ring, but on the banked, hilly generated circuits cars counting all of it
/// (even the least around each waypoint) ran off the road about ten times a race where counting
/// 60 % put them off once, for a lap some 1.5 % slower.
inline constexpr float kUsableBankShare = 0.6f;

/// The bank (degrees into the turn) a driver plans a corner's speed with: kUsableBankShare of a
/// bank that helps the turn, but all of a bank against it. Counting only part of an adverse bank
/// (a bend rolled away from its centre) planned the corner faster than the road holds, and fast
/// cars ran wide or spun at the entry of bends of 100-150 m banked 4-5 degrees against them.
inline float PlannedBank(float bankIntoTurn) {
  return bankIntoTurn > 0.0f ? kUsableBankShare * bankIntoTurn : bankIntoTurn;
}
/// Road (m) before and after a waypoint over which its least bank into the turn is taken.
inline constexpr float kBankTransitionSpan = 10.0f;

/// +1 where the path turns right at waypoint `index`, -1 where it turns left, 0 where it runs
/// straight or there are no waypoints to tell (measured over the waypoints about 8 m either side).
int TurnDirection(const std::vector<engine::Handle<engine::Transform>>& waypoints, int index, bool closed);

/// The bank into the turn (degrees, positive where it helps the turn, negative against it) at
/// waypoint `index` of `banks`: the road's roll times the turn's direction; 0 outside the lists.
float BankIntoTurn(const std::vector<engine::Handle<engine::Transform>>& waypoints, const std::vector<float>& banks,
                   int index, bool closed);

/// Fills `usable` with the usable bank of every waypoint (degrees): the least bank into the turn
/// within kBankTransitionSpan of it along the path. `banks` shorter than the path counts as flat.
/// `scratch` holds the banks into the turn meanwhile; both lists keep their capacity, so a
/// navigator switching paths stops allocating once they are large enough.
void FillUsableBank(const std::vector<engine::Handle<engine::Transform>>& waypoints, const std::vector<float>& banks,
                    bool closed, std::vector<float>& usable, std::vector<float>& scratch);

/// Road (m) either side of a waypoint over which the bank's twist is measured.
inline constexpr float kBankTwistSpan = 8.0f;

/// Fills `twist` with how sharply the bank changes its rate at every waypoint (rad per metre of
/// road): (bank ahead - 2 bank here + bank behind) / span over kBankTwistSpan either side. A strip
/// of road y m from the centre line bends up or down by y times it over the span: where a bank
/// rolls in within a few metres its edges pass through a dip and a crest of their own, which a car
/// running near an edge meets as hard as the centre line's. The list keeps its capacity.
void FillBankTwist(const std::vector<engine::Handle<engine::Transform>>& waypoints, const std::vector<float>& banks,
                   bool closed, std::vector<float>& twist);

}  // namespace vorn
