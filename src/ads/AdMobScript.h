#pragma once
// The advert component: one per run, kept across scene loads. It starts the ads service, loads
// one rewarded advert for the rewarded ad unit id and offers it to the buttons that show it; it
// also keeps a coin label on the saved money. The application id and the ad unit id are
// settings of the scene (no id is built in: without them no advert loads, and the log says so).

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/RewardedAdOffer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/World.h"

namespace engine {
class ComponentRegistry;
class RewardedAd;
class Text;
}  // namespace engine

namespace vorn {

class AdMobScript final : public engine::Component, public engine::RewardedAdOffer {
 public:
  static void Register(engine::ComponentRegistry& registry);

  /// The live advert component (empty when none).
  static AdMobScript* Instance(const engine::World& world);

  engine::Handle<engine::Text> totalCoinsTxt;
  std::string appId;
  std::string rewardedId;
  /// Targeting keyword of the advert request.
  std::string requestKeyword = "racing";
  std::shared_ptr<engine::RewardedAd> rewardedAd;

  void LoadRewardedAd();
  void ShowCoins();

  /// The showing pattern shared by every button: when `advert` is set, holds a loaded advert and
  /// the service says it can be shown, shows it with the reward handler and returns true;
  /// otherwise logs "Rewarded ad is not ready." and returns false.
  static bool ShowRewardedAd(AdMobScript* advert, std::function<void()> onReward);
  bool ShowRewardedAd(std::function<void()> onReward) override { return ShowRewardedAd(this, std::move(onReward)); }

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  bool duplicate_ = false;
  // The instance kept for each world: a second world in the process finds its own.
  struct KeptInstance {
    engine::Handle<AdMobScript> handle;
  };
  static engine::Handle<AdMobScript>& Kept(const engine::World& world) { return world.State<KeptInstance>().handle; }
};

}  // namespace vorn
