#pragma once
// The finish screen as the race's flow sees it: the race-end glue opens it when the player's race
// ends, and whatever leaves the race (restart, menu, next track) first settles the reward it still
// owes. The results library's FinishUI is the one implementation; the HUD reaches it through this
// interface so the two stay independent.

#include "platform/scene/Component.h"

namespace vorn {

class FinishScreen : public engine::Component {
 public:
  /// The player's race ended: show the finish (once per race).
  virtual void EndRaceUI() = 0;
  /// Pays a reward still owed at once; true when one was paid.
  virtual bool PayPendingReward() = 0;
  /// A reward is owed and not yet in "money".
  virtual bool rewardPending() const = 0;
};

}  // namespace vorn
