#pragma once
// The ads provider of the desktop build: no network. An advert "loads" after a short delay,
// shows as a full-screen panel that counts down, offers its close button once the minimum watch
// time has passed, and grants the reward only when it has played to the end. Closing it earlier
// gives no reward (and says so in the log). Every callback is queued and delivered on the main
// loop, in the service's per-frame work, on unscaled time (a paused game still plays adverts).

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdsService.h"
#include "platform/scene/Handle.h"

namespace engine {

class GameObject;
class LocalAdvert;

struct LocalAdsOptions {
  float initializeSeconds = 0.2f;
  float loadSeconds = 1.0f;
  /// Seconds before the close button appears.
  float minimumWatchSeconds = 3.0f;
  /// Seconds of a full watch; the reward follows only then.
  float advertSeconds = 6.0f;
  /// Every load fails (a provider with no advert to give).
  bool failLoads = false;
};

class LocalAdsProvider final : public AdsService {
 public:
  LocalAdsProvider(World& world, LocalAdsOptions options = {});
  ~LocalAdsProvider() override;

  /// Installs a local provider with these options in place of any provider of the world.
  static LocalAdsProvider& Install(World& world, LocalAdsOptions options = {});

  void Initialize(const AdsSettings& settings, std::function<void()> onComplete) override;
  bool initialized() const override { return initialized_; }
  void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded) override;

  LocalAdsOptions& options() { return options_; }
  /// The advert on screen, or nullptr.
  LocalAdvert* showing() const { return showing_.get(); }

  void OnFrame(World& world, float deltaSeconds) override;

  // Used by LocalAdvert.
  void Post(std::function<void()> callback, float delaySeconds = 0.0f);
  void BeginShowing(std::shared_ptr<LocalAdvert> advert);
  void EndShowing();

 private:
  struct Pending {
    float dueSeconds = 0.0f;
    std::function<void()> callback;
  };
  void EnsureScreen();

  World& world_;
  LocalAdsOptions options_;
  bool initialized_ = false;
  bool initializing_ = false;
  float clockSeconds_ = 0.0f;
  std::deque<Pending> pending_;
  std::shared_ptr<LocalAdvert> showing_;
  Handle<GameObject> screen_;
};

/// One advert of the local provider.
class LocalAdvert final : public RewardedAd, public std::enable_shared_from_this<LocalAdvert> {
 public:
  LocalAdvert(LocalAdsProvider& provider, std::string adUnitId);
  bool CanShowAd() const override { return !shown_ && !destroyed_; }
  void Show(std::function<void(const AdReward&)> onReward) override;
  void Destroy() override { destroyed_ = true; }

  const std::string& adUnitId() const { return adUnitId_; }
  float watchedSeconds() const { return watchedSeconds_; }
  bool closeAvailable() const;
  bool rewarded() const { return rewarded_; }
  /// Advances the advert on screen.
  void Advance(float seconds);
  /// The close button: ends the advert (no reward unless it played to the end).
  void Close();

 private:
  LocalAdsProvider& provider_;
  std::string adUnitId_;
  std::function<void(const AdReward&)> onReward_;
  bool shown_ = false;
  bool destroyed_ = false;
  bool rewarded_ = false;
  float watchedSeconds_ = 0.0f;
};

}  // namespace engine
