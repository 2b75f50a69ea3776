/*
 * Keeps one advert component per world, loads a rewarded advert through the ads service and shows
 * it on request, while refreshing a coin label from the saved money. OnCreate settles which
 * instance is kept, OnStart initialises the service, and the callback starts the load if that
 * succeeded. The loaded advert then waits in rewardedAd for ShowRewardedAd.
 */
#include "ads/AdMobScript.h"

#include "profile/ProfileKeys.h"
#include "platform/ads/AdsService.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "platform/ui/Text.h"

namespace vorn {

void AdMobScript::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<AdMobScript>("AdMobScript")
      .Field("totalCoinsTxt", &AdMobScript::totalCoinsTxt)
      .Field("appId", &AdMobScript::appId)
      .Field("rewardedId", &AdMobScript::rewardedId)
      .Field("requestKeyword", &AdMobScript::requestKeyword);
}

AdMobScript* AdMobScript::Instance(const engine::World& world) { return Kept(world).Get(); }

void AdMobScript::OnCreate() {
  // A reference into the world's state, so the assignment below replaces the stored handle itself.
  engine::Handle<AdMobScript>& kept = Kept(world());
  if (kept && kept.Get() != this) {
    // Marks this copy so that its OnStart, OnFrame and OnDestroy do nothing if they still run; the
    // kept instance stays in charge.
    duplicate_ = true;
    world().Destroy(gameObject());
    return;
  }
  kept = engine::Handle<AdMobScript>(this);
  engine::RewardedAdOffer::SetCurrent(this);
  world().DontDestroyOnLoad(gameObject());
}

void AdMobScript::OnStart() {
  if (duplicate_) {
    return;
  }
  engine::AdsSettings settings;
  settings.appId = appId;
  engine::AdsService::Of(world()).Initialize(settings, [handle = engine::Handle<AdMobScript>(this)] {
    AdMobScript* self = handle.Get();
    if (!self) return;
    if (!engine::AdsService::Of(self->world()).initialized()) {
      // The provider said why; saying "initialised" here would report a failure as success.
      engine::Log::Warning("Adverts are off for this run: no rewarded advert will load.");
      return;
    }
    engine::Log::Message("Ads Initialised!!");
    engine::Log::Message("Loading ads as usual.");
    self->LoadRewardedAd();
  });
  ShowCoins();
}

// The label is rewritten every frame, so money changed elsewhere shows up without any
// notification.
void AdMobScript::OnFrame() {
  if (!duplicate_) ShowCoins();
}

void AdMobScript::OnDestroy() {
  if (rewardedAd && !duplicate_) {
    rewardedAd->Destroy();
    rewardedAd.reset();
  }
}

void AdMobScript::ShowCoins() {
  if (engine::Text* label = totalCoinsTxt.Get()) {
    label->text = std::to_string(engine::ProfileStore::Default().GetInt(ProfileKeys::kMoney, 0));
  }
}

void AdMobScript::LoadRewardedAd() {
  // Releases the advert held so far before requesting another; until a load succeeds rewardedAd is
  // empty and ShowRewardedAd returns false.
  if (rewardedAd) {
    rewardedAd->Destroy();
    rewardedAd.reset();
  }
  engine::AdRequest request;
  request.keywords.push_back(requestKeyword);
  engine::AdsService::Of(world()).LoadRewardedAd(
      rewardedId, request,
      [handle = engine::Handle<AdMobScript>(this)](std::shared_ptr<engine::RewardedAd> ad, const engine::AdError* error) {
        AdMobScript* self = handle.Get();
        // An advert that comes with an error also counts as failed and is destroyed. This branch
        // does not touch self, which may be null here.
        if (!ad || error) {
          engine::Log::Message("Rewarded ad failed to load: " + (error ? error->message : std::string()));
          if (ad) ad->Destroy();
          return;
        }
        // With the component gone there is nowhere to keep the advert, so it is destroyed at once.
        if (!self) {
          ad->Destroy();
          return;
        }
        engine::Log::Message("Rewarded ad loaded successfully!");
        ad->onPaid.Add([](int64_t) { engine::Log::Message("Rewarded ad paid."); });
        ad->onImpressionRecorded.Add([] { engine::Log::Message("Rewarded ad impression recorded."); });
        ad->onClicked.Add([] { engine::Log::Message("Rewarded ad clicked."); });
        ad->onFullScreenContentOpened.Add([] { engine::Log::Message("Rewarded ad full screen content opened."); });
        ad->onFullScreenContentClosed.Add([] { engine::Log::Message("Rewarded ad full screen content closed."); });
        ad->onFullScreenContentFailed.Add([](const engine::AdError& failure) {
          engine::Log::Error("Rewarded ad failed to open: " + failure.message);
        });
        // Stored last, so an advert that ShowRewardedAd can reach already has its log handlers.
        self->rewardedAd = std::move(ad);
      });
}

bool AdMobScript::ShowRewardedAd(AdMobScript* advert, std::function<void()> onReward) {
  // The order matters: each test dereferences what the one before it found to be set.
  if (!advert || !advert->rewardedAd || !advert->rewardedAd->CanShowAd()) {
    engine::Log::Message("Rewarded ad is not ready.");
    return false;
  }
  advert->rewardedAd->Show([reward = std::move(onReward)](const engine::AdReward&) {
    if (reward) reward();
  });
  // True means that Show was called, not that a reward was earned; onReward runs only from the
  // advert's reward callback.
  return true;
}

}  // namespace vorn
