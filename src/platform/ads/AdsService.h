#pragma once
// Rewarded adverts as an engine service. The game asks the service to initialise, to load a
// rewarded advert for an ad unit id and to show it; the service answers through callbacks.
// Every callback (initialised, loaded, reward, the per-advert notifications) is delivered on the
// main loop during the services' per-frame work, never from another thread, so game code may
// touch the world and the profile store in them.
//
//   AdsService& ads = AdsService::Of(world);
//   ads.Initialize(settings, [] { Log::Message("Ads ready"); });
//   ads.LoadRewardedAd(unitId, AdRequest{{"racing"}}, [](std::shared_ptr<RewardedAd> ad, const AdError* error) {});
//
// Of() installs the local provider (LocalAdsProvider) when no other provider was installed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/WorldService.h"

namespace engine {

class World;

/// Account settings of the ads provider; nothing is built in.
struct AdsSettings {
  std::string appId;
};

struct AdRequest {
  std::vector<std::string> keywords;
};

struct AdError {
  std::string message;
};

struct AdReward {
  std::string type;
  double amount = 0.0;
};

/// One loaded rewarded advert. It can be shown once; afterwards CanShowAd() is false.
class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual bool CanShowAd() const = 0;
  /// Shows the advert full screen; onReward runs only after a full watch.
  virtual void Show(std::function<void(const AdReward&)> onReward) = 0;
  /// Releases the advert; it can no longer be shown.
  virtual void Destroy() = 0;

  // Notifications, each delivered on the main loop.
  Event<int64_t> onPaid;  ///< value in micro units of the provider's currency
  Event<> onImpressionRecorded;
  Event<> onClicked;
  Event<> onFullScreenContentOpened;
  Event<> onFullScreenContentClosed;
  Event<const AdError&> onFullScreenContentFailed;
};

class AdsService : public WorldService {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const AdError* error)>;

  /// The world's ads provider; installs the local provider when there is none.
  static AdsService& Of(World& world);

  /// Starts the provider; onComplete runs on the main loop once it is ready (or failed: the
  /// provider logs why, and later loads fail).
  virtual void Initialize(const AdsSettings& settings, std::function<void()> onComplete) = 0;
  virtual bool initialized() const = 0;
  /// Loads one rewarded advert for an ad unit id; the callback gets the advert, or an error.
  virtual void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded) = 0;
};

}  // namespace engine
