#pragma once
// Something that holds a loaded rewarded advert and shows it on request: the game's advert
// component. Screens that offer a reward (the car shop) reach it through this interface, so they
// do not depend on the advert code itself. One offer is current at a time: the one registered
// last and still alive.

#include <functional>

namespace engine {

class Component;

class RewardedAdOffer {
 public:
  virtual ~RewardedAdOffer() = default;
  /// Shows the advert when one is loaded and can be shown; onReward runs after a full watch.
  /// False (logged "Rewarded ad is not ready.") when there is none to show.
  virtual bool ShowRewardedAd(std::function<void()> onReward) = 0;

  /// The current offer (nullptr when none is alive).
  static RewardedAdOffer* Current();
  /// Makes `component` (which must implement this interface) the current offer.
  static void SetCurrent(Component* component);
  /// The offer on a component, when it implements this interface.
  static RewardedAdOffer* Of(Component* component);
};

}  // namespace engine
